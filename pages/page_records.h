// The pages' records: the page's control handles in order, then its keyboard chain
// with room for its entries. Each page window owns one, attached as windowAtom.
#pragma once
#include <windows.h>

#include "ui/buttons.h"

struct Step1WindowInfo {
    HWND helpButton;
    HWND nextButton;
    HWND closeButton;
    TabChain tabChain;
    HWND tabEntries[3];
};

struct Step2WindowInfo {
    HWND helpButton;
    HWND backButton;
    HWND agreeButton;
    HWND closeButton;
    HWND termsBox;
    TabChain tabChain;
    HWND tabEntries[4];
};

struct Step4WindowInfo {
    HWND helpButton;
    HWND backButton;
    HWND nextButton;
    HWND closeButton;
    TabChain tabChain;
    HWND tabEntries[4];
};

struct Step6WindowInfo {
    HWND helpButton;
    HWND backButton;
    HWND installButton;
    HWND closeButton;
    TabChain tabChain;
    HWND tabEntries[4];
};

struct Step7WindowInfo {
    HWND helpButton;
    HWND cancelButton;
    TabChain tabChain;
    HWND tabEntries[2];
};

struct Step8WindowInfo {
    HWND helpButton;
    HWND closeButton;
    TabChain tabChain;
    HWND tabEntries[2];
};

struct StepErrorWindowInfo {
    HWND helpButton;
    HWND closeButton;
    char messageText[1024];
    TabChain tabChain;
    HWND tabEntries[2];
};
