// The songs of one folder that wrote a file in this run, by their text's
// name: the first of two songs that give one text name (song.mid, song.kar)
// keeps it, and the other writes nothing.
#pragma once

#include <map>
#include <string>

#include "base/cstring.h"

class CWrittenSongs {
public:
    // The folder the songs noted from now on are in; those of another are forgotten.
    void EnterFolder(const CString& folder);
    const CString& Folder() const { return m_strFolder; }
    // The song `song` wrote files, its text named `text`.
    void Note(const CString& text, const CString& song);
    // The song of the folder, other than `name`, that wrote files under the
    // text name `textName`; null when none did.
    const CString* EarlierSongOf(const char* name, const CString& textName) const;

private:
    struct WrittenSong {
        CString strText;
        CString strSong;
    };
    // By the text's name with its ASCII letters small: the names that a file
    // system blind to their case takes for one are among those that give the same.
    std::multimap<std::string, WrittenSong> m_songs;
    CString m_strFolder;
};
