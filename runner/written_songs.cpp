// The songs of a folder that wrote files (written_songs.h).
#include "runner/written_songs.h"

#include <cstring>

#include "platform/fs.h"

namespace {

std::string SmallAscii(const char* name)
{
    std::string small = name;
    for (char& c : small) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return small;
}

// Whether `folder` holds one file under two names that differ but in the
// case of their ASCII letters, the first of them on disk: the second leads
// to a file, and the folder lists one entry alone under either. The files'
// ids cannot tell: through FUSE each name may get a node of its own.
bool OneFileUnderBoth(const CString& folder, const char* written, const char* other)
{
    if (!fs::Exists(fs::JoinPath(folder, other)))
        return false;
    const std::string key = SmallAscii(written);
    fs::FindData entry;
    fs::FindHandle search = fs::FindFirst(fs::JoinPath(folder, "*"), &entry);
    if (search == fs::kNoSearch)
        return false;
    int nEntries = 0;
    do {
        nEntries += SmallAscii(entry.cFileName) == key ? 1 : 0;
    } while (fs::FindNext(search, &entry));
    fs::FindClose(search);
    return nEntries == 1;
}

}  // namespace

void CWrittenSongs::EnterFolder(const CString& folder)
{
    if (folder == m_strFolder)
        return;
    m_songs.clear();
    m_strFolder = folder;
}

void CWrittenSongs::Note(const CString& text, const CString& song)
{
    m_songs.insert({SmallAscii(text), {text, song}});
}

const CString* CWrittenSongs::EarlierSongOf(const char* name, const CString& textName) const
{
    const auto range = m_songs.equal_range(SmallAscii(textName));
    for (auto it = range.first; it != range.second; ++it) {
        const WrittenSong& song = it->second;
        // A song examined again is no other song.
        if (std::strcmp(song.strSong, name) == 0)
            continue;
        if (song.strText == textName)
            return &song.strSong;
        // Names that differ but for their case are one file where the file
        // system is blind to case, and two elsewhere.
        if (OneFileUnderBoth(m_strFolder, song.strText, textName))
            return &song.strSong;
    }
    return nullptr;
}
