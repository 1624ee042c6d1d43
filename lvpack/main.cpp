// lvpack: the publisher's tool for a pack folder, built from the installer's sources.
//   lvpack check <pack folder>   every rule the installer applies, each problem with its file
//   lvpack seal <pack folder>    writes the pack's list, pack.sha256
// A console program; it asks for no elevation (its manifest says so).
#include <stdio.h>
#include <string.h>

#include "lvpack/pack_check.h"

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "check") == 0) {
        const int problems = CheckPack(argv[2]);
        if (problems)
            printf("%d problem%s found.\n", problems, problems == 1 ? "" : "s");
        else
            printf("No problem found.\n");
        return problems ? 1 : 0;
    }
    if (argc == 3 && strcmp(argv[1], "seal") == 0)
        return SealPack(argv[2]) ? 0 : 1;
    fprintf(stderr, "usage: lvpack check <pack folder>\n       lvpack seal <pack folder>\n");
    return 2;
}
