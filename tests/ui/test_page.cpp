/*
 * Gives the UI tests a popup page window that records what its child buttons send to it and can
 * paint the product's header. The constructor passes this object through CreateWindowExA's create
 * parameter, and Proc stores it in GWLP_USERDATA at WM_NCCREATE. From then on Proc appends
 * WM_COMMAND and WM_KEYDOWN to the commands and keys vectors, answers WM_GETTABCHAIN with the
 * tabChain pointer and draws owner-drawn buttons. With paintHeader set, WM_PAINT draws the
 * separator and header and counts the paint.
 */
#include "test_page.h"

#include "ui/painting.h"

namespace lvfx {

static const char kClassName[] = "lvfxTestPage";

TestPage::TestPage(int width, int height, bool paintHeader, HMODULE module) : paintHeader_(paintHeader)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassExA(&windowClass);  // fails harmlessly once registered
    window_ = CreateWindowExA(0, kClassName, "page", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                              nullptr, nullptr, GetModuleHandleA(nullptr), this);
    // The instance handle is swapped only after creation, so registration and creation use this
    // executable. From then on, code reading the page's instance handle sees the given module.
    if (module)
        SetWindowLongPtrA(window_, GWLP_HINSTANCE, reinterpret_cast<LONG_PTR>(module));
    // UpdateWindow sends WM_PAINT at once when the new window has anything to paint.
    UpdateWindow(window_);
}

TestPage::~TestPage()
{
    DestroyWindow(window_);
}

LRESULT CALLBACK TestPage::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE is the first message here that carries the create parameters. Any message before
    // it finds no page and goes to DefWindowProcA.
    if (message == WM_NCCREATE)
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    TestPage* page = reinterpret_cast<TestPage*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!page)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_DRAWITEM: {
        DRAWITEMSTRUCT* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // Owner-draw items other than buttons get 0, meaning they are not handled.
        if (draw->CtlType != ODT_BUTTON)
            return 0;
        DrawButtonFace(draw->hDC, draw->hwndItem, draw->itemState);
        return TRUE;
    }
    case WM_COMMAND:
        page->commands.emplace_back(wParam, lParam);
        return 0;
    case WM_GETTABCHAIN:
        return reinterpret_cast<LRESULT>(page->tabChain);
    case WM_KEYDOWN:
        // This records keys sent or posted to the page itself, such as Escape passed on from a
        // button.
        page->keys.push_back(wParam);
        return 0;
    case WM_PAINT: {
        // Without the header flag, WM_PAINT falls through to DefWindowProcA and the class brush
        // fills the page.
        if (!page->paintHeader_)
            break;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // A transparent background mode lets the header text draw over the picture without a box
        // behind it.
        SetBkMode(dc, TRANSPARENT);
        DrawPageSeparator(dc, window);
        DrawPageHeader(window, dc, "Installation Complete", "Lumivue Effects Pack has been installed");
        EndPaint(window, &paint);
        // The count rises only after EndPaint, so tests waiting on it see a finished paint.
        ++page->paints;
        return 0;
    }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace lvfx
