// Writes a deterministic corpus of karaoke-like Standard MIDI files for the
// benchmarks: format 1, a conductor track, a lyrics track and several note
// tracks with running status. File i depends only on i, so a 200-file corpus
// is the start of a 10,000-file one.
//
//   versaro-gen-corpus DIR COUNT [--tree] [--shift-jis] [--mixed]
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

const uint64_t kSeed = 0x5645525341524FULL;
const int kFilesPerFolder = 100;
const int kSubfoldersPerFolder = 4;
const int kTicksPerQuarter = 480;

// splitmix64: tiny and the same sequence everywhere, unlike <random>'s
// distributions, whose output may differ between standard libraries.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
    bool Percent(int p) { return Range(0, 99) < p; }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N]) { return items[Next() % N]; }

private:
    uint64_t state_;
};

void PutBE(Bytes& out, uint32_t value, int nBytes)
{
    for (int shift = (nBytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// One MTrk chunk. Channel events reuse the previous status byte when they
// can, as sequencers do; meta events cancel running status.
class TrackBuilder {
public:
    void Channel(uint32_t delta, uint8_t status, uint8_t d1, uint8_t d2)
    {
        Status(delta, status);
        body_.push_back(d1);
        body_.push_back(d2);
    }
    void Program(uint32_t delta, uint8_t channel, uint8_t program)
    {
        Status(delta, static_cast<uint8_t>(0xC0 | channel));
        body_.push_back(program);
    }
    void Meta(uint32_t delta, uint8_t type, const std::string& data)
    {
        Delta(delta);
        body_.push_back(0xFF);
        body_.push_back(type);
        Delta(static_cast<uint32_t>(data.size()));
        body_.insert(body_.end(), data.begin(), data.end());
        running_ = 0;
    }
    void End() { Meta(0, 0x2F, ""); }
    // Appends the events of a finished track, all but its end-of-track event.
    void Splice(const TrackBuilder& other)
    {
        body_.insert(body_.end(), other.body_.begin(), other.body_.end() - kEndEventLen);
        running_ = 0;
    }
    size_t Size() const { return body_.size() + 8; }
    void AppendChunkTo(Bytes& file) const
    {
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        PutBE(file, static_cast<uint32_t>(body_.size()), 4);
        file.insert(file.end(), body_.begin(), body_.end());
    }

private:
    static const std::ptrdiff_t kEndEventLen = 4;   // delta 0, FF 2F 00

    void Delta(uint32_t value)
    {
        uint8_t groups[5];
        int n = 0;
        do {
            groups[n++] = static_cast<uint8_t>(value & 0x7F);
            value >>= 7;
        } while (value != 0);
        while (n > 1)
            body_.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
        body_.push_back(groups[0]);
    }
    void Status(uint32_t delta, uint8_t status)
    {
        Delta(delta);
        if (status != running_)
            body_.push_back(status);
        running_ = status;
    }

    Bytes body_;
    uint8_t running_ = 0;
};

// ---- Words ----------------------------------------------------------------

// Syllables are single-byte text; the accented ones use Latin-1 letters.
const char* const kSyllables[] = {
    "a", "mo", "re", "can", "to", "se", "ra", "cuo", "not", "te", "stel", "la",
    "mi", "o", "ti", "vo", "glio", "ben", "per", "sem", "pre", "cie", "lo", "lu",
    "na", "so", "le", "ma", "ri", "vi", "ta", "don", "fio", "gior", "no", "ven",
    "cam", "po", "gno", "quan", "do", "cor", "bel", "dol", "ce", "chia", "fuo",
    "co", "mon", "pa", "spe", "ran", "za", "la", "gri", "ma", "bra", "cio"};
const char* const kAccentedEnds[] = {
    "t\xE0", "r\xF2", "ch\xE9", "s\xEC", "gi\xF9", "pi\xF9", "d\xEC", "c\xF2", "v\xE8"};
const char* const kShortWords[] = {"e", "\xE8", "di", "che", "il", "un", "ma", "non", "per", "tu", "io"};
// With --shift-jis, the words are Japanese in Shift-JIS: kana, and kanji whose
// second byte is a backslash or a capital letter (ソ, 表, 能, ア).
const char* const kKana[] = {"\x82\xA0", "\x82\xA9", "\x82\xB3", "\x82\xBD", "\x82\xC8", "\x82\xCD",
                             "\x82\xDC", "\x82\xE2", "\x82\xE7", "\x82\xED", "\x83\x41", "\x83\x4A",
                             "\x83\x5C", "\x95\x5C", "\x94\x5C", "\x8C\xA9", "\x89\xEF"};
bool g_bShiftJis = false;
const char* const kTrackNames[] = {"Piano", "Basso", "Chitarra", "Archi", "Fiati", "Organo", "Synth"};

using Word = std::vector<std::string>;
using Line = std::vector<Word>;
using Paragraph = std::vector<Line>;
using Song = std::vector<Paragraph>;

Word MakeWord(Rng& rng, bool plain)
{
    Word word;
    if (!plain && rng.Percent(20)) {
        word.push_back(rng.Pick(kShortWords));
        return word;
    }
    int n = rng.Range(1, 3);
    for (int i = 0; i < n; ++i)
        word.push_back(rng.Pick(kSyllables));
    if (!plain && rng.Percent(8))
        word.back() = rng.Pick(kAccentedEnds);
    return word;
}

Word MakeKanaWord(Rng& rng)
{
    Word word(static_cast<size_t>(rng.Range(1, 3)));
    for (std::string& syllable : word) {
        syllable = rng.Pick(kKana);
        if (rng.Percent(40))
            syllable += rng.Pick(kKana);
    }
    return word;
}

Song MakeSong(Rng& rng)
{
    Song song(static_cast<size_t>(rng.Range(3, 6)));
    for (Paragraph& paragraph : song) {
        paragraph.resize(static_cast<size_t>(rng.Range(3, 5)));
        for (Line& line : paragraph) {
            line.resize(static_cast<size_t>(rng.Range(4, 8)));
            for (Word& word : line)
                word = g_bShiftJis ? MakeKanaWord(rng) : MakeWord(rng, false);
            char& first = line[0][0][0];
            if (first >= 'a' && first <= 'z')
                first = static_cast<char>(first - 'a' + 'A');
        }
    }
    return song;
}

// Plain ASCII, so it can also name the file.
std::string MakeTitle(Rng& rng)
{
    std::string title;
    int n = rng.Range(2, 3);
    for (int i = 0; i < n; ++i) {
        std::string word;
        for (const std::string& syllable : MakeWord(rng, true))
            word += syllable;
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
        title += (i ? " " : "") + word;
    }
    return title;
}

// ---- Tracks ---------------------------------------------------------------

uint32_t SyllableTicks(Rng& rng)
{
    static const uint32_t kLengths[] = {120, 240, 240, 360, 480, 720};
    return rng.Pick(kLengths);
}

// Tempo, time and key signature, and a copyright notice.
TrackBuilder ConductorTrack(Rng& rng, const std::string& title)
{
    TrackBuilder t;
    t.Meta(0, 0x03, title);
    t.Meta(0, 0x02, "(C) Edizioni Musicali Versaro");
    t.Meta(0, 0x58, std::string("\x04\x02\x18\x08", 4));
    t.Meta(0, 0x59, std::string("\x00\x00", 2));
    uint32_t usPerQuarter = static_cast<uint32_t>(rng.Range(400000, 750000));
    std::string tempo;
    tempo += static_cast<char>(usPerQuarter >> 16);
    tempo += static_cast<char>(usPerQuarter >> 8);
    tempo += static_cast<char>(usPerQuarter);
    t.Meta(0, 0x51, tempo);
    t.End();
    return t;
}

// Karaoke style: FF 01 text events, '@' information lines first, then
// syllables; '\' opens a paragraph and '/' a line. Word breaks are either a
// leading or a trailing space, as both are found in the wild.
TrackBuilder KarWordsTrack(Rng& rng, const Song& song, const std::string& title)
{
    TrackBuilder t;
    t.Meta(0, 0x03, "Words");
    t.Meta(0, 0x01, "@KMIDI KARAOKE FILE");
    t.Meta(0, 0x01, "@V0100");
    t.Meta(0, 0x01, "@LITA");
    t.Meta(0, 0x01, "@T" + title);
    t.Meta(0, 0x01, "@TCantante sconosciuto");
    t.Meta(0, 0x01, "@IItalian");
    t.Meta(0, 0x01, "@ISequenced for Versaro");

    bool leadingSpace = rng.Percent(50);
    uint32_t delta = kTicksPerQuarter * 8;
    for (const Paragraph& paragraph : song) {
        for (size_t l = 0; l < paragraph.size(); ++l) {
            const Line& line = paragraph[l];
            for (size_t w = 0; w < line.size(); ++w) {
                for (size_t s = 0; s < line[w].size(); ++s) {
                    std::string text;
                    if (w == 0 && s == 0)
                        text = (l == 0) ? "\\" : "/";
                    else if (s == 0 && leadingSpace)
                        text = " ";
                    text += line[w][s];
                    if (!leadingSpace && s + 1 == line[w].size() && w + 1 < line.size())
                        text += " ";
                    t.Meta(delta, 0x01, text);
                    delta = SyllableTicks(rng);
                }
            }
            delta += kTicksPerQuarter;
        }
        delta += kTicksPerQuarter * 4;
    }
    t.End();
    return t;
}

// Lyric style: the melody track carries FF 05 syllables ending in a space at
// a word break and a CR at a line end; an extra CR closes a paragraph.
TrackBuilder LyricMelodyTrack(Rng& rng, const Song& song, uint8_t channel)
{
    TrackBuilder t;
    t.Meta(0, 0x03, "Melodia");
    t.Program(0, channel, 53);
    uint8_t noteOn = static_cast<uint8_t>(0x90 | channel);
    uint32_t delta = kTicksPerQuarter * 8;
    int key = 67;
    for (const Paragraph& paragraph : song) {
        for (const Line& line : paragraph) {
            for (size_t w = 0; w < line.size(); ++w) {
                for (size_t s = 0; s < line[w].size(); ++s) {
                    std::string text = line[w][s];
                    if (s + 1 == line[w].size())
                        text += (w + 1 == line.size()) ? "\r" : " ";
                    key = std::min(79, std::max(55, key + rng.Range(-3, 3)));
                    uint32_t length = SyllableTicks(rng);
                    t.Meta(delta, 0x05, text);
                    t.Channel(0, noteOn, static_cast<uint8_t>(key), static_cast<uint8_t>(rng.Range(70, 100)));
                    t.Channel(length - 10, noteOn, static_cast<uint8_t>(key), 0);
                    delta = 10;
                }
            }
            delta += kTicksPerQuarter;
        }
        t.Meta(delta, 0x05, "\r");
        delta = kTicksPerQuarter * 4;
    }
    t.End();
    return t;
}

// Chords and bass lines until the track reaches about `targetSize` bytes.
// Note-offs are either note-ons of velocity 0 (long running-status runs) or
// real 8n events; the odd pitch bend breaks the run.
TrackBuilder NoteTrack(Rng& rng, uint8_t channel, size_t targetSize)
{
    TrackBuilder t;
    t.Meta(0, 0x03, channel == 9 ? "Batteria" : rng.Pick(kTrackNames));
    t.Program(0, channel, static_cast<uint8_t>(rng.Range(0, 127)));
    uint8_t cc = static_cast<uint8_t>(0xB0 | channel);
    t.Channel(0, cc, 7, static_cast<uint8_t>(rng.Range(80, 120)));
    t.Channel(0, cc, 10, static_cast<uint8_t>(rng.Range(20, 100)));

    uint8_t noteOn = static_cast<uint8_t>(0x90 | channel);
    uint8_t noteOff = static_cast<uint8_t>(0x80 | channel);
    bool velocityZeroOff = rng.Percent(60);
    int low = channel == 9 ? 35 : rng.Range(36, 60);
    // A long intro rest now and then needs a three-byte delta.
    uint32_t delta = rng.Percent(20) ? static_cast<uint32_t>(rng.Range(16384, 40000)) : 0;

    while (t.Size() + 16 < targetSize) {
        int nKeys = rng.Range(1, channel == 9 ? 2 : 3);
        uint8_t keys[3];
        for (int k = 0; k < nKeys; ++k) {
            keys[k] = static_cast<uint8_t>(low + rng.Range(0, 24));
            t.Channel(k == 0 ? delta : 0, noteOn, keys[k], static_cast<uint8_t>(rng.Range(50, 120)));
        }
        uint32_t length = static_cast<uint32_t>(rng.Range(1, 16) * 60);
        for (int k = 0; k < nKeys; ++k) {
            if (velocityZeroOff)
                t.Channel(k == 0 ? length : 0, noteOn, keys[k], 0);
            else
                t.Channel(k == 0 ? length : 0, noteOff, keys[k], 64);
        }
        delta = rng.Percent(30) ? 0 : static_cast<uint32_t>(rng.Range(1, 8) * 30);
        if (rng.Percent(2)) {
            t.Channel(delta, static_cast<uint8_t>(0xE0 | channel), 0, static_cast<uint8_t>(rng.Range(32, 96)));
            delta = 0;
        }
    }
    t.End();
    return t;
}

// ---- Files ----------------------------------------------------------------

struct MidiFile {
    Bytes bytes;
    std::string name;
};

// A song of about `targetSize` bytes, its words in a karaoke (`karStyle`) or a
// lyric track; with bWords false only its notes (a plain MIDI file, no text to find).
MidiFile MakeMidiFile(Rng& rng, int index, bool karStyle, size_t targetSize, bool bWords)
{
    std::string title = MakeTitle(rng);
    Song song = MakeSong(rng);

    std::vector<TrackBuilder> tracks;
    tracks.push_back(ConductorTrack(rng, title));
    int nNoteTracks = rng.Range(3, 7);
    // Karaoke files keep the words right after the conductor track; the
    // melody with its lyrics can be anywhere among the instruments.
    size_t lyricsAt = karStyle ? 1 : static_cast<size_t>(rng.Range(1, nNoteTracks + 1));
    TrackBuilder lyrics = karStyle ? KarWordsTrack(rng, song, title) : LyricMelodyTrack(rng, song, 3);

    size_t used = 14 + tracks[0].Size() + (bWords ? lyrics.Size() : 0);
    size_t share = targetSize > used ? (targetSize - used) / static_cast<size_t>(nNoteTracks) : 64;
    static const uint8_t kChannels[] = {0, 1, 2, 4, 5, 6, 9};
    for (int i = 0; i < nNoteTracks; ++i) {
        size_t jitter = share / 5;
        size_t size = share - jitter + static_cast<size_t>(rng.Range(0, static_cast<int>(2 * jitter)));
        tracks.push_back(NoteTrack(rng, kChannels[i], size));
    }
    if (bWords)
        tracks.insert(tracks.begin() + static_cast<std::ptrdiff_t>(lyricsAt), lyrics);

    MidiFile file;
    file.bytes.insert(file.bytes.end(), {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1});
    PutBE(file.bytes, static_cast<uint32_t>(tracks.size()), 2);
    PutBE(file.bytes, kTicksPerQuarter, 2);
    for (const TrackBuilder& track : tracks)
        track.AppendChunkTo(file.bytes);

    bool karName = karStyle ? rng.Percent(90) : rng.Percent(15);
    std::string ext = karName ? ".kar" : ".mid";
    if (rng.Percent(3))
        ext = karName ? ".KAR" : ".MID";
    char number[16];
    std::snprintf(number, sizeof number, "%05d", index);
    file.name = std::string(number) + " - " + title + ext;
    return file;
}

MidiFile MakeFile(int index)
{
    Rng rng(kSeed ^ (static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ULL));
    bool karStyle = rng.Percent(55);
    size_t targetSize = rng.Percent(3) ? static_cast<size_t>(rng.Range(300000, 600000))
                                       : static_cast<size_t>(rng.Range(20000, 80000));
    return MakeMidiFile(rng, index, karStyle, targetSize, true);
}

// What a music collection holds besides songs with words: songs of 2 to 16 KB,
// a fifth with words and the rest plain MIDI, and between them a quarter of
// other files (pictures, sound, documents) of 1 to 30 KB, which only the
// folder listing sees.
MidiFile MakeMixedFile(int index)
{
    Rng rng(kSeed ^ (static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ULL));
    if (rng.Percent(25)) {
        static const char* const kOtherExtensions[] = {".jpg", ".wav", ".pdf", ".doc", ".sf2", ".mp3"};
        MidiFile file;
        file.bytes.resize(static_cast<size_t>(rng.Range(1000, 30000)));
        for (uint8_t& b : file.bytes)
            b = static_cast<uint8_t>(rng.Next());
        char name[32];
        std::snprintf(name, sizeof name, "%05d - allegato", index);
        file.name = std::string(name) + rng.Pick(kOtherExtensions);
        return file;
    }
    bool bWords = rng.Percent(27);
    bool karStyle = rng.Percent(55);
    return MakeMidiFile(rng, index, karStyle, static_cast<size_t>(rng.Range(2000, 16000)), bWords);
}

// One track of about `targetSize` bytes that never ends before the file does:
// songs' lyric melodies, each followed by a few hundred kilobytes of notes, as
// in a medley saved as a single track. A scan has to read it to the end.
Bytes MakeLongSong(size_t targetSize)
{
    TrackBuilder track;
    for (int i = 0; track.Size() + 14 < targetSize; ++i) {
        Rng rng(kSeed ^ (static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ULL));
        track.Splice(LyricMelodyTrack(rng, MakeSong(rng), 3));
        size_t left = targetSize - track.Size() - 14;
        track.Splice(NoteTrack(rng, 0, std::min(left, static_cast<size_t>(rng.Range(200000, 400000)))));
    }
    track.End();
    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
    PutBE(file, kTicksPerQuarter, 2);
    track.AppendChunkTo(file);
    return file;
}

// Folder f's parent is (f - 1) / kSubfoldersPerFolder, so the tree fans out
// a few levels deep and every level holds files.
fs::path FolderOf(const fs::path& root, int folder)
{
    if (folder == 0)
        return root;
    char name[32];
    std::snprintf(name, sizeof name, "raccolta_%03d", folder);
    return FolderOf(root, (folder - 1) / kSubfoldersPerFolder) / name;
}

bool WriteFile(const fs::path& path, const Bytes& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

int Usage()
{
    std::fprintf(stderr, "usage: versaro-gen-corpus DIR COUNT [--tree] [--shift-jis] [--mixed]\n"
                         "       versaro-gen-corpus --long FILE MEGABYTES\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--long") == 0) {
        char* end = nullptr;
        long mb = std::strtol(argv[3], &end, 10);
        if (*end != '\0' || mb < 1 || mb > 4000)
            return Usage();
        Bytes song = MakeLongSong(static_cast<size_t>(mb) * 1000000);
        if (!WriteFile(argv[2], song)) {
            std::fprintf(stderr, "versaro-gen-corpus: cannot write %s\n", argv[2]);
            return 1;
        }
        std::printf("one song of %.1f MB in %s\n", static_cast<double>(song.size()) / 1e6, argv[2]);
        return 0;
    }
    if (argc < 3)
        return Usage();
    bool tree = false;
    bool mixed = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tree") == 0)
            tree = true;
        else if (std::strcmp(argv[i], "--shift-jis") == 0)
            g_bShiftJis = true;
        else if (std::strcmp(argv[i], "--mixed") == 0)
            mixed = true;
        else
            return Usage();
    }
    char* end = nullptr;
    errno = 0;
    long count = std::strtol(argv[2], &end, 10);
    if (errno != 0 || *end != '\0' || count < 1 || count > 10000000)
        return Usage();

    fs::path root = argv[1];
    unsigned long long total = 0;
    for (int i = 0; i < count; ++i) {
        fs::path folder = tree ? FolderOf(root, i / kFilesPerFolder) : root;
        std::error_code ec;
        fs::create_directories(folder, ec);
        MidiFile file = mixed ? MakeMixedFile(i) : MakeFile(i);
        if (ec || !WriteFile(folder / file.name, file.bytes)) {
            std::fprintf(stderr, "versaro-gen-corpus: cannot write %s\n", (folder / file.name).c_str());
            return 1;
        }
        total += file.bytes.size();
    }
    std::printf("%ld files, %.1f MB in %s\n", count, static_cast<double>(total) / 1e6, root.c_str());
    return 0;
}
