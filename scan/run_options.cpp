// Remembering the run's options, and the forms a run with them writes.
#include "scan/run_options.h"

#include "extract/stamp_offset.h"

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
    long nMs = 0;
    if (store.ReadText(kOptionOffset, &text) && ParseOffset(text, &nMs))
        pOptions->strOffset = text;
}

BOOL SaveRunOptions(CSettingsStore& store, const RunOptions& options)
{
    BOOL bSaved = store.WriteNumber(kOptionUtf8, options.bUtf8 ? 1 : 0);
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
    // Loaded options hold a known code; "auto" is always one.
    if (!forms.SetFromCode(options.strCode))
        forms.SetFromCode(kAutoCode);
    // As on the command line: a code of several bytes a character alone asks
    // for the song to be read in it, whole characters at a time.
    return forms.m_bUtf8 || forms.m_bLrc || forms.IsMultiByteCode();
}
