// A .zip of stored files (zip_pack.h), as PKWARE's APPNOTE describes it: a
// local header before each file, then the central directory and its end.
#include "render/zip_pack.h"

#include <cstdint>

namespace {

uint32_t Crc32(const std::string& bytes)
{
    static const struct Table {
        uint32_t v[256];
        Table()
        {
            for (uint32_t i = 0; i < 256; i++) {
                uint32_t c = i;
                for (int k = 0; k < 8; k++)
                    c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                v[i] = c;
            }
        }
    } table;
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        crc = table.v[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void Put16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// 1980-01-01 00:00 in MS-DOS form.
const uint32_t kDosDate = (0 << 9) | (1 << 5) | 1;
const uint32_t kDosTime = 0;
// Bit 11: the names are UTF-8.
const uint32_t kUtf8Names = 1 << 11;

// What the local header and the central directory's entry share.
void PutCommon(std::string& out, const ZipEntry& entry, uint32_t crc)
{
    Put16(out, 20);   // version needed: 2.0
    Put16(out, kUtf8Names);
    Put16(out, 0);    // stored
    Put16(out, kDosTime);
    Put16(out, kDosDate);
    Put32(out, crc);
    Put32(out, static_cast<uint32_t>(entry.pBytes->size()));
    Put32(out, static_cast<uint32_t>(entry.pBytes->size()));
    Put16(out, static_cast<uint32_t>(entry.strName.size()));
    Put16(out, 0);    // no extra field
}

}  // namespace

void WriteStoredZip(const std::vector<ZipEntry>& entries, std::string& out)
{
    const size_t start = out.size();
    std::vector<uint32_t> offsets, crcs;
    for (const ZipEntry& entry : entries) {
        offsets.push_back(static_cast<uint32_t>(out.size() - start));
        crcs.push_back(Crc32(*entry.pBytes));
        Put32(out, 0x04034B50);
        PutCommon(out, entry, crcs.back());
        out += entry.strName;
        out += *entry.pBytes;
    }
    const uint32_t directory = static_cast<uint32_t>(out.size() - start);
    for (size_t i = 0; i < entries.size(); i++) {
        Put32(out, 0x02014B50);
        Put16(out, (3 << 8) | 20);   // made by: Unix, 2.0
        PutCommon(out, entries[i], crcs[i]);
        Put16(out, 0);   // no comment
        Put16(out, 0);   // disk 0
        Put16(out, 0);   // internal attributes
        Put32(out, 0100644u << 16);   // a plain file, rw-r--r--
        Put32(out, offsets[i]);
        out += entries[i].strName;
    }
    const uint32_t size = static_cast<uint32_t>(out.size() - start) - directory;
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put32(out, size);
    Put32(out, directory);
    Put16(out, 0);   // no comment
}
