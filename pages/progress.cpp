/*
 * Turns items done into a fraction, a bar's filled width and the status line; a zero file count
 * gives 0 instead of dividing by zero.
 */
#include "pages/progress.h"

#include "base/text.h"

float ProgressFraction(int itemsDone, int fileCount)
{
    if (fileCount == 0)
        return 0.0f;
    return static_cast<float>(itemsDone) / static_cast<float>(fileCount);
}

int ProgressFilledWidth(int barWidth, float fraction, int limit)
{
    double width = static_cast<double>(barWidth) * fraction;
    // Clamped before the conversion, which is undefined for values out of int's range.
    if (!(width > 0.0))
        return 0;
    // Here width is positive and not NaN: 0.5 of 400 gives 200, while 1.5 of 400 gives 600, cut to
    // limit when that is less.
    if (width > limit)
        return limit;
    return static_cast<int>(width);
}

void FormatItemLine(char* out, size_t size, int itemsDone, int fileCount, float fraction)
{
    // %.0f rounds, so 2 of 3 reads as 67%.
    FormatText(out, size, "Item %d of %d - %.0f%% complete.", itemsDone, fileCount,
               static_cast<double>(fraction) * 100.0);
}
