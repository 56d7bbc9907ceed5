// Simple case folding of names (see case_fold.h).
#include "song/case_fold.h"

#include <algorithm>
#include <iterator>

#include "midi/utf8.h"
#include "song/case_fold_table.h"

// Folds the case of text one code point at a time, by binary search in a table of runs that must
// be sorted by nFirst. FoldCase decodes each character, folds it here and encodes the result
// again.
uint32_t FoldCodePoint(uint32_t c)
{
    // The last run that begins at c or before.
    const CaseFoldRun* run = std::upper_bound(std::begin(kCaseFoldRuns), std::end(kCaseFoldRuns), c,
                                              [](uint32_t cp, const CaseFoldRun& r) { return cp < r.nFirst; });
    if (run == std::begin(kCaseFoldRuns))
        return c;
    --run;
    // Only every nStep-th code point of a run folds: with nFirst 0x100 and nStep 2, 0x102 does and
    // 0x101 comes back unchanged.
    if (c > run->nLast || (c - run->nFirst) % run->nStep != 0)
        return c;
    return static_cast<uint32_t>(static_cast<int64_t>(c) + run->nDelta);
}

namespace {

// U+00E9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string FoldCase(const std::string& text)
{
    std::string folded;
    // Only a first guess, since a folded character may take more or fewer bytes than its original.
    folded.reserve(text.size());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8CharLength(p + i, text.size() - i);
        if (n == 0) {
            // Moves on a single byte, so decoding can pick up again at the very next one.
            folded += text[i++];
            continue;
        }
        AppendUtf8(folded, FoldCodePoint(Utf8CodePoint(p + i, n)));
        i += n;
    }
    return folded;
}
