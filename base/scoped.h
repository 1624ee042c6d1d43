// Scope guards for what the system hands out: each is released when its scope ends,
// on every path. Plain destructors, no exceptions.
#pragma once
#include <windows.h>
#include <stdio.h>

// Owns one handle and gives it back with GiveBack (CloseHandle, say). Null and
// INVALID_HANDLE_VALUE (what CreateFile and FindFirstFile return on failure) both mean "none".
template <class Handle, auto GiveBack>
class Scoped {
public:
    explicit Scoped(Handle handle = Handle()) : handle_(handle) {}
    ~Scoped()
    {
        if (Valid())
            GiveBack(handle_);
    }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

    bool Valid() const { return handle_ && handle_ != (Handle)INVALID_HANDLE_VALUE; }
    Handle Get() const { return handle_; }
    // Gives up ownership, for a caller that must see what closing returns.
    Handle Detach()
    {
        Handle handle = handle_;
        handle_ = Handle();
        return handle;
    }

private:
    Handle handle_;
};

using ScopedHandle = Scoped<HANDLE, CloseHandle>;
using ScopedFind = Scoped<HANDLE, FindClose>;
using ScopedKey = Scoped<HKEY, RegCloseKey>;
using ScopedFile = Scoped<FILE*, fclose>;
using ScopedGdiObject = Scoped<HGDIOBJ, DeleteObject>;
using ScopedMemoryDc = Scoped<HDC, DeleteDC>;
using ScopedLocal = Scoped<HLOCAL, LocalFree>;  // what the system allocated for the caller

// Puts back what the first selection into dc replaced, so the dc leaves as it came.
// Declared after the object it selects, it runs first: nothing is deleted while selected.
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc) { Select(object); }
    ~ScopedSelection()
    {
        if (previous_)
            SelectObject(dc_, previous_);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

    // A missing object (a font that could not be made) leaves the current one in use.
    void Select(HGDIOBJ object)
    {
        if (!object)
            return;
        HGDIOBJ old = SelectObject(dc_, object);
        if (!previous_ && old != HGDI_ERROR)
            previous_ = old;
    }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

// A slim lock, free when all zeros: one in static or value-initialised storage
// ("Lock lock{};") is ready as it is.
class Lock {
public:
    Lock() = default;
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    void Enter() { AcquireSRWLockExclusive(&lock_); }
    void Leave() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK lock_;
};

// Holds the lock for its scope.
class ScopedLock {
public:
    explicit ScopedLock(Lock& lock) : lock_(lock) { lock_.Enter(); }
    ~ScopedLock() { lock_.Leave(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Lock& lock_;
};
