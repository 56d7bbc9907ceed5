// The window's own texts: every one in both languages alike.
#include <gtest/gtest.h>

#include "tests/text_tables.h"
#include "ui/window_texts.h"

namespace {

const char* WindowTextLookup(Language language, int id)
{
    return WindowTextIn(language, static_cast<WindowText>(id));
}

TEST(WindowTexts, EveryTextInBothLanguagesAlike)
{
    // Italian writes "file", "menu", "team" and "in" as English does; "E&xit"
    // reads as "e" and "xit".
    ExpectWholeTables(WindowTextLookup, kWindowTexts,
                      {"versaro", "utf", "windows", "mid", "kar", "txt", "lrc", "ass", "karaoke", "http", "www",
                       "example", "org", "file", "menu", "team", "in", "e"});
}

}  // namespace
