// The run's messages: what each outcome of a file calls for, from the one table of texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/fs.h"
#include "platform/text_code.h"
#include "tests/case_name.h"
#include "tests/text_tables.h"
#include "texts/run_texts.h"

namespace {

// The system's errors of a write refused and of a full disk, and one the
// program has no words of its own for.
#if defined(_WIN32)
const int kDenied = 5;       // ERROR_ACCESS_DENIED
const int kDiskFull = 112;   // ERROR_DISK_FULL
const int kOther = 1117;     // ERROR_IO_DEVICE
#else
const int kDenied = EACCES;
const int kDiskFull = ENOSPC;
// The reasons test below expects the system's own text for this code, so it must stay one that
// ReasonOf has no words for.
const int kOther = EIO;
#endif

// `error` is the system's code, 0 where the system gave none. `kind` is what DescribeOutcome
// returns, and `text` what it leaves in the string passed to it.
struct OutcomeCase {
    const char* name;
    ExtractOutcome outcome;
    int error;
    MessageKind kind;
    const char* text;
};

class OutcomeMessage : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeMessage, IsFormattedFromTheTable)
{
    const OutcomeCase& c = GetParam();
    // Starts filled, so the rows that expect an empty text prove that DescribeOutcome clears the
    // string.
    CString text = "left over";
    EXPECT_EQ(DescribeOutcome(c.outcome, "song.kar", "song.txt", c.error, &text), c.kind);
    // ProgramText is applied to the expected side alone, since DescribeOutcome must already answer
    // in the form ProgramText gives.
    EXPECT_EQ(std::string(text), ProgramText(c.text));
}

// Open and read failures name the source, song.kar; write failures name the target, song.txt. An
// error code of 0 adds no reason, while a known one adds it in brackets after the file name:
// kDenied gives "song.txt (permesso negato)". A taken name reads like a write failure without a
// reason.
const OutcomeCase kOutcomeCases[] = {
    {"kept", kOutcomeKept, 0, kMessageNone, ""},
    {"too short", kOutcomeTooShort, 0, kMessageNone, ""},
    {"skipped", kOutcomeSkipped, 0, kMessageNone, ""},
    {"stopped", kOutcomeStopped, 0, kMessageNone, ""},
    {"not asked", kOutcomeNotAsked, 0, kMessageNone, ""},
    {"cannot open", kOutcomeCannotOpen, 0, kMessageError, "ERRORE: impossibile aprire il file song.kar"},
    {"cannot read", kOutcomeCannotRead, 0, kMessageError, "ERRORE: impossibile leggere il file song.kar"},
    {"cannot write", kOutcomeCannotWrite, 0, kMessageError, "ERRORE: impossibile scrivere il file song.txt"},
    // Why, where the system said.
    {"cannot write: denied", kOutcomeCannotWrite, kDenied, kMessageError,
     "ERRORE: impossibile scrivere il file song.txt (permesso negato)"},
    {"cannot write: disk full", kOutcomeCannotWrite, kDiskFull, kMessageError,
     "ERRORE: impossibile scrivere il file song.txt (spazio esaurito sul disco)"},
    {"name taken", kOutcomeNameTaken, 0, kMessageError, "ERRORE: impossibile scrivere il file song.txt"},
    // The timed forms' notice comes made, naming all the files a song does not get.
    {"no times", kOutcomeNoTimes, 0, kMessageNotice, "song.txt"},
    {"too big for times", kOutcomeTooBigForTimes, 0, kMessageNotice, "song.txt"},
};

INSTANTIATE_TEST_SUITE_P(RunTexts, OutcomeMessage, ::testing::ValuesIn(kOutcomeCases), CaseName());

TEST(RunTexts, OneNoticeNamesTheTimedFilesASongDoesNotGet)
{
    // The first two rows miss one file while the other was not asked for. The last two miss both,
    // once per cause, and expect a single sentence that joins .lrc and .ass.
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
        EXPECT_EQ(std::string(MissingTimedFiles(result, "song.kar")), ProgramText(row.text));
    }
}

