// Room at the end of a string for bytes written through a pointer. The timed
// forms write a stamp or a tag for every syllable of a song, and appending
// each piece to the string on its own cost more than making them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

class CTextRoom {
public:
    explicit CTextRoom(std::string& out) : m_out(out), m_nUsed(out.size()) {}
    CTextRoom(const CTextRoom&) = delete;
    CTextRoom& operator=(const CTextRoom&) = delete;
    // The string ends where the writing stopped.
    ~CTextRoom() { m_out.resize(m_nUsed); }

    // Where the next bytes go, with room for at least `n` of them.
    char* Take(size_t n)
    {
        if (m_out.size() - m_nUsed < n)
            m_out.resize(std::max(m_nUsed + n, m_out.size() * 2));
        return &m_out[m_nUsed];
    }
    // The bytes written after Take end at `end`.
    void Put(const char* end) { m_nUsed = static_cast<size_t>(end - m_out.data()); }

private:
    std::string& m_out;
    size_t m_nUsed;
};
