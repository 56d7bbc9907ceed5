// A song's title and artist from its title lines and its file's name (see song_names.h).
#include "extract/song_names.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "extract/utf8.h"

namespace {

// "by X" names the artist after a title, but begins titles too: "By the Way".
enum NameLabel { kNoLabel, kTitleLabel, kArtistLabel, kByLabel };

struct NamePart {
    std::string strText;   // without its label
    std::string strPart;   // with it
    NameLabel label;
};

// The most bytes of a line, or of a file's name, that names are read from:
// far more than any name, and few enough that no reading takes long.
const size_t kMaxNameBytes = 256;

// What a file's name says: an artist and a title, or only a title.
struct FileNames {
    std::string strArtist;   // empty when the name gives no pair
    std::string strTitle;
};

// Words that, before a "by", a "using" or a colon, credit a file's makers:
// "kar by", "Lyrics added by", "converted using GNMIDI", "Words & music: ...".
// In byte order, for a binary search.
constexpr std::string_view kCreditWords[] = {
    "added", "arr", "arranged", "arrangement", "brought", "composed", "converted", "created", "easykar", "edited",
    "entered", "file", "gnmidi", "kar", "karakan", "karaoke", "karaoked", "karaok\xC3\xA9", "karmaker", "lyric",
    "lyrics", "made", "mid", "midi", "music", "notes", "prepared", "produced", "programmed", "recorded", "remix",
    "remixed", "seq", "sequence", "sequenced", "sequencer", "sequencing", "synced", "synchronised", "synchronized",
    "text", "timed", "track", "transcribed", "typed", "version", "winkaraoke", "words", "written",
};

// Words that say what a file holds, not what the song is called: alone in
// brackets ("(Karaoke)", "(lyrics)", "(Karaoke Version)"), or ending a file's
// name ("Song Kar").
const char* const kNoteWords[] = {"kar", "karaoke", "midi", "mid", "lyrics", "lyric", "version"};
const char* const kNameEndWords[] = {"kar", "karaoke", "midi"};

// Labels before a colon, in the languages karaoke files are written in.
const char* const kTitleLabels[] = {"title", "song title", "song", "titolo", "titel", "titre", "titulo",
                                    "t\xC3\xADtulo"};
const char* const kArtistLabels[] = {"artist", "artista", "artiste", "interprete", "int\xC3\xA9rprete", "interpret",
                                     "performer", "singer", "cantante", "band"};
// Labels that need no colon.
const char* const kArtistPhrases[] = {"performed by ", "sung by "};

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// A byte of a word: an ASCII letter or digit, or a byte of a character
// beyond ASCII.
bool IsWordByte(unsigned char c)
{
    return IsAsciiLetter(c) || IsDigit(c) || c >= 0x80;
}

// Whether `c` is one of the characters of `set` (never the NUL that ends it).
bool IsAnyOf(char c, const char* set)
{
    return c != '\0' && std::strchr(set, c) != nullptr;
}

std::string Lower(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool HasLetter(std::string_view text)
{
    for (unsigned char c : text)
        if (IsAsciiLetter(c) || c >= 0x80)
            return true;
    return false;
}

bool HasLowerCase(std::string_view text)
{
    for (unsigned char c : text)
        if (c >= 'a' && c <= 'z')
            return true;
    return false;
}

size_t CountLetters(const std::string& text)
{
    size_t n = 0;
    for (unsigned char c : text)
        n += IsAsciiLetter(c) || (c >= 0xC0) ? 1 : 0;
    return n;
}

// The text without spaces at its ends, its runs of spaces made one.
std::string Squeeze(const std::string& text)
{
    if (text.find("  ") == std::string::npos && (text.empty() || (text.front() != ' ' && text.back() != ' ')))
        return text;
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The text's first kMaxNameBytes bytes, cut between UTF-8 characters.
std::string Head(const std::string& text)
{
    if (text.size() <= kMaxNameBytes)
        return text;
    size_t n = kMaxNameBytes;
    while (n > 0 && IsUtf8Continuation(static_cast<unsigned char>(text[n])))
        n--;
    return text.substr(0, n);
}

// A text without the frames and trailing marks that karaoke files put around
// names (">>> ... <<<", "*** ... ***", a trailing dash or comma), and without
// quotes that enclose it whole.
std::string Unframe(const std::string& text)
{
    static const char kLead[] = " <>*=~#|-.,;:";
    static const char kTrail[] = " <>*=~#|-,;:";
    size_t begin = 0;
    size_t end = text.size();
    for (;;) {
        while (begin < end && IsAnyOf(text[begin], kLead))
            begin++;
        while (end > begin && IsAnyOf(text[end - 1], kTrail))
            end--;
        if (end - begin >= 2 && text[begin] == '"' && text[end - 1] == '"'
            && text.find('"', begin + 1) == end - 1) {
            begin++;
            end--;
            continue;
        }
        return text.substr(begin, end - begin);
    }
}

// Calls f(word, end) for each word of a lower-cased text in turn, `end`
// where the word stops in it; apostrophes stay inside words ("don't").
template <typename F>
void ForEachWord(const std::string& lower, F f)
{
    size_t start = 0;
    for (size_t i = 0; i <= lower.size(); i++) {
        const unsigned char c = i < lower.size() ? static_cast<unsigned char>(lower[i]) : ' ';
        if (IsWordByte(c) || (c == '\'' && i > start))
            continue;
        if (i > start)
            f(std::string_view(lower).substr(start, i - start), i);
        start = i + 1;
    }
}

constexpr bool IsInByteOrder(const std::string_view* words, size_t n)
{
    for (size_t i = 1; i < n; i++)
        if (!(words[i - 1] < words[i]))
            return false;
    return true;
}
static_assert(IsInByteOrder(kCreditWords, sizeof kCreditWords / sizeof *kCreditWords), "kCreditWords in byte order");

template <size_t N>
bool IsOneOf(std::string_view word, const char* const (&list)[N])
{
    for (const char* w : list)
        if (word == w)
            return true;
    return false;
}

bool IsCreditWord(std::string_view word)
{
    return std::binary_search(std::begin(kCreditWords), std::end(kCreditWords), word);
}

// A year a song or a file can be dated with.
bool IsYear(std::string_view word)
{
    return word.size() == 4 && IsDigit(word[0]) && IsDigit(word[1]) && IsDigit(word[2]) && IsDigit(word[3])
           && ((word[0] == '1' && word[1] >= '6') || (word[0] == '2' && word[1] == '0'));
}

// An e-mail address ("name@host.com") or a web address anywhere in the text.
bool HasAddress(const std::string& lower)
{
    if (lower.find_first_of(".:@") == std::string::npos)
        return false;
    if (lower.find("://") != std::string::npos || lower.find("www.") != std::string::npos)
        return true;
    for (size_t at = lower.find('@'); at != std::string::npos; at = lower.find('@', at + 1)) {
        size_t end = at + 1;
        while (end < lower.size() && (IsWordByte(static_cast<unsigned char>(lower[end])) || lower[end] == '.'
                                      || lower[end] == '-'))
            end++;
        const size_t dot = lower.find('.', at + 1);
        if (at > 0 && IsWordByte(static_cast<unsigned char>(lower[at - 1])) && dot < end - 1)
            return true;
    }
    static const char* const kDomains[] = {".com", ".net", ".org", ".info", ".edu"};
    for (const char* domain : kDomains) {
        const size_t n = std::strlen(domain);
        for (size_t p = lower.find(domain); p != std::string::npos; p = lower.find(domain, p + 1)) {
            const bool bWordBefore = p > 0 && IsWordByte(static_cast<unsigned char>(lower[p - 1]));
            const bool bEndsWord = p + n == lower.size() || !IsWordByte(static_cast<unsigned char>(lower[p + n]));
            if (bWordBefore && bEndsWord)
                return true;
        }
    }
    return false;
}

// The index just past the bracket that closes the one at `open`, or npos.
size_t CloseOf(const std::string& text, size_t open)
{
    const char o = text[open];
    const char c = o == '(' ? ')' : o == '[' ? ']' : '}';
    int depth = 0;
    for (size_t i = open; i < text.size(); i++) {
        if (text[i] == o)
            depth++;
        else if (text[i] == c && --depth == 0)
            return i + 1;
    }
    return std::string::npos;
}

bool IsCredit(const std::string& part);

// A note in brackets that names no one: a credit (a dated one too), a year,
// a catalogue number, or words such as "(Karaoke)" or "(lyrics)".
bool IsNoteInBrackets(const std::string& inside)
{
    if (IsCredit(inside) || !HasLetter(inside))
        return true;
    bool bNote = true;
    ForEachWord(Lower(inside), [&](std::string_view w, size_t) { bNote = bNote && IsOneOf(w, kNoteWords); });
    return bNote;
}

// The text without its notes in brackets.
std::string WithoutNotes(const std::string& text)
{
    if (text.find_first_of("([{") == std::string::npos)
        return Squeeze(Unframe(text));
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{') {
            const size_t close = CloseOf(text, i);
            if (close != std::string::npos && IsNoteInBrackets(text.substr(i + 1, close - i - 2))) {
                out += ' ';
                i = close;
                continue;
            }
        }
        out += c;
        i++;
    }
    return Squeeze(Unframe(out));
}

// Whether a part of a line credits a file's makers, or holds no name.
bool IsCredit(const std::string& part)
{
    const std::string lower = Lower(part);
    if (HasAddress(lower))
        return true;
    // Copyrights: (c), (p), the signs of both.
    if ((lower.find('(') != std::string::npos
         && (lower.find("(c)") != std::string::npos || lower.find("(p)") != std::string::npos))
        || lower.find("\xC2\xA9") != std::string::npos || lower.find("\xE2\x84\x97") != std::string::npos)
        return true;
    // "Lyrics added by ...", "seq by ... - kar by ...", "converted using
    // ...", "Words & music: ...", "By: ...", "Copyright ...", "All rights
    // reserved".
    bool bCredit = false;
    bool bCreditWord = false;
    size_t nWords = 0;
    std::string_view first;
    std::string_view before;
    std::string_view last;
    ForEachWord(lower, [&](std::string_view w, size_t end) {
        const size_t next = lower.find_first_not_of(' ', end);
        const bool bColon = next != std::string::npos && lower[next] == ':';
        if (((w == "by" || w == "using") && bCreditWord) || (w == "by" && bColon) || w == "copyright"
            || (w == "reserved" && last == "rights") || (w == "music" && (last == "words" || before == "words")))
            bCredit = true;
        if (IsCreditWord(w)) {
            bCreditWord = true;
            bCredit = bCredit || bColon;
        }
        if (nWords++ == 0)
            first = w;
        before = last;
        last = w;
    });
    if (bCredit || nWords == 0 || first == "album")
        return true;
    // A date ("29/01/2000", "15/05/96 00:06"), or a name dated at its end
    // ("ejes 1996", "T. Connor 1952"): a maker's or a writer's mark.
    if (!HasLetter(lower) && lower.find_first_of("/.:") != std::string::npos)
        return true;
    if (IsYear(last) && HasLetter(before))
        return true;
    return false;
}

// Where a line parts its names: a dash between spaces, "**", " | " or a gap
// of three spaces or more. Gives the separator's length, 0 for none at `i`.
size_t SeparatorAt(const std::string& text, size_t i)
{
    if (text[i] != ' ' && text[i] != '*')
        return 0;
    if (text.compare(i, 2, "**") == 0) {
        size_t n = 2;
        while (i + n < text.size() && text[i + n] == '*')
            n++;
        return n;
    }
    if (text[i] != ' ')
        return 0;
    size_t n = 0;
    while (i + n < text.size() && text[i + n] == ' ')
        n++;
    if (n >= 3)
        return n;
    const size_t spaces = n;
    size_t dashes = 0;
    for (;;) {
        if (text.compare(i + n, 1, "-") == 0 || text.compare(i + n, 1, "|") == 0)
            n += 1;
        else if (text.compare(i + n, 3, "\xE2\x80\x93") == 0 || text.compare(i + n, 3, "\xE2\x80\x94") == 0)
            n += 3;
        else
            break;
        dashes++;
    }
    if (dashes == 0 || i + n >= text.size() || text[i + n] != ' ' || spaces == 0)
        return 0;
    while (i + n < text.size() && text[i + n] == ' ')
        n++;
    return n;
}

std::vector<std::string> SplitParts(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = SeparatorAt(text, i);
        if (n == 0) {
            i++;
            continue;
        }
        parts.push_back(text.substr(start, i - start));
        i += n;
        start = i;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The value after a label at the part's start ("Artist: X", "by X"), and the
// label; kNoLabel when it has none.
NameLabel ReadLabel(const std::string& part, std::string& value)
{
    const std::string lower = Lower(part);
    const bool bColon = lower.find(':') != std::string::npos;
    const char* const* lists[2] = {kTitleLabels, kArtistLabels};
    const size_t sizes[2] = {sizeof kTitleLabels / sizeof *kTitleLabels, sizeof kArtistLabels / sizeof *kArtistLabels};
    for (int l = 0; bColon && l < 2; l++) {
        for (size_t k = 0; k < sizes[l]; k++) {
            const size_t n = std::strlen(lists[l][k]);
            if (lower.compare(0, n, lists[l][k]) != 0)
                continue;
            size_t i = n;
            while (i < lower.size() && lower[i] == ' ')
                i++;
            if (i < lower.size() && lower[i] == ':') {
                value = Squeeze(Unframe(part.substr(i + 1)));
                return l == 0 ? kTitleLabel : kArtistLabel;
            }
        }
    }
    for (const char* phrase : kArtistPhrases) {
        const size_t n = std::strlen(phrase);
        if (lower.compare(0, n, phrase) == 0) {
            value = Squeeze(Unframe(part.substr(n)));
            return kArtistLabel;
        }
    }
    if (lower.compare(0, 3, "by ") == 0) {
        value = Squeeze(Unframe(part.substr(3)));
        return kByLabel;
    }
    return kNoLabel;
}

// A text written with underscores for spaces ("Everything_I_Own",
// "Shakira_-_Suerte") with its spaces back; any other as it is.
std::string UnderscoresAsSpaces(const std::string& text)
{
    std::string out = text;
    if (out.find(' ') == std::string::npos)
        for (char& c : out)
            if (c == '_')
                c = ' ';
    return out;
}

// A part wholly in brackets is a note, not a name: "(Lennon/McCartney)".
bool IsInBrackets(const std::string& part)
{
    return !part.empty() && IsAnyOf(part[0], "([{") && CloseOf(part, 0) == part.size();
}

// The names a line gives, its credits left out.
std::vector<NamePart> ReadLine(const std::string& line)
{
    std::vector<NamePart> names;
    const std::vector<std::string> parts = SplitParts(Unframe(UnderscoresAsSpaces(line)));
    for (const std::string& raw : parts) {
        const std::string part = Unframe(raw);
        if (part.empty() || IsInBrackets(part))
            continue;
        std::string value = WithoutNotes(part);
        // A number or a year beside the names dates them: "KAR BY ANX - 1998".
        if (value.empty() || IsCredit(value) || (parts.size() > 1 && !HasLetter(value)))
            continue;
        std::string labelled;
        const NameLabel label = ReadLabel(value, labelled);
        if (label == kNoLabel)
            names.push_back({value, value, label});
        else if (!labelled.empty() && !IsCredit(labelled))
            names.push_back({labelled, value, label});
    }
    return names;
}

// A name's key, for comparing names as their files write them: letters
// and digits alone, in lower case, out of brackets.
std::string Key(const std::string& name)
{
    std::string key;
    int depth = 0;
    for (unsigned char c : Lower(name)) {
        if (c == '(' || c == '[')
            depth++;
        else if ((c == ')' || c == ']') && depth > 0)
            depth--;
        else if (depth == 0 && (IsAsciiLetter(c) || IsDigit(c) || c >= 0x80))
            key += static_cast<char>(c);
    }
    return key;
}

bool SameName(const std::string& a, const std::string& b)
{
    const std::string key = Key(a);
    return !key.empty() && key == Key(b);
}

// The file's name without folder and extension, underscores read as spaces.
std::string FileStem(const std::string& fileName)
{
    std::string stem = Head(fileName.substr(fileName.find_last_of("/\\") + 1));
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0)
        stem.resize(dot);
    for (char& c : stem)
        if (c == '_')
            c = ' ';
    return stem;
}

// A part without the words that karaoke file names end with: "Song Kar",
// "Song Karaoke".
std::string WithoutTrailingNoise(const std::string& part)
{
    std::string out = part;
    for (;;) {
        const size_t space = out.rfind(' ');
        if (space == std::string::npos || !IsOneOf(Lower(out.substr(space + 1)), kNameEndWords))
            return out;
        out = Squeeze(Unframe(out.substr(0, space)));
    }
}

// "ARTIST Title": the first words in capitals (three letters at least), the
// rest not; "ARTIST.Title" too.
bool SplitCapitals(const std::string& name, FileNames& out)
{
    size_t i = 0;
    while (i < name.size()) {
        size_t end = name.find(' ', i);
        if (end == std::string::npos)
            end = name.size();
        const std::string word = name.substr(i, end - i);
        if (HasLowerCase(word)) {
            size_t cut = i;
            size_t titleStart = i;
            const size_t dot = word.find('.');
            if (dot != std::string::npos && dot > 0 && !HasLowerCase(word.substr(0, dot))) {
                cut = i + dot;
                titleStart = cut + 1;
            }
            const std::string artist = Squeeze(Unframe(name.substr(0, cut)));
            const std::string title = Squeeze(Unframe(name.substr(titleStart)));
            if (CountLetters(artist) < 3 || !HasLowerCase(title.substr(0, title.find(' '))))
                return false;
            out = {artist, title};
            return true;
        }
        i = end + 1;
    }
    return false;
}

FileNames ReadFileName(const std::string& fileName)
{
    FileNames names;
    const std::string stem = FileStem(fileName);
    if (!IsValidUtf8(stem.data(), stem.size()))
        return names;
    std::vector<std::string> parts;
    for (const std::string& raw : SplitParts(stem)) {
        const std::string part = WithoutTrailingNoise(WithoutNotes(raw));
        if (!part.empty() && !IsCredit(part))
            parts.push_back(part);
    }
    if (parts.size() == 2)
        names = {parts[0], parts[1]};
    else if (parts.size() == 1 && !SplitCapitals(parts[0], names))
        names.strTitle = parts[0];
    return names;
}

// Whether the first of a line's two names is its title: so unless the file's
// name gives the other as its title. (Where it gives the first as its
// artist, ReadSongNames turns the names round.)
bool TitleComesFirst(const std::string& a, const std::string& b, const FileNames& file)
{
    return SameName(a, file.strTitle) || !SameName(b, file.strTitle);
}

// "Title by Artist" where the file's name confirms the title or the artist.
void SplitBy(SongNames& names, const FileNames& file)
{
    const std::string lower = Lower(names.strTitle);
    const size_t by = lower.rfind(" by ");
    if (by == std::string::npos)
        return;
    const std::string title = Squeeze(Unframe(names.strTitle.substr(0, by)));
    const std::string artist = Squeeze(Unframe(names.strTitle.substr(by + 4)));
    if (title.empty() || artist.empty() || (!SameName(title, file.strTitle) && !SameName(artist, file.strArtist)))
        return;
    names = {title, artist};
}

bool IsUnknown(const std::string& name)
{
    const std::string lower = Lower(name);
    return lower == "unknown" || lower == "unknown artist";
}

}  // namespace

SongNames ReadSongNames(const std::string* lines, size_t nLines, const std::string& fileName)
{
    const FileNames file = ReadFileName(fileName);
    SongNames names;
    bool bTitle = false;
    bool bArtist = false;
    // The labels first, wherever they stand; then the lines' other names in
    // turn, each into the place still empty.
    std::vector<std::vector<NamePart>> unlabelled;
    for (size_t i = 0; i < nLines; i++) {
        const std::string line = Head(lines[i]);
        if (Squeeze(line).empty()) {
            unlabelled.push_back({{std::string(), std::string(), kNoLabel}});
            continue;
        }
        std::vector<NamePart> parts;
        for (const NamePart& part : ReadLine(line)) {
            if (part.label == kTitleLabel && !bTitle) {
                names.strTitle = part.strText;
                bTitle = true;
            } else if (part.label == kArtistLabel && !bArtist) {
                names.strArtist = part.strText;
                bArtist = true;
            } else if (part.label == kNoLabel || part.label == kByLabel) {
                parts.push_back(part);
            }
        }
        if (!parts.empty())
            unlabelled.push_back(parts);
    }
    const bool bLabelled = bTitle || bArtist;
    for (const std::vector<NamePart>& parts : unlabelled) {
        if (bTitle && bArtist)
            break;
        std::vector<std::string> texts;
        for (const NamePart& part : parts) {
            if (part.label == kByLabel && !bArtist && (bTitle || !texts.empty())) {
                names.strArtist = part.strText;
                bArtist = true;
            } else {
                texts.push_back(part.strPart);
            }
        }
        if (texts.empty())
            continue;
        if (texts.size() >= 2 && !bTitle && !bArtist) {
            const bool bFirst = TitleComesFirst(texts[0], texts[1], file);
            names = {bFirst ? texts[0] : texts[1], bFirst ? texts[1] : texts[0]};
            bTitle = bArtist = true;
        } else if (!bTitle) {
            names.strTitle = texts[0];
            bTitle = true;
        } else if (!bArtist) {
            names.strArtist = texts[0];
            bArtist = true;
        }
    }
    if (!bLabelled && names.strArtist.empty())
        SplitBy(names, file);
    if (IsUnknown(names.strArtist))
        names.strArtist.clear();
    const std::string fileArtist = IsUnknown(file.strArtist) ? std::string() : file.strArtist;
    if (file.strArtist.empty())
        return names;
    if (names.strTitle.empty() && names.strArtist.empty()) {
        names = {file.strTitle, fileArtist};
    } else if (names.strTitle.empty()) {
        names.strTitle = file.strTitle;
    } else if (names.strArtist.empty()) {
        // A song that names only its artist, where its title belongs.
        if (SameName(names.strTitle, file.strArtist) && !SameName(names.strTitle, file.strTitle))
            names.strTitle = file.strTitle;
        names.strArtist = fileArtist;
    } else if (SameName(names.strTitle, file.strArtist) && !SameName(names.strTitle, file.strTitle)
               && !SameName(names.strArtist, file.strArtist)) {
        std::swap(names.strTitle, names.strArtist);
    }
    return names;
}

std::string FileNameTitle(const std::string& fileName)
{
    const std::string stem = FileStem(fileName);
    const std::string title = WithoutTrailingNoise(WithoutNotes(stem));
    return title.empty() ? Squeeze(stem) : title;
}
