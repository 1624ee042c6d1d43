// A fresh installer state for in-process tests, as start-up leaves it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/installer_state.h"
#include "base/failure.h"
#include "base/text.h"

namespace lvfx {

class StateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AllocateInstallerState(GetModuleHandleA(nullptr)));
        FillRecord("");
        quitting = 0;
    }
    void TearDown() override
    {
        quitting = 0;
        ReleaseInstallerState();
        DrainQuitMessage();
    }
    // Fills the state's record as start-up does for this program run as fileName from
    // folder, of "Volume 3".
    static void FillRecord(const std::string& folder, const char* fileName = "setup.exe")
    {
        InstallRecord* record = &installerState->record;
        std::string path = folder.empty() ? "" : folder + "\\" + fileName;
        wchar_t wide[MAX_PATH + 1];
        ASSERT_NE(MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH + 1), 0);
        ASSERT_TRUE(SetOwnPath(record, wide));
        CopyText(record->volumeName, sizeof record->volumeName, "Volume 3");
        Failure failure = {};
        ASSERT_TRUE(CompleteInstallRecord(record, &failure));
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
