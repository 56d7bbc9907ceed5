// A yardstick for the folder run built on a general MIDI library: every
// .mid/.kar under a tree is read whole with portSMF, and its lyric (FF 05)
// or, failing those, its karaoke text (FF 01) events go to a .txt beside it.
// The text rules are deliberately simple; this measures the cost of parsing
// the whole file into a sequence, not the quality of the lyrics.
//
//   versaro-bench-portsmf DIR
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <allegro.h>

namespace fs = std::filesystem;

namespace {

bool IsMidiName(const fs::path& path)
{
    std::string ext = path.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".mid" || ext == ".kar";
}

// Lyric events carry their own line ends (CR or LF).
void AppendLyric(std::string& out, const char* text)
{
    for (const char* p = text; *p; ++p) {
        if (*p == '\r' || *p == '\n') {
            out += '\n';
            if (p[0] == '\r' && p[1] == '\n')
                ++p;
        } else {
            out += *p;
        }
    }
}

// Karaoke text: '@' lines are information, '\' opens a paragraph, '/' a line.
void AppendKarText(std::string& out, const char* text)
{
    if (text[0] == '@' || text[0] == '%')
        return;
    if (text[0] == '\\') {
        out += out.empty() ? "" : "\n\n";
        ++text;
    } else if (text[0] == '/') {
        out += '\n';
        ++text;
    }
    out += text;
}

std::string CollectLyrics(Alg_seq& seq)
{
    std::string lyrics;
    std::string texts;
    for (int t = 0; t < seq.tracks(); ++t) {
        Alg_track& track = *seq.track(t);
        for (int i = 0; i < track.length(); ++i) {
            Alg_event_ptr e = track[i];
            if (!e->is_update() || e->get_update_type() != 's')
                continue;
            const char* attr = e->get_attribute();
            if (std::strcmp(attr, "lyrics") == 0)
                AppendLyric(lyrics, e->get_string_value());
            else if (std::strcmp(attr, "texts") == 0)
                AppendKarText(texts, e->get_string_value());
        }
    }
    return lyrics.empty() ? texts : lyrics;
}

bool Extract(const fs::path& path)
{
    Alg_seq seq(path.c_str(), true);
    if (seq.get_read_error() != alg_no_error)
        return false;
    std::string text = CollectLyrics(seq);
    if (text.empty())
        return false;
    if (text.back() != '\n')
        text += '\n';
    fs::path txt = path;
    txt.replace_extension(".txt");
    FILE* f = std::fopen(txt.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: versaro-bench-portsmf DIR\n");
        return 2;
    }
    unsigned long nFiles = 0;
    unsigned long nWritten = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(argv[1], ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || !IsMidiName(it->path()))
            continue;
        ++nFiles;
        if (Extract(it->path()))
            ++nWritten;
    }
    std::printf("%lu files, %lu .txt written\n", nFiles, nWritten);
    return 0;
}
