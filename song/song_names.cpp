// A song's title and artist from its title lines and its file's name (see song_names.h).
#include "song/song_names.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "midi/utf8.h"

namespace {

using std::string_view;

const size_t kNone = string_view::npos;

// The most bytes of a line, or of a file's name, that names are read from:
// far more than any name, and few enough that no reading takes long.
const size_t kMaxNameBytes = 256;

// "by X" names the artist after a title, but begins titles too: "By the Way".
enum NameLabel { kNoLabel, kTitleLabel, kArtistLabel, kByLabel };

struct NamePart {
    std::string strText;    // without its label
    std::string strWhole;   // with it, for kByLabel alone
    NameLabel label;
};

// What a file's name says: an artist and a title, or only a title.
struct FileNames {
    std::string strArtist;   // empty when the name gives no pair
    std::string strTitle;
};

// Words that, before a "by", a "using" or a colon, credit a file's makers:
// "kar by", "Lyrics added by", "converted using GNMIDI", "Words & music: ...".
// In byte order, for a binary search.
constexpr string_view kCreditWords[] = {
    "added", "arr", "arranged", "arrangement", "brought", "composed", "converted", "created", "easykar", "edited",
    "entered", "file", "gnmidi", "kar", "karakan", "karaoke", "karaoked", "karaok\xC3\xA9", "karmaker", "lyric",
    "lyrics", "made", "mid", "midi", "music", "notes", "prepared", "produced", "programmed", "recorded", "remix",
    "remixed", "seq", "sequence", "sequenced", "sequencer", "sequencing", "synced", "synchronised", "synchronized",
    "text", "timed", "track", "transcribed", "typed", "version", "winkaraoke", "words", "written",
};

constexpr bool IsInByteOrder(const string_view* words, size_t n)
{
    for (size_t i = 1; i < n; i++)
        if (!(words[i - 1] < words[i]))
            return false;
    return true;
}
static_assert(IsInByteOrder(kCreditWords, sizeof kCreditWords / sizeof *kCreditWords), "kCreditWords in byte order");

// Words that say what a file holds, not what the song is called: alone in
// brackets ("(Karaoke)", "(lyrics)", "(Karaoke Version)"), or ending a file's
// name ("Song Kar").
const char* const kNoteWords[] = {"kar", "karaoke", "midi", "mid", "lyrics", "lyric", "version"};
const char* const kNameEndWords[] = {"kar", "karaoke", "midi"};
// Words of a song's other name or of its version, which a file's name puts
// in brackets after a title as it puts a singer there: "(Remix)", "(feat. X)",
// "(Theme from X)".
const char* const kVersionWords[] = {"acoustic", "album", "cover", "demo", "duet", "edit", "edition", "english",
                                     "extended", "feat", "featuring", "from", "ft", "instrumental", "intro", "live",
                                     "medley", "mix", "mono", "original", "part", "radio", "remaster",
                                     "remastered", "remix", "reprise", "short", "single", "slow", "stereo",
                                     "theme", "unplugged", "with"};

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

char LowerChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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

bool HasLetter(string_view text)
{
    for (unsigned char c : text)
        if (IsAsciiLetter(c) || c >= 0x80)
            return true;
    return false;
}

bool HasLowerCase(string_view text)
{
    for (unsigned char c : text)
        if (c >= 'a' && c <= 'z')
            return true;
    return false;
}

size_t CountLetters(string_view text)
{
    size_t n = 0;
    for (unsigned char c : text)
        n += IsAsciiLetter(c) || (c >= 0xC0) ? 1 : 0;
    return n;
}

// Whether `text` begins with `prefix` (in lower case), in any case.
bool StartsWithNoCase(string_view text, string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); i++)
        if (LowerChar(text[i]) != prefix[i])
            return false;
    return true;
}

bool EqualsNoCase(string_view text, string_view lower)
{
    return text.size() == lower.size() && StartsWithNoCase(text, lower);
}

