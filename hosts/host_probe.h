// Finding the host application's installations.
#pragma once

// Fills the installation table and the six installation counts of the state.
int FindHostInstallations();
