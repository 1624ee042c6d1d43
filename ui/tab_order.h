// The cyclic search of the keyboard chain, over plain values. No Windows calls here.
#pragma once

// Index at which the search of count entries, from start, forward or backward, stops:
// the first later entry (cyclically) whose usable[i] is non-zero, or start itself when
// none is (start is not tested).
int NextTabIndex(const unsigned char* usable, int count, int start, int backwards);
