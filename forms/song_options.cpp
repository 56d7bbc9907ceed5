// The options every song of a run is read with.
#include "forms/song_options.h"

BOOL SongOptions::SetFromCode(const char* code)
{
    // Known when a decoder opens for it.
    CSongDecoder decoder;
    if (!decoder.SetFromCode(code))
        return FALSE;
    m_strCode = code;
    m_pCode = CharCodeNamed(code);
    m_bFromUtf8 = IsUtf8Name(code);
    return TRUE;
}

BOOL SongOptions::Wants(SongFile file) const
{
    switch (file) {
    case kFileText:
        return TRUE;
    case kFileLrc:
        return bLrc;
    case kFileAss:
        return bAss;
    case kFileJson:
        return bJson;
    default:
        return FALSE;
    }
}
