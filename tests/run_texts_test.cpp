// The run's messages: what each outcome of a file calls for, from the one table of texts.
#include <gtest/gtest.h>

#include <string>

#include "platform/text_code.h"
#include "scan/run_texts.h"
#include "tests/case_name.h"
#include "tests/text_tables.h"

namespace {

// One outcome of a file, with the kind of message and the exact text it must give.
struct OutcomeCase {
    const char* name;
    ExtractOutcome outcome;
    MessageKind kind;
    const char* text;
};

class OutcomeMessage : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeMessage, IsFormattedFromTheTable)
{
    const OutcomeCase& c = GetParam();
    // The text starts filled so that an outcome without a message has to empty it. Were it empty
    // from the start, a DescribeOutcome that left it untouched would pass too.
    CString text = "left over";
    // Both names are given every time, and the outcome decides which one appears: failures to open
    // or read name song.kar, failures to write name song.txt.
    EXPECT_EQ(DescribeOutcome(c.outcome, "song.kar", "song.txt", &text), c.kind);
    EXPECT_EQ(std::string(text), c.text);
}

// The first five outcomes are silent. A name already taken reads the same as a failed write.
const OutcomeCase kOutcomeCases[] = {
    {"kept", kOutcomeKept, kMessageNone, ""},
    {"too short", kOutcomeTooShort, kMessageNone, ""},
    {"skipped", kOutcomeSkipped, kMessageNone, ""},
    {"stopped", kOutcomeStopped, kMessageNone, ""},
    {"not asked", kOutcomeNotAsked, kMessageNone, ""},
    {"cannot open", kOutcomeCannotOpen, kMessageError, "ERRORE: impossibile aprire il file song.kar"},
    {"cannot read", kOutcomeCannotRead, kMessageError, "ERRORE: impossibile leggere il file song.kar"},
    {"cannot write", kOutcomeCannotWrite, kMessageError, "ERRORE: impossibile scrivere il file song.txt"},
    {"name taken", kOutcomeNameTaken, kMessageError, "ERRORE: impossibile scrivere il file song.txt"},
    // The timed forms' notice comes made, naming all the files a song does not get.
    {"no times", kOutcomeNoTimes, kMessageNotice, "song.txt"},
    {"too big for times", kOutcomeTooBigForTimes, kMessageNotice, "song.txt"},
};

INSTANTIATE_TEST_SUITE_P(RunTexts, OutcomeMessage, ::testing::ValuesIn(kOutcomeCases), CaseName());

TEST(RunTexts, OneNoticeNamesTheTimedFilesASongDoesNotGet)
{
    // Each row sets the outcomes of the two timed files. When both are missing for the same
    // reason, one notice joins the two extensions instead of giving two messages.
    const struct {
        ExtractOutcome lrc;
        ExtractOutcome ass;
        const char* text;
    } rows[] = {
        {kOutcomeNoTimes, kOutcomeNotAsked, "AVVISO: nessuna traccia leggibile nel file song.kar, nessun file .lrc"},
        {kOutcomeNotAsked, kOutcomeNoTimes, "AVVISO: nessuna traccia leggibile nel file song.kar, nessun file .ass"},
        {kOutcomeNoTimes, kOutcomeNoTimes,
         "AVVISO: nessuna traccia leggibile nel file song.kar, nessun file .lrc n\xC3\xA9 .ass"},
        {kOutcomeTooBigForTimes, kOutcomeTooBigForTimes,
         "AVVISO: file song.kar troppo grande per i tempi, nessun file .lrc n\xC3\xA9 .ass"},
    };
    for (const auto& row : rows) {
        ExtractResult result;
        result.outcomes[kFileLrc] = row.lrc;
        result.outcomes[kFileAss] = row.ass;
        // The expected text spells the accented letter as its two UTF-8 bytes, C3 A9, and passes
        // through ProgramText so that it can be compared with the notice in the program's own
        // code.
        EXPECT_EQ(std::string(MissingTimedFiles(result, "song.kar")), ProgramText(row.text));
    }
}

// Gives RunTextIn the plain int parameter that the table check works with. The cast checks
// nothing, so an id must be the number of a RunText.
const char* RunTextLookup(Language language, int id)
{
    return RunTextIn(language, static_cast<RunText>(id));
}

TEST(RunTexts, EveryTextInBothLanguagesAlike)
{
    ExpectWholeTables(RunTextLookup, kRunTexts, {"file", "midi", "kar", "cdrom", "versaro"});
}

// A text of the run is made of the chosen language's pieces only.
TEST(RunTexts, TheNoticeInEnglishIsEnglishThroughout)
{
    ExtractResult result;
    result.outcomes[kFileLrc] = kOutcomeNoTimes;
    result.outcomes[kFileAss] = kOutcomeNoTimes;
    // The language is shared by the whole process. Both texts are taken while it is English, and
    // Italian is set again before they are checked, because the other tests here expect Italian
    // messages.
    SetRunLanguage(kLanguageEnglish);
    CString notice = MissingTimedFiles(result, "song.kar");
    CString error;
    DescribeOutcome(kOutcomeCannotOpen, "song.kar", "song.txt", &error);
    SetRunLanguage(kLanguageItalian);
    EXPECT_EQ(std::string(notice), "NOTICE: no readable track in the file song.kar, so no .lrc or .ass file");
    EXPECT_EQ(std::string(error), "ERROR: cannot open the file song.kar");
}

}  // namespace
