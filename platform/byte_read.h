// The single-byte stream read of the scanner, without the per-call stream lock.
#pragma once

#include <cstdio>

// One thread owns each stream, so the lock of getc buys nothing. EOF comes
// back exactly when the stream's end-of-file or error indicator gets set.
inline int ReadByte(FILE* stream)
{
#if defined(_WIN32)
    return _fgetc_nolock(stream);
#else
    return getc_unlocked(stream);
#endif
}
