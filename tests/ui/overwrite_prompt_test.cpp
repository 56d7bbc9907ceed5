// The question before a text file is replaced, answered by each of its buttons
// and by Escape, and what each answer does to the files and the list.
#include "tests/ui/window_test.h"

namespace {

const int kEscape = 0;

struct AnswerCase {
    const char* name;
    int answer;  // a button of the prompt, or kEscape
    bool bReplaced;
    bool bAskedAgain;
};

class OverwritePrompt : public WindowTest {};

std::string OldText(char letter) { return std::string("vecchio ") + letter + "\r\n"; }

// Two songs whose texts are there already. The first question gets the answer
// of the case; a second one, if it comes, is answered "&No".
TEST_F(OverwritePrompt, EachAnswer)
{
    const AnswerCase cases[] = {
        {"&Si", ids::kOverwrite, true, true},     {"S&i tutti", ids::kOverwriteAll, true, false},
        {"&No", ids::kSkip, false, true},         {"N&o Tutti", ids::kSkipAll, false, false},
        {"Escape", kEscape, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (char letter : {'a', 'b'}) {
            Put(Widen(std::string(1, letter) + ".kar"), songs::Kept(letter));
            Put(Widen(std::string(1, letter) + ".txt"), OldText(letter));
        }
        CVersaroWindow window;
        ASSERT_TRUE(window.Start(VersaroExe(), Root()));
        window.Click(ids::kExtract);

        HWND prompt = window.WaitBox(captions::kOverwrite);
        ASSERT_TRUE(prompt) << window.OpenBoxes();
        const std::wstring question = remote::ItemText(prompt, ids::kQuestion);
        ASSERT_TRUE(question == L"Sovrascrive il file a.txt?" || question == L"Sovrascrive il file b.txt?")
            << question;
        // Directory order decides which song comes first.
        const char first = static_cast<char>(question[20]);
        const char second = first == 'a' ? 'b' : 'a';
        if (c.answer == kEscape)
            remote::PressKey(prompt, VK_ESCAPE);
        else
            remote::ClickItem(prompt, c.answer);
        ASSERT_TRUE(window.WaitBoxGone(prompt));

        if (c.bAskedAgain) {
            HWND again = window.WaitBox(captions::kOverwrite);
            ASSERT_TRUE(again) << window.OpenBoxes();
            EXPECT_EQ(remote::ItemText(again, ids::kQuestion),
                      L"Sovrascrive il file " + Widen(std::string(1, second)) + L".txt?");
            remote::ClickItem(again, ids::kSkip);
            ASSERT_TRUE(window.WaitBoxGone(again));
        }
        ASSERT_TRUE(remote::WaitFor([&] {
            return (window.Text(ids::kExamined) == L"2" && !window.IsRunning()) || !window.OpenBoxes().empty();
        }));
        ASSERT_TRUE(window.OpenBoxes().empty()) << window.OpenBoxes();

        const bool bSecondReplaced = c.answer == ids::kOverwriteAll;
        EXPECT_EQ(Read(Widen(std::string(1, first) + ".txt")), c.bReplaced ? songs::KeptText(first) : OldText(first));
        EXPECT_EQ(Read(Widen(std::string(1, second) + ".txt")),
                  bSecondReplaced ? songs::KeptText(second) : OldText(second));
        const size_t listed = (c.bReplaced ? 1u : 0u) + (bSecondReplaced ? 1u : 0u);
        EXPECT_EQ(window.List().size(), listed);
        EXPECT_EQ(window.Text(ids::kFound), std::to_wstring(listed));
    }
}

}  // namespace
