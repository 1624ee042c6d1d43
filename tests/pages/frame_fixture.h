// The frame window made in-process, as start-up makes it, with its welcome page shown.
#pragma once
#include "app/installer_window.h"
#include "app/startup.h"
#include "engine/run.h"
#include "pages/pages.h"
#include "state_fixture.h"
#include "test_support.h"
#include "ui/fonts.h"

namespace lvfx {

class FrameFixture : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        CreateFonts();
        InitCommonControlLibrary();  // the terms page's rich edit class
        ASSERT_EQ(CreateInstallerWindow(), 1);
        frame = installerState->mainWindow;
        Pump();
    }
    void TearDown() override
    {
        WaitForWorker(10000);
        DestroyWindow(frame);
        installerWindow = nullptr;
        StateTest::TearDown();
    }
    // Serves this thread's messages until nothing is left to do; a quit message is dropped.
    static void Pump()
    {
        MSG message;
        for (int i = 0; i < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i)
            if (message.message != WM_QUIT)
                DispatchMessageA(&message);
    }
    // The frame's page of that class, or null.
    HWND Page(const char* className) const { return FindWindowExA(frame, nullptr, className, nullptr); }
    template <class Record>
    Record* PageInfo(const char* className) const
    {
        return static_cast<Record*>(GetPageRecord(Page(className)));
    }
    // Serves messages until the frame shows a page of that class.
    bool PumpUntilPage(const char* className)
    {
        return WaitUntil([&] {
            Pump();
            return Page(className) != nullptr;
        }, 10000);
    }

    HWND frame = nullptr;
};

}  // namespace lvfx