// A text's first kMaxNameBytes bytes at most, cut between UTF-8 characters.
string_view Head(string_view text)
{
    if (text.size() <= kMaxNameBytes)
        return text;
    size_t n = kMaxNameBytes;
    while (n > 0 && IsUtf8Continuation(static_cast<unsigned char>(text[n])))
        n--;
    return text.substr(0, n);
}

// A text in lower case, held in place: every text read here is a Head.
class CLowerText {
public:
    explicit CLowerText(string_view text) : m_n(std::min(text.size(), kMaxNameBytes))
    {
        for (size_t i = 0; i < m_n; i++)
            m_text[i] = LowerChar(text[i]);
    }
    string_view View() const { return string_view(m_text, m_n); }

private:
    char m_text[kMaxNameBytes];
    size_t m_n;
};

// The text without spaces at its ends, its runs of spaces made one.
std::string Squeeze(string_view text)
{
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

// A text without the frames and trailing marks that karaoke files put around
// names (">>> ... <<<", "*** ... ***", a trailing dash or comma), and without
// quotes that enclose it whole.
string_view Unframe(string_view text)
{
    static const char kLead[] = " <>*=~#|-.,;:";
    static const char kTrail[] = " <>*=~#|-,;:";
    for (;;) {
        while (!text.empty() && IsAnyOf(text.front(), kLead))
            text.remove_prefix(1);
        while (!text.empty() && IsAnyOf(text.back(), kTrail))
            text.remove_suffix(1);
        if (text.size() < 2 || text.front() != '"' || text.back() != '"' || text.find('"', 1) != text.size() - 1)
            return text;
        text = text.substr(1, text.size() - 2);
    }
}

// Calls f(word, end) for each word of a lower-cased text in turn, `end`
// where the word stops in it; apostrophes stay inside words ("don't").
template <typename F>
void ForEachWord(string_view lower, F f)
{
    size_t start = 0;
    for (size_t i = 0; i <= lower.size(); i++) {
        const unsigned char c = i < lower.size() ? static_cast<unsigned char>(lower[i]) : ' ';
        if (IsWordByte(c) || (c == '\'' && i > start))
            continue;
        if (i > start)
            f(lower.substr(start, i - start), i);
        start = i + 1;
    }
}

template <size_t N>
bool IsOneOf(string_view word, const char* const (&list)[N])
{
    for (const char* w : list)
        if (word == w)
            return true;
    return false;
}

bool IsCreditWord(string_view word)
{
    return std::binary_search(std::begin(kCreditWords), std::end(kCreditWords), word);
}

// A year a song or a file can be dated with.
bool IsYear(string_view word)
{
    return word.size() == 4 && IsDigit(word[0]) && IsDigit(word[1]) && IsDigit(word[2]) && IsDigit(word[3])
           && ((word[0] == '1' && word[1] >= '6') || (word[0] == '2' && word[1] == '0'));
}

// An e-mail address ("name@host.com") or a web address anywhere in the text.
bool HasAddress(string_view lower)
{
    if (lower.find_first_of(".:@") == kNone)
        return false;
    if (lower.find("://") != kNone || lower.find("www.") != kNone)
        return true;
    for (size_t at = lower.find('@'); at != kNone; at = lower.find('@', at + 1)) {
        size_t end = at + 1;
        while (end < lower.size()
               && (IsWordByte(static_cast<unsigned char>(lower[end])) || lower[end] == '.' || lower[end] == '-'))
            end++;
        const size_t dot = lower.find('.', at + 1);
        if (at > 0 && IsWordByte(static_cast<unsigned char>(lower[at - 1])) && dot < end - 1)
            return true;
    }
    static const char* const kDomains[] = {".com", ".net", ".org", ".info", ".edu"};
    for (const char* domain : kDomains) {
        const size_t n = std::strlen(domain);
        for (size_t p = lower.find(domain); p != kNone; p = lower.find(domain, p + 1)) {
            const bool bWordBefore = p > 0 && IsWordByte(static_cast<unsigned char>(lower[p - 1]));
            const bool bEndsWord = p + n == lower.size() || !IsWordByte(static_cast<unsigned char>(lower[p + n]));
            if (bWordBefore && bEndsWord)
                return true;
        }
    }
    return false;
}

// The index just past the bracket that closes the one at `open`, or kNone.
size_t CloseOf(string_view text, size_t open)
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
    return kNone;
}

