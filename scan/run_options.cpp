// Remembering the run's options, and the forms a run with them writes.
#include "scan/run_options.h"

#include "extract/time_offset.h"

// Carries a run's options between the settings store and the forms a run writes. Loading replaces
// an option only when its stored value passes a check, so whatever the caller put in the structure
// beforehand stands as the default. Saving writes the same five names back, and set-up turns the
// options into the fields of the forms.
const char kOptionsKey[] = "Software\\Versaro\\Opzioni";
const char kOptionUtf8[] = "TestoUTF8";
const char kOptionCode[] = "Codice";
const char kOptionTimed[] = "TestiSincronizzati";
const char kOptionSubtitles[] = "SottotitoliKaraoke";
const char kOptionOffset[] = "Anticipo";

namespace {

// A number from 0 to nMax, or nothing.
BOOL ReadChoice(const CSettingsStore& store, const char* name, unsigned long nMax, unsigned long* pValue)
{
    // A number above nMax counts as absent: with nMax 1, a stored 2 gives FALSE and *pValue stays
    // untouched.
    unsigned long value = 0;
    if (!store.ReadNumber(name, &value) || value > nMax)
        return FALSE;
    *pValue = value;
    return TRUE;
}

BOOL IsKnownCode(const char* code)
{
    CSongDecoder decoder;
    return decoder.SetFromCode(code);
}

}  // namespace

void LoadRunOptions(const CSettingsStore& store, RunOptions* pOptions)
{
    unsigned long value = 0;
    if (ReadChoice(store, kOptionUtf8, 1, &value))
        pOptions->bUtf8 = value != 0;
    if (ReadChoice(store, kOptionTimed, kTimedWords, &value))
        pOptions->timedLyrics = static_cast<TimedLyricsChoice>(value);
    if (ReadChoice(store, kOptionSubtitles, 1, &value))
        pOptions->bKaraokeSubtitles = value != 0;

    CString text;
    if (store.ReadText(kOptionCode, &text) && IsKnownCode(text))
        pOptions->strCode = text;
    // The parse here is only a check: nUs is dropped, the text is kept as typed, and SetUpForms
    // parses it again.
    int64_t nUs = 0;
    if (store.ReadText(kOptionOffset, &text) && ParseOffset(text, &nUs))
        pOptions->strOffset = text;
}

BOOL SaveRunOptions(CSettingsStore& store, const RunOptions& options)
{
    BOOL bSaved = store.WriteNumber(kOptionUtf8, options.bUtf8 ? 1 : 0);
    // The write stands left of && so that it is tried even after an earlier one failed; bSaved
    // ends TRUE only if all five succeeded.
    bSaved = store.WriteText(kOptionCode, options.strCode) && bSaved;
    bSaved = store.WriteNumber(kOptionTimed, static_cast<unsigned long>(options.timedLyrics)) && bSaved;
    bSaved = store.WriteNumber(kOptionSubtitles, options.bKaraokeSubtitles ? 1 : 0) && bSaved;
    bSaved = store.WriteText(kOptionOffset, options.strOffset) && bSaved;
    return bSaved;
}

BOOL SetUpForms(const RunOptions& options, CSongForms& forms)
{
    forms.m_bUtf8 = options.bUtf8;
    forms.m_bLrc = options.timedLyrics != kTimedNone;
    // With kTimedNone this gives kLrcLines, but m_bLrc is then already false.
    forms.m_lrcForm = options.timedLyrics == kTimedWords ? kLrcWords : kLrcLines;
    forms.m_bAss = options.bKaraokeSubtitles;
    // Loaded options hold a known code and a good offset; "auto" and none always are.
    if (!forms.SetFromCode(options.strCode))
        forms.SetFromCode(kAutoCode);
    if (!ParseOffset(options.strOffset, &forms.m_nOffset))
        forms.m_nOffset = 0;
    return forms.IsNeeded();
}
