// The About box from the system command 16 (any of 16 to 31), with a run going
// on behind it, and opened again after it closes.
#include "tests/ui/window_test.h"

namespace {

class AboutBox : public WindowTest {};

bool HasStatic(HWND dialog, const std::wstring& text)
{
    for (HWND child : remote::Children(dialog))
        if (remote::Text(child) == text)
            return true;
    return false;
}

TEST_F(AboutBox, OpensFromTheSystemCommandWhileARunGoesOn)
{
    const WPARAM commands[] = {16, 20, 31};
    for (char letter : {'a', 'b', 'c'})
        Put(Widen(std::string(1, letter) + ".kar"), songs::Kept(letter));
    for (WPARAM command : commands) {
        SCOPED_TRACE(command);
        RemoveTexts();
        CVersaroWindow window;
        ASSERT_TRUE(window.Start(VersaroExe(), Root()));
        // Both wait in the queue ahead of the first timer message.
        window.Click(ids::kExtract);
        remote::SysCommand(window.Main(), command);
        HWND box = window.WaitBox(captions::kAbout);
        ASSERT_TRUE(box) << window.OpenBoxes();
        EXPECT_TRUE(HasStatic(box, L"Versaro Versione 2.0 - gen 2000"));
        EXPECT_TRUE(remote::WaitFor([&] { return window.Text(ids::kExamined) == L"3" && !window.IsRunning(); }));
        EXPECT_TRUE(IsWindowVisible(box));
        EXPECT_EQ(window.Text(ids::kFound), L"3");
        remote::ClickItem(box, IDOK);
        ASSERT_TRUE(window.WaitBoxGone(box));

        // A fresh box each time; Escape closes it too.
        remote::SysCommand(window.Main(), command);
        HWND again = window.WaitBox(captions::kAbout);
        ASSERT_TRUE(again) << window.OpenBoxes();
        remote::PressKey(again, VK_ESCAPE);
        ASSERT_TRUE(window.WaitBoxGone(again));
        EXPECT_FALSE(window.HasEnded());
    }
}

}  // namespace
