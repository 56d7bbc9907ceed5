// The tables of the run's messages and captions, English and Italian, written in UTF-8.
#include "texts/run_texts.h"

#include "platform/fs.h"

namespace {

// Holds the run's texts and builds its messages from them. A message starts as an id, is looked up
// in the row of the chosen language, converted by ProgramText and filled in by FormatRunText; the
// functions further down choose the id and arguments for an outcome. Entries stand in the order of
// RunText, and both rows must take the same placeholders in the same order. A text too few still
// compiles and leaves a null pointer at the row's end, so a new id needs its text at the same
// place in both rows.
const char* const kTexts[kLanguages][kRunTexts] = {
    {
        "ERROR: cannot open the file %s",
        "ERROR: cannot read the file %s",
        "ERROR: cannot write the file %s",
        "NOTICE: no readable track in the file %s, so no %s file",
        "NOTICE: the file %s is too big to be timed, so no %s file",
        "%s or %s",
        "ERROR: Invalid subfolder \"%s\"!",
        "No midi or kar files found!",
        "Cannot create text files on a CDROM!",
        "The path \"%s\" is not valid!",
        "Overwrite the file %s?",
        "ERROR: cannot write the list of extracted lyrics",
        "NOTICE: %s holds the words of %s, not those of %s",
        "%s (%s)",
        "no such file or folder",
        "not a folder",
        "it is a folder",
        "permission denied",
        "read-only file system",
        "no space left on the disk",
        "name too long",
        "it leads to a song file",
        "Error",
        "Notice",
        "Versaro",
        "Help",
        "Singer %d",
    },
    {
        "ERRORE: impossibile aprire il file %s",
        "ERRORE: impossibile leggere il file %s",
        "ERRORE: impossibile scrivere il file %s",
        "AVVISO: nessuna traccia leggibile nel file %s, nessun file %s",
        "AVVISO: file %s troppo grande per i tempi, nessun file %s",
        "%s né %s",
        "ERRORE: Sottocartella \"%s\" non valida!",
        "Nessun file midi o kar trovato!",
        "Impossibile creare i file di testo nel CDROM!",
        "Il percorso \"%s\" non è valido!",
        "Sovrascrive il file %s?",
        "ERRORE: impossibile scrivere l'elenco dei testi estratti",
        "AVVISO: %s contiene le parole di %s, non quelle di %s",
        "%s (%s)",
        "file o cartella inesistente",
        "non \xC3\xA8 una cartella",
        "\xC3\xA8 una cartella",
        "permesso negato",
        "file system di sola lettura",
        "spazio esaurito sul disco",
        "nome troppo lungo",
        "rimanda al file di una canzone",
        "Errore",
        "Avviso",
        "Versaro",
        "Aiuto",
        "Cantante %d",
    },
};

// Chosen once, as the program starts.
Language g_language = kLanguageEnglish;

}  // namespace

// A plain variable without a lock, so it has to be set before other threads read texts.
void SetRunLanguage(Language language)
{
    g_language = language;
}

Language RunLanguage()
{
    return g_language;
}

const char* RunTextIn(Language language, RunText id)
{
    return TableTextIn(kTexts, language, id);
}

const char* RunTextOf(RunText id)
{
    return TableTextOf(kTexts, id);
}

// The argument goes through a variable argument list, where the compiler cannot match it to the
// text: the id's text must hold exactly one %s.
CString FormatRunText(RunText id, const char* arg)
{
    CString text;
    text.Format(RunTextOf(id), arg);
    return text;
}

CString FormatRunText(RunText id, const char* arg, const char* arg2)
{
    CString text;
    text.Format(RunTextOf(id), arg, arg2);
    return text;
}

CString FormatRunText(RunText id, const char* arg, const char* arg2, const char* arg3)
{
    CString text;
    text.Format(RunTextOf(id), arg, arg2, arg3);
    return text;
}

// The kind of the error is used directly as the index into the table of reasons.
CString ReasonOf(int nError)
{
    // By fs::ErrorKind; the system's own words for any other.
    static const RunText kReasons[] = {kRunTexts,     kReasonNotFound, kReasonNotFolder, kReasonIsFolder,
                                       kReasonDenied, kReasonReadOnly, kReasonDiskFull,  kReasonNameTooLong,
                                       kReasonSongBehindLink};
    // Catches a kind added at the end without a reason, but not two reasons swapped: their order
    // must follow fs::ErrorKind by hand.
    static_assert(sizeof kReasons / sizeof kReasons[0] == fs::kErrorSongBehindLink + 1, "a reason for each kind");
    RunText reason = kReasons[fs::KindOfError(nError)];
    // kRunTexts is the count of texts and names none, so it can mark kind 0, for which the
    // system's words are used.
    return reason == kRunTexts ? fs::SystemErrorText(nError) : CString(RunTextOf(reason));
}

// A refused write of a.txt becomes "ERROR: cannot write the file a.txt (permission denied)".
CString WithReason(const CString& message, int nError)
{
    return nError == 0 ? message : FormatRunText(kTextBecause, message, ReasonOf(nError));
}

// Expects at least one timed form to be missing; with none, the notice would name no files.
CString MissingTimedFiles(const ExtractResult& result, const char* song)
{
    CString files;
    BOOL bTooBig = FALSE;
    // Starts after kFileText, as the plain text needs no times.
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        if (result.outcomes[i] != kOutcomeNoTimes && result.outcomes[i] != kOutcomeTooBigForTimes)
            continue;
        // One form too big is enough to choose that notice for all the files named.
        bTooBig = bTooBig || result.outcomes[i] == kOutcomeTooBigForTimes;
        // Each further extension is joined to the list so far, so three read as "x or y or z" with
        // the two-part text alone.
        files = files.IsEmpty() ? CString(kSongFileExtensions[i]) : FormatRunText(kTextBoth, files, kSongFileExtensions[i]);
    }
    return FormatRunText(bTooBig ? kTextTooBigForTimes : kTextNoTimes, song, files);
}

CString EarlierSongNotice(const ExtractResult& result)
{
    // The order follows the text's placeholders: the text file, the earlier song whose words it
    // holds, then this song.
    return FormatRunText(kTextNameOfEarlier, result.names[kFileText], result.strEarlier, result.strFile);
}

// The errors of reading name the input file and leave nError out; only a failed write names the
// output and adds the reason.
MessageKind DescribeOutcome(ExtractOutcome outcome, const char* file, const char* output, int nError, CString* pText)
{
    switch (outcome) {
    case kOutcomeCannotOpen:
        *pText = FormatRunText(kTextCannotOpen, file);
        return kMessageError;
    case kOutcomeCannotRead:
        *pText = FormatRunText(kTextCannotRead, file);
        return kMessageError;
    // A name taken meanwhile is told as any other refusal to write.
    case kOutcomeCannotWrite:
    case kOutcomeNameTaken:
        *pText = WithReason(FormatRunText(kTextCannotWrite, output), nError);
        return kMessageError;
    // Notices made whole already: one for all the timed files of a song
    // (MissingTimedFiles), and one for a song whose text name is taken.
    case kOutcomeNoTimes:
    case kOutcomeTooBigForTimes:
    case kOutcomeNameOfEarlier:
        *pText = output;
        // Taken over without formatting, so a percent sign in a file's name does no harm here.
        return kMessageNotice;
    default:
        // Cleared so that a string reused from one outcome to the next does not keep the previous
        // message.
        pText->Empty();
        return kMessageNone;
    }
}
