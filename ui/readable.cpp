#include "ui/readable.h"

#include <oleacc.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include "base/system_library.h"
#include "base/text.h"

// A stand-in keeps its role, its value and when it last changed in its window's own bytes.
enum { ROLE_SLOT = 0, VALUE_SLOT = sizeof(LONG_PTR), CHANGED_SLOT = 2 * sizeof(LONG_PTR), SLOT_BYTES = 3 * sizeof(LONG_PTR) };
// Once a change is applied, ReadAs drops any other for the next 250 ms. It queues nothing: a later
// call that still finds a difference applies it.
static const DWORD CHANGE_EVERY_MS = 250;
// Registered once per module instance, by the first MakeReadable for a page of that module.
static const char READABLE_CLASS[] = "lvfxReadable";

// oleacc is not among the libraries Windows always loads from its own folder: it is
// loaded by full path, at the first question of a screen reader, once.
typedef HRESULT(WINAPI* CreateStdAccessibleObjectFunction)(HWND, LONG, REFIID, void**);
typedef LRESULT(WINAPI* LresultFromObjectFunction)(REFIID, WPARAM, LPUNKNOWN);
// Both stay null until LoadAccessibility succeeds, so callers must check it first.
static CreateStdAccessibleObjectFunction createStandard;
static LresultFromObjectFunction lresultFromObject;

// Returns 1 only when both oleacc entry points were found; the first call makes the only attempt.
static int LoadAccessibility()
{
    static int loaded;  // 1 loaded, -1 cannot be
    if (!loaded) {
        // Set to -1 before trying, so any failure below is final and later calls return 0 at once.
        loaded = -1;
        // COM stays initialized on this thread and is never uninitialized here.
        HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // kept for the run: its objects may outlive a call
        HMODULE library = LoadSystemLibrary("oleacc.dll");
        // RPC_E_CHANGED_MODE means the thread is already in the multithreaded apartment, where the
        // calls still work.
        if ((SUCCEEDED(com) || com == RPC_E_CHANGED_MODE) && library) {
            createStandard = LibraryFunction<CreateStdAccessibleObjectFunction>(library, "CreateStdAccessibleObject");
            lresultFromObject = LibraryFunction<LresultFromObjectFunction>(library, "LresultFromObject");
            if (createStandard && lresultFromObject)
                loaded = 1;
        }
    }
    return loaded == 1;
}

static bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The standard object of a window, with its own role (and a stand-in's value): every other
// question goes to the standard one.
class ReadableObject final : public IAccessible {
public:
    // Takes over one reference to standard, which Release gives back when the count reaches zero.
    ReadableObject(IAccessible* standard, HWND window, long role) : standard_(standard), window_(window), role_(role) {}
    ReadableObject(const ReadableObject&) = delete;
    ReadableObject& operator=(const ReadableObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        // IAccessible derives from IDispatch and IUnknown, so one pointer serves all three.
        if (iid != __uuidof(IUnknown) && iid != __uuidof(IDispatch) && iid != __uuidof(IAccessible)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The object was built with placement new in malloc'd memory, so it is destroyed by hand
        // and freed with free, never deleted.
        LONG left = InterlockedDecrement(&references_);
        if (!left) {
            standard_->Release();
            this->~ReadableObject();
            free(this);
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!IsSelf(child))
            return standard_->get_accRole(child, role);
        role->vt = VT_I4;
        role->lVal = role_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        if (!IsSelf(child) || role_ != ROLE_SYSTEM_PROGRESSBAR)
            return standard_->get_accValue(child, value);
        wchar_t text[16];
        wsprintfW(text, L"%d%%", static_cast<int>(GetWindowLongPtrA(window_, VALUE_SLOT)));
        *value = SysAllocString(text);
        return *value ? S_OK : E_OUTOFMEMORY;
    }

    // Everything else as the standard object answers it.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* wrong) override
    {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, wrong);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override { return standard_->get_accName(child, name); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return standard_->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override
    {
        return standard_->get_accKeyboardShortcut(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long how, VARIANT child) override { return standard_->accSelect(how, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        return standard_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return standard_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return standard_->put_accValue(child, value);
    }

private:
    // Starts at the creator's reference, which AnswerAccessibleObject releases once
    // LresultFromObject holds its own.
    LONG references_ = 1;
    IAccessible* standard_;
    HWND window_;
    long role_;
};

// Returns 0 whenever it cannot answer, so ReadableProc falls back to DefWindowProc.
LRESULT AnswerAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam, ReadableRole role)
{
    // Indexed by ReadableRole, so its order must match that enum: text, progress bar, property
    // page.
    static const long SYSTEM_ROLES[] = {ROLE_SYSTEM_STATICTEXT, ROLE_SYSTEM_PROGRESSBAR, ROLE_SYSTEM_PROPERTYPAGE};
    // The cast compares only the low 32 bits of lParam, where OBJID_CLIENT's negative value lies.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !LoadAccessibility())
        return 0;
    IAccessible* standard = nullptr;
    // On failure standard is still null and there is nothing to release.
    if (FAILED(createStandard(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))))
        return 0;
    // Not the library's operator new: without exceptions it could only end the program.
    void* memory = malloc(sizeof(ReadableObject));
    if (!memory) {
        standard->Release();
        return 0;
    }
    ReadableObject* object = new (memory) ReadableObject(standard, window, SYSTEM_ROLES[role]);
    LRESULT answer = lresultFromObject(__uuidof(IAccessible), wParam, object);
    object->Release();  // the answer holds its own reference
    // A negative answer is an error HRESULT; it is turned into 0 so the default handling answers
    // instead.
    return answer > 0 ? answer : 0;
}

static LRESULT CALLBACK ReadableProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        SendMessageA(GetParent(window), WM_PAINTREADABLE, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window));
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, so nothing is painted over the page's pixels before
        // WM_PAINTREADABLE.
        return 1;  // the page paints every pixel
    case WM_NCHITTEST:
        return HTTRANSPARENT;  // the mouse meets the page
    case WM_GETOBJECT:
        if (LRESULT answer = AnswerAccessibleObject(window, wParam, lParam, RoleOf(window)))
            return answer;
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeReadable(HWND page, ReadableRole role, const RECT& rectangle)
{
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(page, GWLP_HINSTANCE));
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    // If the class is already registered for this instance it is reused; registering it again
    // would fail.
    if (!GetClassInfoExA(instance, READABLE_CLASS, &windowClass)) {
        windowClass.lpfnWndProc = ReadableProc;
        // Room for the three LONG_PTR slots: role, value and change time.
        windowClass.cbWndExtra = SLOT_BYTES;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = READABLE_CLASS;
        if (!RegisterClassExA(&windowClass))
            return nullptr;
    }
    HWND readable = CreateWindowExA(0, READABLE_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rectangle.left,
                                    rectangle.top, rectangle.right - rectangle.left, rectangle.bottom - rectangle.top,
                                    page, nullptr, instance, nullptr);
    if (readable) {
        SetWindowLongPtrA(readable, ROLE_SLOT, role);
        // Its first name is given at once.
        SetWindowLongPtrA(readable, CHANGED_SLOT, static_cast<LONG_PTR>(GetTickCount() - CHANGE_EVERY_MS));
    }
    return readable;
}

ReadableRole RoleOf(HWND readable)
{
    return static_cast<ReadableRole>(GetWindowLongPtrA(readable, ROLE_SLOT));
}

void ReadAs(HWND readable, const char* text, int percent, int announce)
{
    char name[4096];
    GetWindowTextA(readable, name, sizeof name);
    // A name truncated by the 4096-byte buffer never equals a longer text.
    const bool renamed = strcmp(name, text) != 0;
    const bool revalued = RoleOf(readable) == READ_AS_PROGRESS && GetWindowLongPtrA(readable, VALUE_SLOT) != percent;
    const DWORD now = GetTickCount();
    // The unsigned subtraction still works when GetTickCount wraps. Example: last change at 1000
    // and a call at 1200 gives 200 < 250, so the call returns and changes nothing.
    if ((!renamed && !revalued) ||
        now - static_cast<DWORD>(GetWindowLongPtrA(readable, CHANGED_SLOT)) < CHANGE_EVERY_MS)
        return;
    SetWindowLongPtrA(readable, CHANGED_SLOT, static_cast<LONG_PTR>(now));
    if (renamed) {
        // The name is set before the event, so a client that asks on NAMECHANGE reads the new
        // text.
        SetWindowTextA(readable, text);
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, readable, OBJID_CLIENT, CHILDID_SELF);
        if (announce)
            NotifyWinEvent(EVENT_SYSTEM_ALERT, readable, OBJID_CLIENT, CHILDID_SELF);
    }
    if (revalued) {
        // The value is stored before VALUECHANGE is raised, so get_accValue already reports the
        // new percent.
        SetWindowLongPtrA(readable, VALUE_SLOT, percent);
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, readable, OBJID_CLIENT, CHILDID_SELF);
    }
}
