// The first line of a host installation's "version" file: major "." minor "." build,
// for example 4.5.2870. No Windows calls here.
#pragma once

enum {
    VERSION_TEXT_MAX = 15,  // characters before the second "."
    BUILD_DIGITS_MAX = 4,   // characters after it that may hold the build
};

// Sets version to the text before the second "." read as a decimal number, and
// build to the leading digits among the four characters after it (6.0.12345 gives
// 1234). A line outside that form (no second ".", more than 15 characters before
// it, no digit after it) sets 0.0 and 0 and returns 0; returns 1 otherwise.
int ParseVersionLine(const char* line, float* version, int* build);
