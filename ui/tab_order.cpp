#include "ui/tab_order.h"

int NextTabIndex(const unsigned char* usable, int count, int start, int backwards)
{
    // A start outside the chain has no neighbours: stay where we are.
    if (!usable || count < 1 || start < 0 || start >= count)
        return start;
    int i = start;
    for (;;) {
        if (backwards) {
            if (i == 0)
                i = count;
            --i;
        } else {
            i = i < count - 1 ? i + 1 : 0;
        }
        if (usable[i] || i == start)
            return i;
    }
}
