// A page-like parent window for the toolkit's tests: it passes WM_DRAWITEM of its buttons
// to DrawButtonFace, answers WM_GETTABCHAIN with tabChain, records the WM_COMMAND and
// WM_KEYDOWN messages it receives, and, when asked, paints the separator and the header
// band in WM_PAINT as the wizard's pages do.
#pragma once
#include <windows.h>

#include <utility>
#include <vector>

#include "ui/buttons.h"

namespace lvfx {

class TestPage {
public:
    // A visible popup whose client area is width x height; its pictures come from
    // module when one is given.
    TestPage(int width, int height, bool paintHeader = false, HMODULE module = nullptr);
    ~TestPage();
    TestPage(const TestPage&) = delete;
    TestPage& operator=(const TestPage&) = delete;

    HWND Window() const { return window_; }
    std::vector<std::pair<WPARAM, LPARAM>> commands;  // WM_COMMAND wParam, lParam
    std::vector<WPARAM> keys;                          // WM_KEYDOWN wParam
    int paints = 0;
    TabChain* tabChain = nullptr;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_;
    bool paintHeader_;
};

}  // namespace lvfx