// Whether a part of a line credits a file's makers, or holds no name.
bool IsCredit(string_view part)
{
    const CLowerText lowerText(part);
    const string_view lower = lowerText.View();
    if (HasAddress(lower))
        return true;
    // Copyrights: (c), (p), the signs of both.
    if ((lower.find('(') != kNone && (lower.find("(c)") != kNone || lower.find("(p)") != kNone))
        || lower.find("\xC2\xA9") != kNone || lower.find("\xE2\x84\x97") != kNone)
        return true;
    // "Lyrics added by ...", "seq by ... - kar by ...", "converted using
    // ...", "Words & music: ...", "By: ...", "Copyright ...", "All rights
    // reserved".
    bool bCredit = false;
    bool bCreditWord = false;
    size_t nWords = 0;
    string_view first;
    string_view before;
    string_view last;
    ForEachWord(lower, [&](string_view w, size_t end) {
        const size_t next = lower.find_first_not_of(' ', end);
        const bool bColon = next != kNone && lower[next] == ':';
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
    // "by" alone credits someone left unnamed.
    if (bCredit || nWords == 0 || first == "album" || (nWords == 1 && first == "by"))
        return true;
    // A date ("29/01/2000", "15/05/96 00:06"), or a name dated at its end
    // ("ejes 1996", "T. Connor 1952"): a maker's or a writer's mark.
    if (!HasLetter(lower) && lower.find_first_of("/.:") != kNone)
        return true;
    return IsYear(last) && HasLetter(before);
}

// A note in brackets that names no one: a credit (a dated one too), a year,
// a catalogue number, or words such as "(Karaoke)" or "(lyrics)".
bool IsNoteInBrackets(string_view inside)
{
    if (IsCredit(inside) || !HasLetter(inside))
        return true;
    const CLowerText lower(inside);
    bool bNote = true;
    ForEachWord(lower.View(), [&](string_view w, size_t) { bNote = bNote && IsOneOf(w, kNoteWords); });
    return bNote;
}

// The text without its notes in brackets, its frame and its extra spaces.
std::string WithoutNotes(string_view text)
{
    if (text.find_first_of("([{") == kNone)
        return Squeeze(Unframe(text));
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{') {
            const size_t close = CloseOf(text, i);
            if (close != kNone && IsNoteInBrackets(text.substr(i + 1, close - i - 2))) {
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

// Where a line parts its names: a dash between spaces, "**", " | " or a gap
// of three spaces or more. Gives the separator's length, 0 for none at `i`.
size_t SeparatorAt(string_view text, size_t i)
{
    if (text[i] == '*') {
        size_t n = 1;
        while (i + n < text.size() && text[i + n] == '*')
            n++;
        return n >= 2 ? n : 0;
    }
    if (text[i] != ' ')
        return 0;
    size_t n = 0;
    while (i + n < text.size() && text[i + n] == ' ')
        n++;
    if (n >= 3)
        return n;
    size_t dashes = 0;
    for (;;) {
        const string_view rest = text.substr(i + n);
        if (!rest.empty() && (rest[0] == '-' || rest[0] == '|'))
            n += 1;
        else if (rest.compare(0, 3, "\xE2\x80\x93") == 0 || rest.compare(0, 3, "\xE2\x80\x94") == 0)
            n += 3;
        else
            break;
        dashes++;
    }
    if (dashes == 0 || i + n >= text.size() || text[i + n] != ' ')
        return 0;
    while (i + n < text.size() && text[i + n] == ' ')
        n++;
    return n;
}

std::vector<string_view> SplitParts(string_view text)
{
    std::vector<string_view> parts;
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

// The label at the part's start ("Artist: X", "by X") and the value after
// it; kNoLabel when it has none.
NameLabel ReadLabel(string_view part, string_view& value)
{
    if (part.find(':') != kNone) {
        const NameLabel labels[2] = {kTitleLabel, kArtistLabel};
        const char* const* lists[2] = {kTitleLabels, kArtistLabels};
        const size_t sizes[2] = {sizeof kTitleLabels / sizeof *kTitleLabels,
                                 sizeof kArtistLabels / sizeof *kArtistLabels};
        for (int l = 0; l < 2; l++) {
            for (size_t k = 0; k < sizes[l]; k++) {
                const string_view label = lists[l][k];
                if (!StartsWithNoCase(part, label))
                    continue;
                const size_t colon = part.find_first_not_of(' ', label.size());
                if (colon != kNone && part[colon] == ':') {
                    value = Unframe(part.substr(colon + 1));
                    return labels[l];
                }
            }
        }
    }
    for (const char* phrase : kArtistPhrases) {
        if (StartsWithNoCase(part, phrase)) {
            value = Unframe(part.substr(std::strlen(phrase)));
            return kArtistLabel;
        }
    }
    if (StartsWithNoCase(part, "by ")) {
        value = Unframe(part.substr(3));
        return kByLabel;
    }
    return kNoLabel;
}

// A part wholly in brackets is a note, not a name: "(Lennon/McCartney)".
bool IsInBrackets(string_view part)
{
    return !part.empty() && IsAnyOf(part[0], "([{") && CloseOf(part, 0) == part.size();
}

// The names a line gives, its credits left out.
std::vector<NamePart> ReadLine(string_view line)
{
    // A line written with underscores for spaces ("Everything_I_Own",
    // "Shakira_-_Suerte") gets its spaces back.
    std::string text(line);
    if (text.find(' ') == std::string::npos)
        std::replace(text.begin(), text.end(), '_', ' ');
    std::vector<NamePart> names;
    const std::vector<string_view> parts = SplitParts(Unframe(text));
    for (string_view raw : parts) {
        const string_view part = Unframe(raw);
        if (part.empty() || IsInBrackets(part))
            continue;
        std::string value = WithoutNotes(part);
        // A number or a year beside the names dates them: "KAR BY ANX - 1998".
        if (value.empty() || IsCredit(value) || (parts.size() > 1 && !HasLetter(value)))
            continue;
        string_view labelled;
        const NameLabel label = ReadLabel(value, labelled);
        if (label == kNoLabel) {
            names.push_back({std::move(value), std::string(), label});
        } else if (!labelled.empty() && !IsCredit(labelled)) {
            std::string named = Squeeze(labelled);
            names.push_back({std::move(named), label == kByLabel ? value : std::string(), label});
        }
    }
    return names;
}

// The next byte of a name's key from `i` on, for comparing names as their
// files write them: letters and digits alone, in lower case, out of
// brackets; 0 at the end.
char NextKeyByte(string_view name, size_t& i, int& depth)
{
    while (i < name.size()) {
        const char c = LowerChar(name[i++]);
        if (c == '(' || c == '[')
            depth++;
        else if ((c == ')' || c == ']') && depth > 0)
            depth--;
        else if (depth == 0 && IsWordByte(static_cast<unsigned char>(c)))
            return c;
    }
    return 0;
}

// The same name, as its key has it; never an empty one.
bool SameName(string_view a, string_view b)
{
    size_t i = 0;
    size_t k = 0;
    int da = 0;
    int db = 0;
    char ca = NextKeyByte(a, i, da);
    if (ca == 0)
        return false;
    for (;;) {
        const char cb = NextKeyByte(b, k, db);
        if (ca != cb)
            return false;
        if (ca == 0)
            return true;
        ca = NextKeyByte(a, i, da);
    }
}

// The file's name without folder and extension, underscores read as spaces.
std::string FileStem(const std::string& fileName)
{
    std::string stem(Head(string_view(fileName).substr(fileName.find_last_of("/\\") + 1)));
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0)
        stem.resize(dot);
    std::replace(stem.begin(), stem.end(), '_', ' ');
    return stem;
}

// A part without the words that karaoke file names end with: "Song Kar",
// "Song Karaoke".
std::string WithoutTrailingNoise(std::string part)
{
    for (;;) {
        const size_t space = part.rfind(' ');
        if (space == std::string::npos)
            return part;
        const CLowerText last(string_view(part).substr(space + 1));
        if (!IsOneOf(last.View(), kNameEndWords))
            return part;
        part = Squeeze(Unframe(string_view(part).substr(0, space)));
    }
}

// "ARTIST Title": the first words in capitals (three letters at least), the
// rest not; "ARTIST.Title" too.
bool SplitCapitals(string_view name, FileNames& out)
{
    for (size_t i = 0; i < name.size();) {
        size_t end = name.find(' ', i);
        if (end == kNone)
            end = name.size();
        const string_view word = name.substr(i, end - i);
        if (!HasLowerCase(word)) {
            i = end + 1;
            continue;
        }
        size_t cut = i;
        size_t titleStart = i;
        const size_t dot = word.find('.');
        if (dot != kNone && dot > 0 && !HasLowerCase(word.substr(0, dot))) {
            cut = i + dot;
            titleStart = cut + 1;
        }
        const std::string artist = Squeeze(Unframe(name.substr(0, cut)));
        const std::string title = Squeeze(Unframe(name.substr(titleStart)));
        if (CountLetters(artist) < 3 || !HasLowerCase(string_view(title).substr(0, title.find(' '))))
            return false;
        out = {artist, title};
        return true;
    }
    return false;
}

// "Title (Artist)": a title and, in the brackets that end the name, words
// that may name a singer (letters, at most four words, none of a version).
bool SplitSingerInBrackets(string_view name, FileNames& out)
{
    if (name.empty() || name.back() != ')')
        return false;
    const size_t open = name.rfind('(');
    if (open == kNone || open == 0 || CloseOf(name, open) != name.size())
        return false;
    const string_view inside = name.substr(open + 1, name.size() - open - 2);
    const CLowerText lower(inside);
    int nWords = 0;
    bool bSinger = HasLetter(inside);
    ForEachWord(lower.View(), [&](string_view w, size_t) {
        nWords++;
        bSinger = bSinger && !IsOneOf(w, kVersionWords) && std::none_of(w.begin(), w.end(), [](char c) {
                      return IsDigit(static_cast<unsigned char>(c));
                  });
    });
    std::string title = Squeeze(Unframe(name.substr(0, open)));
    if (!bSinger || nWords > 4 || !HasLetter(title) || IsNoteInBrackets(inside))
        return false;
    out = {Squeeze(inside), std::move(title)};
    return true;
}

FileNames ReadFileName(const std::string& fileName)
{
    FileNames names;
    const std::string stem = FileStem(fileName);
    if (!IsValidUtf8(stem.data(), stem.size()))
        return names;
    std::vector<std::string> parts;
    for (string_view raw : SplitParts(stem)) {
        std::string part = WithoutTrailingNoise(WithoutNotes(raw));
        if (!part.empty() && !IsCredit(part))
            parts.push_back(std::move(part));
    }
    if (parts.size() == 2)
        names = {std::move(parts[0]), std::move(parts[1])};
    else if (parts.size() == 1 && !SplitSingerInBrackets(parts[0], names) && !SplitCapitals(parts[0], names))
        names.strTitle = std::move(parts[0]);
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
    const CLowerText lower(names.strTitle);
    const size_t by = lower.View().rfind(" by ");
    if (by == kNone)
        return;
    std::string title = Squeeze(Unframe(string_view(names.strTitle).substr(0, by)));
    std::string artist = Squeeze(Unframe(string_view(names.strTitle).substr(by + 4)));
    if (title.empty() || artist.empty() || (!SameName(title, file.strTitle) && !SameName(artist, file.strArtist)))
        return;
    names = {std::move(title), std::move(artist)};
}

bool IsUnknown(string_view name)
{
    return EqualsNoCase(name, "unknown") || EqualsNoCase(name, "unknown artist");
}

// The names that a file's name of two gives a song: those its lines leave
// out, and the order of those its lines give the other way round.
void TakeFileNames(SongNames& names, const FileNames& file)
{
    const std::string fileArtist = IsUnknown(file.strArtist) ? std::string() : file.strArtist;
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
        const string_view line = Head(lines[i]);
        if (line.find_first_not_of(' ') == kNone) {
            unlabelled.push_back({{std::string(), std::string(), kNoLabel}});
            continue;
        }
        std::vector<NamePart> parts;
        for (NamePart& part : ReadLine(line)) {
            if (part.label == kTitleLabel && !bTitle) {
                names.strTitle = std::move(part.strText);
                bTitle = true;
            } else if (part.label == kArtistLabel && !bArtist) {
                names.strArtist = std::move(part.strText);
                bArtist = true;
            } else if (part.label == kNoLabel || part.label == kByLabel) {
                parts.push_back(std::move(part));
            }
        }
        if (!parts.empty())
            unlabelled.push_back(std::move(parts));
    }
    const bool bLabelled = bTitle || bArtist;
    for (size_t n = 0; n < unlabelled.size(); n++) {
        const std::vector<NamePart>& parts = unlabelled[n];
        if (bTitle && bArtist)
            break;
        std::vector<const std::string*> texts;
        for (const NamePart& part : parts) {
            if (part.label == kByLabel && !bArtist && (bTitle || !texts.empty())) {
                names.strArtist = part.strText;
                bArtist = true;
            } else {
                texts.push_back(part.label == kByLabel ? &part.strWhole : &part.strText);
            }
        }
        if (texts.empty())
            continue;
        // A line of two names gives both where no line after it names the
        // artist, or where the file's name gives one of them as the artist;
        // else it is a title with a dash in it: "Take On Me - Remastered".
        const bool bPair = texts.size() >= 2 && !bTitle && !bArtist;
        if (bPair && (n + 1 == unlabelled.size() || SameName(*texts[0], file.strArtist)
                      || SameName(*texts[1], file.strArtist))) {
            const bool bFirst = TitleComesFirst(*texts[0], *texts[1], file);
            names = {*texts[bFirst ? 0 : 1], *texts[bFirst ? 1 : 0]};
            bTitle = bArtist = true;
        } else if (bPair) {
            for (const std::string* text : texts)
                names.strTitle += (names.strTitle.empty() ? "" : " - ") + *text;
            bTitle = true;
        } else if (!bTitle) {
            names.strTitle = *texts[0];
            bTitle = true;
        } else if (!bArtist) {
            names.strArtist = *texts[0];
            bArtist = true;
        }
    }
    if (!bLabelled && names.strArtist.empty())
        SplitBy(names, file);
    if (IsUnknown(names.strArtist))
        names.strArtist.clear();
    if (!file.strArtist.empty())
        TakeFileNames(names, file);
    // A title that names its singer in brackets, where nothing else names one.
    FileNames inTitle;
    if (names.strArtist.empty() && SplitSingerInBrackets(names.strTitle, inTitle))
        names = {std::move(inTitle.strTitle), std::move(inTitle.strArtist)};
    return names;
}

std::string FileNameTitle(const std::string& fileName)
{
    const std::string stem = FileStem(fileName);
    const std::string title = WithoutTrailingNoise(WithoutNotes(stem));
    return title.empty() ? Squeeze(stem) : title;
}

std::string TitleLineValue(const char* bytes, size_t n)
{
    std::string value;
    for (size_t i = 0; i < n; i++)
        if (static_cast<unsigned char>(bytes[i]) >= 0x20)
            value += bytes[i];
    size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return value.substr(first, value.find_last_not_of(' ') - first + 1);
}
