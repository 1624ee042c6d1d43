// Versions as the pack's setup file gives them and the entry shows them: one to four
// numbers joined by dots ("3.1", "1.0.0"). No Windows calls here.
#pragma once

enum {
    MAX_VERSION_NUMBER = 65535,  // each number, as Windows' own versions hold them
    VERSION_TEXT_SIZE = 24,      // four numbers of five digits, three dots and the end
};

// 1 when text is one to four numbers of at most five digits and MAX_VERSION_NUMBER each,
// joined by single dots, and nothing else.
int IsVersionText(const char* text);
// Compares two version texts number by number, a missing number counting as 0 ("3.1"
// and "3.1.0" are the same): below 0 when a is the lower, 0 when alike, above 0.
int CompareVersions(const char* a, const char* b);
// The first and second numbers of a version text (0 where there is none).
void VersionMajorMinor(const char* text, unsigned long* major, unsigned long* minor);
