// The main window for a user whose language is not Italian: its captions and
// a run's message in English. Run with LANG=en_US.UTF-8 (tests/ui/CMakeLists.txt).
#include "tests/ui/window_test.h"

namespace {

class EnglishWindow : public WindowTest {};

TEST_F(EnglishWindow, ShowsItsCaptionsAndMessagesInEnglish)
{
    ASSERT_NO_FATAL_FAILURE(StartInRoot());
    const struct {
        int id;
        const wchar_t* text;
    } rows[] = {
        {ids::kExtract, L"&Extract lyrics"},
        {ids::kHelp, L"&Help"},
        {IDCANCEL, L"E&xit"},
        {ids::kSubfolders, L"Search in &subfolders"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(app.Text(row.id), row.text) << "control " << row.id;

    // A run over an empty folder: its message, and the button's caption set
    // again at its end.
    app.Click(ids::kExtract);
    HWND box = WaitBox(captions::kProgram);
    ASSERT_TRUE(box) << app.OpenBoxes();
    EXPECT_EQ(app.Acknowledge(box), L"No midi or kar files found!");
    EXPECT_TRUE(remote::WaitFor([&] { return !app.IsRunning() && app.OpenBoxes().empty(); })) << app.OpenBoxes();
    EXPECT_EQ(app.Text(IDCANCEL), L"E&xit");
}

}  // namespace
