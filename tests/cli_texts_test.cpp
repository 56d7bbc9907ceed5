// The command line's own texts: both languages for every id, alike.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "cli/cli_texts.h"
#include "tests/text_tables.h"

namespace {

const char* CliTextLookup(Language language, int id)
{
    return CliTextIn(language, static_cast<CliText>(id));
}

TEST(CliTexts, EveryTextInBothLanguagesAlike)
{
    // Names of codes and streams, and the words both languages spell alike.
    ExpectWholeTables(CliTextLookup, kCliTexts,
                      {"a", "in", "file", "versaro", "auto", "byte", "code", "page", "error", "input", "output",
                       "standard", "iconv", "karaoke", "lrc", "json", "utf", "windows", "shift", "big", "gbk", "uhc", "euc",
                       // --ultrastar's: the format, the instruments' file and where Debian keeps it
                       "ultrastar", "soundfont", "general", "midi", "dir", "usr", "share", "sounds", "sf", "default",
                       "volume",
                       // and what a build needs for it
                       "fluidsynth", "libfluidsynth", "libsndfile", "debian",
                       // --mp3g's and --video's formats and encoder, and "video" itself
                       "mp", "g", "cd", "h", "aac", "x", "libass", "ffmpeg", "video"});
}

// The question offers four letters, one an answer, told apart however typed.
TEST(CliTexts, FourAnswerLettersApartInEachLanguage)
{
    for (int language = 0; language < kLanguages; language++) {
        std::string letters = CliTextIn(static_cast<Language>(language), kCliAnswerLetters);
        SCOPED_TRACE(letters);
        ASSERT_EQ(letters.size(), 4u);
        for (size_t i = 0; i < letters.size(); i++) {
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(letters[i])));
            EXPECT_EQ(letters.find(letters[i]), i);
        }
    }
}

}  // namespace
