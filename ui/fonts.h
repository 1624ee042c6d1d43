// The program's three fonts and its derived colour, made once at start-up.
#pragma once

int CreateFonts();
