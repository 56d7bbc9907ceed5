// The table of the run's messages and captions, written in UTF-8.
#include "scan/run_texts.h"

#include "platform/text_code.h"

namespace {

// Turns message ids and extraction outcomes into the text shown to the user. The id is the index
// into this table, so its entries must stand in the order of RunText; texts with %s are format
// strings that take one name. An outcome passes through DescribeOutcome to FormatRunText, and from
// there through RunTextOf to its entry.
const char* const kRunTexts[] = {
    "ERRORE: impossibile aprire il file %s",
    "ERRORE: impossibile leggere il file %s",
    "ERRORE: impossibile scrivere il file %s",
    "AVVISO: nessuna traccia leggibile nel file %s, nessun file .lrc",
    "AVVISO: file %s troppo grande per i tempi, nessun file .lrc",
    "ERRORE: Sottocartella \"%s\" non valida!",
    "Nessun file midi o kar trovato!",
    "Impossibile creare i file di testo nel CDROM!",
    "Il percorso \"%s\" non è valido!",
    "Sovrascrive il file %s?",
    "ERRORE: impossibile scrivere l'elenco dei testi estratti",
    "Errore",
    "Avviso",
    "Versaro",
    "Aiuto",
};
// Checks the count alone, 15 texts for a kCaptionHelp of 14; two entries swapped would still
// compile.
static_assert(sizeof kRunTexts / sizeof kRunTexts[0] == kCaptionHelp + 1, "one text for each RunText");

}  // namespace

const char* RunTextOf(RunText id)
{
    return ProgramText(kRunTexts[id]);
}

CString FormatRunText(RunText id, const char* arg)
{
    CString text;
    text.Format(RunTextOf(id), arg);
    return text;
}

// Read failures and notices name the song, `file`; refusals to write name `output`. The kind
// returned tells the caller whether *pText holds an error, a notice or nothing.
MessageKind DescribeOutcome(ExtractOutcome outcome, const char* file, const char* output, CString* pText)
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
        *pText = FormatRunText(kTextCannotWrite, output);
        return kMessageError;
    case kOutcomeNoTimes:
        *pText = FormatRunText(kTextNoTimes, file);
        return kMessageNotice;
    case kOutcomeTooBigForTimes:
        *pText = FormatRunText(kTextTooBigForTimes, file);
        return kMessageNotice;
    // Any other outcome clears *pText, so no message from an earlier call lingers.
    default:
        pText->Empty();
        return kMessageNone;
    }
}
