/*
 * Finds, reads and answers the visible top-level windows of a process, above all standard message
 * boxes of class "#32770". WaitForTopWindow polls an EnumWindows search by process id, class and
 * title; WaitForMessageBox reads a box's caption, text and visible buttons once they stop
 * changing. AnswerMessageBox posts a button's click, and BoxAnswerer does the wait and the answer
 * on its own thread, so the test's thread can make a box that blocks it.
 */
#include "test_support.h"

#include <atomic>
#include <thread>

namespace lvfx {

std::string WindowText(HWND window)
{
    // Texts longer than the buffer come back cut, and a window that does not answer within 2 s
    // gives an empty string.
    char text[8192] = "";
    // WM_GETTEXT is marshalled across processes, unlike GetWindowText on a control.
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        nullptr);
    return text;
}

std::string ClassName(HWND window)
{
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

namespace {
// What MatchWindow looks for; a null className or title matches any.
struct Search {
    DWORD pid;
    const char* className;
    const char* title;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam)
{
    Search* search = reinterpret_cast<Search*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // Windows of other processes and hidden windows are passed over.
    if (pid != search->pid || !IsWindowVisible(window))
        return TRUE;
    if (search->className && ClassName(window) != search->className)
        return TRUE;
    if (search->title && WindowText(window) != search->title)
        return TRUE;
    search->found = window;
    // FALSE ends the enumeration, so the first match in EnumWindows' order wins.
    return FALSE;
}

HWND FindTopWindow(DWORD pid, const char* className, const char* title)
{
    Search search = {pid, className, title, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
}  // namespace

HWND WaitForTopWindow(DWORD pid, const char* className, DWORD timeoutMs, const char* title)
{
    HWND found = nullptr;
    // found is set inside the condition, so it holds the match, or nullptr once the time runs out.
    WaitUntil([&] { return (found = FindTopWindow(pid, className, title)) != nullptr; }, timeoutMs);
    return found;
}

// What the box shows now.
static void ReadMessageBox(HWND window, MessageBoxInfo* box)
{
    box->window = window;
    box->caption = WindowText(window);
    // The message text is the static control with id 0xFFFF.
    HWND text = GetDlgItem(window, 0xFFFF);
    box->text = text ? WindowText(text) : "";
    box->buttons.clear();
    // Only visible buttons are kept, in this fixed order of ids rather than their order on screen.
    for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
        HWND button = GetDlgItem(window, id);
        if (button && IsWindowVisible(button))
            box->buttons.push_back(id);
    }
}

bool WaitForMessageBox(DWORD pid, DWORD timeoutMs, MessageBoxInfo* box)
{
    HWND window = WaitForTopWindow(pid, "#32770", timeoutMs);
    if (!window)
        return false;
    // Shown before its texts and buttons are set: read once it has a caption and reads
    // the same twice in a row.
    MessageBoxInfo last;
    // The wait's result is not checked: after 2 s the box is returned with whatever was read last.
    WaitUntil(
        [&] {
            ReadMessageBox(window, box);
            const bool settled = !box->caption.empty() && box->caption == last.caption && box->text == last.text &&
                                 box->buttons == last.buttons;
            last = *box;
            return settled;
        },
        2000);
    return true;
}

void AnswerMessageBox(HWND box, int button)
{
    // Posted, not sent, so the caller does not wait on the box's modal loop; the lParam carries
    // the button's handle, as a real click would.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

bool AnswerYesThenWaitForTheNextBox(DWORD pid, DWORD timeoutMs, MessageBoxInfo* next, MessageBoxInfo* question)
{
    MessageBoxInfo asked;
    if (!WaitForMessageBox(pid, timeoutMs, &asked))
        return false;
    if (question)
        *question = asked;
    AnswerMessageBox(asked.window, IDYES);
    // The asked box must be gone before the next is sought; otherwise the same box would be found
    // again.
    return WaitUntil([&] { return !IsWindow(asked.window); }, timeoutMs) && WaitForMessageBox(pid, timeoutMs, next);
}

bool NoMessageBox(DWORD pid, DWORD waitMs)
{
    return !WaitForTopWindow(pid, "#32770", waitMs);
}

struct BoxAnswerer::State {
    std::thread thread;
    std::atomic<bool> done{false};
    MessageBoxInfo box;
};

BoxAnswerer::BoxAnswerer(int button, DWORD timeoutMs) : state_(new State)
{
    State* state = state_;
    // The thread is given the State pointer, not this, and the State lives until the destructor
    // has joined the thread.
    state->thread = std::thread([state, button, timeoutMs] {
        // Only boxes of this test process itself are answered.
        if (WaitForMessageBox(GetCurrentProcessId(), timeoutMs, &state->box))
            AnswerMessageBox(state->box.window, button);
        state->done = true;
    });
}

BoxAnswerer::~BoxAnswerer()
{
    // Blocks until the thread has answered a box or its wait has timed out.
    if (state_->thread.joinable())
        state_->thread.join();
    delete state_;
}

MessageBoxInfo BoxAnswerer::Result()
{
    // Joins first, so the box read is final; it stays default-made if no box appeared.
    if (state_->thread.joinable())
        state_->thread.join();
    return state_->box;
}

}  // namespace lvfx
