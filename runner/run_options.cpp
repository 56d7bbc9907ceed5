// Remembering the run's options, and what a run with them asks of every song.
#include "runner/run_options.h"

#include "song/time_offset.h"

const char kOptionsKey[] = "Software\\Versaro\\Opzioni";
const char kOptionUtf8[] = "TestoUTF8";
const char kOptionCode[] = "Codice";
const char kOptionTimed[] = "TestiSincronizzati";
const char kOptionSubtitles[] = "SottotitoliKaraoke";
// Named when the dialog's field was called an advance, though a positive
// value has always moved the words later, as --offset does: the field is now
// the delay it always was, and a remembered value keeps its stamps.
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
    int64_t nUs = 0;
    if (store.ReadText(kOptionOffset, &text) && ParseOffset(text, &nUs))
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

SongOptions SongOptionsOf(const RunOptions& options)
{
    SongOptions song;
    song.bUtf8 = options.bUtf8;
    song.bLrc = options.timedLyrics != kTimedNone;
    song.lrcForm = options.timedLyrics == kTimedWords ? kLrcWords : kLrcLines;
    song.bAss = options.bKaraokeSubtitles;
    // Loaded options hold a known code and a good offset; "auto" and none
    // always are, and an unknown code leaves "auto".
    song.SetFromCode(options.strCode);
    if (!ParseOffset(options.strOffset, &song.nOffset))
        song.nOffset = 0;
    return song;
}
