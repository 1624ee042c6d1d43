// A fresh installer state for in-process tests, as start-up leaves it.
#pragma once
#include <gtest/gtest.h>

#include "app/installer_state.h"
#include "base/text.h"

namespace lvfx {

class StateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AllocateInstallerState(GetModuleHandleA(nullptr)));
        CopyText(installerState->programName, sizeof installerState->programName, "Lumivue Effects Pack");
        CopyText(installerState->volumeName, sizeof installerState->volumeName, "Volume 3");
        quitting = 0;
    }
    void TearDown() override
    {
        quitting = 0;
        ReleaseInstallerState();
        DrainQuitMessage();
    }
    // Takes a posted quit message off this thread's queue; true when there was one.
    static bool DrainQuitMessage()
    {
        MSG message;
        bool found = false;
        // Other messages are dispatched: an undispatched WM_PAINT would come back forever.
        for (int i = 0; i < 1000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (message.message == WM_QUIT)
                found = true;
            else
                DispatchMessageA(&message);
        }
        return found;
    }
};

}  // namespace lvfx
