// The error box: "Error: " and the message, then the system's text for the last
// error code; cut, never overrun.
#include <string>

#include "base/failure.h"
#include "test_support.h"
#include "ui/error_box.h"

namespace lvfx {
namespace {

std::string SystemText(DWORD code)
{
    // The expected second line is built from the system's message table, independently of
    // ShowError. The buffer is allocated by FormatMessageA and freed with LocalFree. An unknown
    // code leaves text null and gives an empty string.
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0,
                   nullptr);
    std::string result = text ? text : "";
    if (text)
        LocalFree(text);
    return result;
}

MessageBoxInfo ShowAndAnswer(DWORD lastError, const char* format, const char* argument)
{
    // The answerer is set up before the call, because ShowError blocks in a modal box until it is
    // answered. The last error is set just before the call, so the box reports this code.
    BoxAnswerer answerer(IDOK);
    SetLastError(lastError);
    EXPECT_EQ(ShowError(format, argument), 1);
    return answerer.Result();
}

TEST(ShowError, ShowsTheMessageAndTheSystemTextOfTheLastError)
{
    MessageBoxInfo box = ShowAndAnswer(ERROR_FILE_NOT_FOUND, "Could not open file %s", "C:\\x\\setup.lvf");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text, "Error: Could not open file C:\\x\\setup.lvf\n" + SystemText(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});

    // Passing the message as the "%s" argument keeps any '%' in it from being read as a format.
    box = ShowAndAnswer(ERROR_SUCCESS, "%s", "Could not end paint");
    EXPECT_EQ(box.text, "Error: Could not end paint\n" + SystemText(ERROR_SUCCESS));

    // A failure reported from below brings its own code; its text is no format.
    Failure failure = {"Could not open log file for writing 100%s", ERROR_ACCESS_DENIED, 1, 0};
    BoxAnswerer answerer(IDOK);
    // A different last error is set here to show that ShowFailure reports the failure's own code
    // instead.
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ShowFailure(failure), 1);
    EXPECT_EQ(answerer.Result().text,
              "Error: Could not open log file for writing 100%s\n" + SystemText(ERROR_ACCESS_DENIED));
}

TEST(ShowError, UnknownCodeLeavesTheSecondLineEmpty)
{
    const DWORD unknown = 0x2000ABCD;  // an application-defined code: no system text
    // The test rests on the system having no text for this code, so the ASSERT checks that first.
    ASSERT_EQ(SystemText(unknown), "");
    MessageBoxInfo box = ShowAndAnswer(unknown, "%s", "Could not load image");
    EXPECT_EQ(box.text, "Error: Could not load image\n");
}

TEST(ShowError, LongMessageIsCut)
{
    std::string longMessage(20000, 'm');
    MessageBoxInfo box = ShowAndAnswer(ERROR_SUCCESS, "%s", longMessage.c_str());
    // The text is cut at 8191 characters: 7 for "Error: " and 8191 - 7 = 8184 m's. Neither the
    // newline nor the system text fits after the cut.
    EXPECT_EQ(box.text, "Error: " + std::string(8191 - 7, 'm'));
}

TEST(ShowError, TwoFailuresShowTwoBoxesInTurn)
{
    // Each call shows and answers its own box before the next one starts.
    for (int i = 0; i < 2; ++i) {
        MessageBoxInfo box = ShowAndAnswer(ERROR_SUCCESS, "failure %s", i == 0 ? "one" : "two");
        EXPECT_EQ(box.text.substr(0, 18), i == 0 ? "Error: failure one" : "Error: failure two");
    }
}

}  // namespace
}  // namespace lvfx
