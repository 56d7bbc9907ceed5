// Work a run asks of a song beyond its text files, made on the executor as
// every song is: a song folder with its backing track, and whatever output
// comes next. It holds everything it needs, and what came of it, for the
// run's thread to read once its result is taken.
#pragma once

#include "midi/lyric_scanner.h"

class CSongWork {
public:
    virtual ~CSongWork() = default;
    // Makes the work on whatever thread the executor runs it; `stop` is
    // asked where the work may be given up.
    virtual void Run(CStopCheck& stop) = 0;
};
