// Builders for Standard MIDI File fixtures: header, tracks of events, and the
// file offsets of the lyric texts they hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace smf {

inline std::string Be(uint32_t value, int nBytes)
{
    std::string s;
    for (int shift = (nBytes - 1) * 8; shift >= 0; shift -= 8)
        s += static_cast<char>((value >> shift) & 0xFF);
    return s;
}

inline std::string Vlq(uint32_t value)
{
    std::string s(1, static_cast<char>(value & 0x7F));
    while (value >>= 7)
        s.insert(s.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    return s;
}

// division: ticks per quarter note, or Smpte(fps, ticks per frame).
inline std::string Header(int format, int nTracks, uint32_t division)
{
    return "MThd" + Be(6, 4) + Be(static_cast<uint32_t>(format), 2) + Be(static_cast<uint32_t>(nTracks), 2)
           + Be(division, 2);
}

inline uint32_t Smpte(int framesPerSecond, int ticksPerFrame)
{
    return ((256u - static_cast<uint32_t>(framesPerSecond)) << 8) | static_cast<uint32_t>(ticksPerFrame);
}

// One track body. Each lyric or text event marks the offset of its text's first byte.
class Track {
public:
    Track& Meta(uint32_t delta, int type, const std::string& data, bool bMark = false)
    {
        m_body += Vlq(delta) + static_cast<char>(0xFF) + static_cast<char>(type) + Vlq(static_cast<uint32_t>(data.size()));
        if (bMark)
            m_marks.push_back(m_body.size());
        m_body += data;
        return *this;
    }
    Track& Lyric(uint32_t delta, const std::string& text) { return Meta(delta, 0x05, text, true); }
    Track& Text(uint32_t delta, const std::string& text) { return Meta(delta, 0x01, text, true); }
    Track& Tempo(uint32_t delta, uint32_t usPerQuarter) { return Meta(delta, 0x51, Be(usPerQuarter, 3)); }
    Track& End(uint32_t delta = 0) { return Meta(delta, 0x2F, ""); }
    // A delta followed by whatever bytes: channel events, running status, sysex.
    Track& Event(uint32_t delta, const std::string& bytes)
    {
        m_body += Vlq(delta) + bytes;
        return *this;
    }
    // The offset of the next byte, for a mark inside any kind of event.
    Track& Mark()
    {
        m_marks.push_back(m_body.size());
        return *this;
    }

    const std::string& Body() const { return m_body; }
    const std::vector<size_t>& Marks() const { return m_marks; }

private:
    std::string m_body;
    std::vector<size_t> m_marks;
};

// A whole file, with the marks of its tracks as file offsets.
class File {
public:
    explicit File(const std::string& header) : m_bytes(header) {}
    // declaredLen: the chunk length written, when it is to be wrong.
    File& Add(const Track& track, int64_t declaredLen = -1)
    {
        uint32_t len = declaredLen < 0 ? static_cast<uint32_t>(track.Body().size()) : static_cast<uint32_t>(declaredLen);
        m_bytes += "MTrk" + Be(len, 4);
        for (size_t mark : track.Marks())
            m_marks.push_back(m_bytes.size() + mark);
        m_bytes += track.Body();
        return *this;
    }
    File& Append(const std::string& bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    File& Truncate(size_t size)
    {
        m_bytes.resize(size);
        return *this;
    }

    const std::string& Bytes() const { return m_bytes; }
    const std::vector<uint64_t>& Marks() const { return m_marks; }

private:
    std::string m_bytes;
    std::vector<uint64_t> m_marks;
};

}  // namespace smf
