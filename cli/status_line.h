// The line at the foot of a terminal that a run redraws in place, on standard
// error, as it goes: the plain run's count and the UltraStar run's songs.
// Where standard error is no terminal there is none.
#pragma once

#include <cstddef>

#include "base/types.h"

class CStatusLine {
public:
    CStatusLine();
    // Whether standard error is a terminal, where the line is drawn.
    BOOL IsShown() const { return m_bTerminal; }
    // Draws `line` over the one before.
    void Show(const char* line);
    // Wipes the line, so that a message or a question can be written there.
    void Clear();

private:
    const BOOL m_bTerminal;
    size_t m_nLen = 0;   // characters of the line now on the terminal
};
