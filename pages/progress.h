// The installing page's arithmetic over plain values: the fraction done, the bar's
// filled width and the item line. No Windows calls here.
#pragma once
#include <stddef.h>

// itemsDone / fileCount in single precision; 0 when nothing was counted.
float ProgressFraction(int itemsDone, int fileCount);
// The filled width of a bar barWidth wide: truncated toward zero, never negative and
// never past limit (the page's width). Above 100 % it may pass the bar's own end.
int ProgressFilledWidth(int barWidth, float fraction, int limit);
// "Item %d of %d - %.0f%% complete."
void FormatItemLine(char* out, size_t size, int itemsDone, int fileCount, float fraction);