// ExpectWholeTables is given a lookup with plain int ids, so this adapter casts the id to RunText
// for RunTextIn. The cast checks nothing.
const char* RunTextLookup(Language language, int id)
{
    return RunTextIn(language, static_cast<RunText>(id));
}

TEST(RunTexts, EveryTextInBothLanguagesAlike)
{
    ExpectWholeTables(RunTextLookup, kRunTexts, {"file", "system", "midi", "kar", "cdrom", "versaro"});
}

// A text of the run is made of the chosen language's pieces only.
TEST(RunTexts, TheNoticeInEnglishIsEnglishThroughout)
{
    ExtractResult result;
    result.outcomes[kFileLrc] = kOutcomeNoTimes;
    result.outcomes[kFileAss] = kOutcomeNoTimes;
    // The language is a setting, not an argument of the calls below, so the three texts must be
    // made between this call and the one that puts Italian back.
    SetRunLanguage(kLanguageEnglish);
    CString notice = MissingTimedFiles(result, "song.kar");
    CString error;
    DescribeOutcome(kOutcomeCannotOpen, "song.kar", "song.txt", 0, &error);
    CString denied;
    DescribeOutcome(kOutcomeCannotWrite, "song.kar", "song.txt", kDenied, &denied);
    // Italian is restored before the checks, because the other tests here expect Italian texts and
    // may run later in the same process.
    SetRunLanguage(kLanguageItalian);
    EXPECT_EQ(std::string(notice), "NOTICE: no readable track in the file song.kar, so no .lrc or .ass file");
    EXPECT_EQ(std::string(error), "ERROR: cannot open the file song.kar");
    EXPECT_EQ(std::string(denied), "ERROR: cannot write the file song.txt (permission denied)");
}

// Each kind of the system's errors has its words in the run's language; any
// other error keeps the system's own.
TEST(RunTexts, AReasonForEveryKindOfError)
{
    // Different codes may share a reason: on Windows 2 and 3 do, as do 39 and 112; elsewhere
    // EACCES and EPERM do, and ENOSPC and EDQUOT.
    const struct {
        int error;
        const char* reason;
    } rows[] = {
#if defined(_WIN32)
        {2, "file o cartella inesistente"}, {3, "file o cartella inesistente"}, {267, "non \xC3\xA8 una cartella"},
        {5, "permesso negato"}, {19, "file system di sola lettura"}, {39, "spazio esaurito sul disco"},
        {112, "spazio esaurito sul disco"}, {206, "nome troppo lungo"},
        {fs::kSongBehindLink, "rimanda al file di una canzone"},
#else
        {ENOENT, "file o cartella inesistente"}, {ENOTDIR, "non \xC3\xA8 una cartella"},
        {EISDIR, "\xC3\xA8 una cartella"}, {EACCES, "permesso negato"}, {EPERM, "permesso negato"},
        {EROFS, "file system di sola lettura"}, {ENOSPC, "spazio esaurito sul disco"},
        {EDQUOT, "spazio esaurito sul disco"}, {ENAMETOOLONG, "nome troppo lungo"},
        {fs::kSongBehindLink, "rimanda al file di una canzone"},
#endif
    };
    for (const auto& row : rows)
        EXPECT_EQ(std::string(ReasonOf(row.error)), ProgramText(row.reason)) << row.error;
    EXPECT_EQ(std::string(ReasonOf(kOther)), std::string(fs::SystemErrorText(kOther)));
    // Without this, the comparison above could pass on two empty strings.
    EXPECT_FALSE(fs::SystemErrorText(kOther).IsEmpty());
    // Code 0 must give the sentence back byte for byte, with no brackets added. ProgramText is
    // left out here, so the bytes of the accented letter must come through unchanged too.
    const char* plain = "Il percorso \"x\" non \xC3\xA8 valido!";
    EXPECT_EQ(std::string(WithReason(plain, 0)), plain) << "no reason where the system gave none";
}

}  // namespace
