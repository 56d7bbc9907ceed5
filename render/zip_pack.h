// A .zip of files stored as they are (zip_pack.cpp): how karaoke hosts take
// an MP3+G song as one file. Stored, not compressed: an MP3 and CD+G
// graphics gain little from deflate, and hosts read them at once.
#pragma once

#include <string>
#include <vector>

struct ZipEntry {
    std::string strName;   // UTF-8
    const std::string* pBytes;
};

// Appends the whole .zip of the entries, in their order, to `out`. Every
// entry bears the format's earliest time, so that one song gives the same
// bytes on every run.
void WriteStoredZip(const std::vector<ZipEntry>& entries, std::string& out);
