// Byte builders for scanner fixtures: MIDI meta events and raw byte strings.
#pragma once

#include <string>

namespace midi {

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// Delta 0, FF, the event type, a one-byte length and the text.
inline std::string Event(int type, const std::string& text)
{
    return Bytes({0x00, 0xFF, type, static_cast<int>(text.size())}) + text;
}

inline std::string Lyric(const std::string& text) { return Event(0x05, text); }
inline std::string Text(const std::string& text) { return Event(0x01, text); }

// The end-of-track event followed directly by the next track's tag.
inline std::string TrackEnd() { return Bytes({0x00, 0xFF, 0x2F, 0x00}) + "MTrk" + Bytes({0, 0, 0, 9}); }

inline std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

}  // namespace midi
