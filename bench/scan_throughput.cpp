// Throughput of ScanLyrics against the cost of just reading the same files.
//
//   versaro-bench-scan [--rounds N] [--code CODE] [--search NAME] DIR|FILE...
//
// Every file is read once first so both measures see a warm page cache. Each
// round times (a) what `dd bs=1M of=/dev/null` does to each file: open, read
// in blocks of 1 MB that nothing looks at, close; and (b) the file opened as
// the program opens it, ScanLyrics into /dev/null, fclose. The two take turns,
// and each round's share (a)/(b) is kept: their median and range are printed,
// so a drift of the machine's speed moves neither figure alone. --search
// names the variant of the search between events (midi/quiet_search.h),
// or "bytes" for none: the byte-by-byte scan.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "midi/lyric_scanner.h"
#include "midi/quiet_search.h"
#include "platform/fs.h"

namespace stdfs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

bool IsMidiName(const stdfs::path& path)
{
    std::string ext = path.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".mid" || ext == ".kar";
}

void CollectFiles(const char* arg, std::vector<std::string>& files)
{
    std::error_code ec;
    if (!stdfs::is_directory(arg, ec)) {
        files.push_back(arg);
        return;
    }
    std::vector<std::string> found;
    for (stdfs::recursive_directory_iterator it(arg, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && IsMidiName(it->path()))
            found.push_back(it->path().string());
    }
    // Directory order is arbitrary; sorting keeps runs comparable.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// (a): the bytes have to reach the program; dd's way is the fastest there is.
double TimeBlockRead(const std::vector<std::string>& files, std::vector<unsigned char>& block)
{
    Clock::time_point start = Clock::now();
    for (const std::string& name : files) {
        int fd = open(name.c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        while (read(fd, block.data(), block.size()) > 0) {
        }
        close(fd);
    }
    return Seconds(start);
}

// With --code, songs are scanned in that multi-byte code.
const CharCode* g_pCode = nullptr;

// With --search, the scan takes that variant of the search, or none.
const char* g_szSearch = nullptr;
QuietSearch g_pfnSearch = nullptr;

ScanResult Scan(FILE* f, FILE* sink)
{
    CStreamSink lines(sink);
    ScanChars chars = g_pCode ? ScanCode(*g_pCode) : kScanBytes;
    if (!g_szSearch)
        return ScanLyrics(f, lines, chars);
    if (!g_pfnSearch)
        return ScanLyricsByteByByte(f, lines, chars);
    return ScanLyricsSearching(f, lines, chars, g_pfnSearch);
}

// FALSE for a name that is neither "bytes" nor a variant that runs here.
BOOL SetSearch(const char* szName)
{
    g_szSearch = szName;
    if (std::strcmp(szName, "bytes") == 0)
        return TRUE;
    for (int i = 0; i < kQuietSearchCount; i++) {
        if (std::strcmp(kQuietSearches[i].szName, szName) == 0 && kQuietSearches[i].pfnRuns()) {
            g_pfnSearch = kQuietSearches[i].pfnSearch;
            return TRUE;
        }
    }
    return FALSE;
}

// (b): the scanner with the program's own reading and an output that costs nothing.
double TimeScan(const std::vector<std::string>& files, FILE* sink, uint64_t& nChars)
{
    Clock::time_point start = Clock::now();
    for (const std::string& name : files) {
        FILE* f = fs::OpenForReading(name.c_str());
        if (!f)
            continue;
        std::setvbuf(f, nullptr, _IONBF, 0);
        ScanResult r = Scan(f, sink);
        nChars += static_cast<uint64_t>(r.nCharsWritten);
        std::fclose(f);
    }
    std::fflush(sink);
    return Seconds(start);
}

// The scanner may stop at a track end, so it need not read whole files.
// Counted outside the timed rounds: asking costs a system call.
void CountScanned(const std::vector<std::string>& files, FILE* sink, uint64_t& nRead, int& nWithLines)
{
    for (const std::string& name : files) {
        FILE* f = std::fopen(name.c_str(), "rb");
        if (!f)
            continue;
        ScanResult r = Scan(f, sink);
        // The scanner reads the file past the stream: the file tells where it stopped.
        off_t pos = lseek(fileno(f), 0, SEEK_CUR);
        if (pos > 0)
            nRead += static_cast<uint64_t>(pos);
        if (r.bLineWritten)
            ++nWithLines;
        std::fclose(f);
    }
}

int Usage()
{
    std::fprintf(stderr, "usage: versaro-bench-scan [--rounds N] [--code CODE] [--search NAME] DIR|FILE...\n");
    std::fprintf(stderr, "NAME: bytes");
    for (int i = 0; i < kQuietSearchCount; i++) {
        if (kQuietSearches[i].pfnRuns())
            std::fprintf(stderr, ", %s", kQuietSearches[i].szName);
    }
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 7;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
            if (rounds < 1)
                return Usage();
        } else if (std::strcmp(argv[i], "--code") == 0 && i + 1 < argc) {
            g_pCode = CharCodeNamed(argv[++i]);
            if (!g_pCode)
                return Usage();
        } else if (std::strcmp(argv[i], "--search") == 0 && i + 1 < argc) {
            if (!SetSearch(argv[++i]))
                return Usage();
        } else {
            CollectFiles(argv[i], files);
        }
    }
    if (files.empty())
        return Usage();

    // Warm-up: one read of everything.
    uint64_t totalBytes = 0;
    for (const std::string& name : files) {
        std::error_code ec;
        uintmax_t size = stdfs::file_size(name, ec);
        if (ec) {
            std::fprintf(stderr, "versaro-bench-scan: cannot read %s\n", name.c_str());
            return 1;
        }
        totalBytes += size;
    }
    std::vector<unsigned char> block(size_t(1) << 20);
    TimeBlockRead(files, block);

    FILE* sink = std::fopen("/dev/null", "wb");
    if (!sink) {
        std::fprintf(stderr, "versaro-bench-scan: cannot open /dev/null\n");
        return 1;
    }

    std::vector<double> readTimes;
    std::vector<double> scanTimes;
    std::vector<double> shares;
    uint64_t nChars = 0;
    for (int round = 0; round < rounds; ++round) {
        double read;
        double scan;
        // Alternating the order keeps a drift in machine speed from favouring one.
        if (round % 2 == 0) {
            read = TimeBlockRead(files, block);
            scan = TimeScan(files, sink, nChars);
        } else {
            scan = TimeScan(files, sink, nChars);
            read = TimeBlockRead(files, block);
        }
        readTimes.push_back(read);
        scanTimes.push_back(scan);
        shares.push_back(read / scan);
    }

    uint64_t nRead = 0;
    int nWithLines = 0;
    CountScanned(files, sink, nRead, nWithLines);
    std::fclose(sink);

    std::sort(readTimes.begin(), readTimes.end());
    std::sort(scanTimes.begin(), scanTimes.end());
    std::sort(shares.begin(), shares.end());
    double mb = static_cast<double>(totalBytes) / 1e6;
    double readTime = readTimes[readTimes.size() / 2];
    double scanTime = scanTimes[scanTimes.size() / 2];
    std::printf("files        %zu, %.1f MB (MB = 10^6 bytes), medians of %d rounds\n", files.size(), mb, rounds);
    std::printf("dd bs=1M     %9.4f s  %8.1f MB/s\n", readTime, mb / readTime);
    std::printf("ScanLyrics   %9.4f s  %8.1f MB/s  (search: %s)\n", scanTime, mb / scanTime,
                g_szSearch ? g_szSearch : "the processor's");
    std::printf("share        scanner/dd = %.3f (rounds: %.3f to %.3f)\n", shares[shares.size() / 2], shares.front(),
                shares.back());
    std::printf("scanner read %.1f%% of the bytes (stops at a track end once enough text is out), %.1f MB/s of those\n",
                100.0 * static_cast<double>(nRead) / static_cast<double>(totalBytes),
                static_cast<double>(nRead) / 1e6 / scanTime);
    std::printf("lyrics       %d of %zu files with a counting line, %llu chars per round\n", nWithLines,
                files.size(), static_cast<unsigned long long>(nChars / static_cast<uint64_t>(rounds)));
    return 0;
}
