// Song fixtures: file contents that give a kept text, or too little text.
#pragma once

#include <string>

#include "tests/midi_bytes.h"

namespace songs {

// Six lines of 19 letters ended by CR: 114 characters that count.
inline std::string Kept(char letter = 'a')
{
    std::string s = "MThd";
    for (int i = 0; i < 6; i++)
        s += midi::Lyric(midi::Repeat(letter, 19) + "\r");
    return s;
}

inline std::string KeptText(char letter = 'a')
{
    std::string s;
    for (int i = 0; i < 6; i++)
        s += midi::Repeat(letter, 19) + "\r\n";
    return s;
}

inline std::string Short() { return "MThd" + midi::Lyric("troppo poco\r"); }

}  // namespace songs
