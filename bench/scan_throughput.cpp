// Throughput of ScanLyrics against the cost of just reading the same files.
//
//   versaro-bench-scan [--rounds N] [--code CODE] DIR|FILE...
//
// Every file is read once first so both measures see a warm page cache. Each
// round times (a) fopen + fread of the whole file + a sum over its bytes +
// fclose, the floor for any reader, and (b) fopen + ScanLyrics into /dev/null
// + fclose. The best round of each is kept, since slow rounds only measure
// interference.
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

#include "extract/lyric_scanner.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

bool IsMidiName(const fs::path& path)
{
    std::string ext = path.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".mid" || ext == ".kar";
}

void CollectFiles(const char* arg, std::vector<std::string>& files)
{
    std::error_code ec;
    if (!fs::is_directory(arg, ec)) {
        files.push_back(arg);
        return;
    }
    std::vector<std::string> found;
    for (fs::recursive_directory_iterator it(arg, ec), end; !ec && it != end; it.increment(ec)) {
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

// (a): the bytes have to reach the program, and every one is looked at.
double TimeReadLimit(const std::vector<std::string>& files, std::vector<unsigned char>& buffer, uint64_t& checksum)
{
    Clock::time_point start = Clock::now();
    for (const std::string& name : files) {
        FILE* f = std::fopen(name.c_str(), "rb");
        if (!f)
            continue;
        size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        for (size_t i = 0; i < n; ++i)
            checksum += buffer[i];
        std::fclose(f);
    }
    return Seconds(start);
}

// With --code, songs are scanned in that multi-byte code.
const CharCode* g_pCode = nullptr;

ScanResult Scan(FILE* f, FILE* sink)
{
    if (!g_pCode)
        return ScanLyrics(f, sink);
    CStreamSink lines(sink);
    return ScanLyrics(f, lines, ScanCode(*g_pCode));
}

// (b): the scanner with its own stdio reads and an output that costs nothing.
double TimeScan(const std::vector<std::string>& files, FILE* sink, uint64_t& nChars)
{
    Clock::time_point start = Clock::now();
    for (const std::string& name : files) {
        FILE* f = std::fopen(name.c_str(), "rb");
        if (!f)
            continue;
        ScanResult r = Scan(f, sink);
        nChars += static_cast<uint64_t>(r.nCharsWritten);
        std::fclose(f);
    }
    std::fflush(sink);
    return Seconds(start);
}

// The scanner may stop at a track end, so it need not read whole files.
// Counted outside the timed rounds: ftell costs a system call.
void CountScanned(const std::vector<std::string>& files, FILE* sink, uint64_t& nRead, int& nWithLines)
{
    for (const std::string& name : files) {
        FILE* f = std::fopen(name.c_str(), "rb");
        if (!f)
            continue;
        ScanResult r = Scan(f, sink);
        long pos = std::ftell(f);
        if (pos > 0)
            nRead += static_cast<uint64_t>(pos);
        if (r.bLineWritten)
            ++nWithLines;
        std::fclose(f);
    }
}

int Usage()
{
    std::fprintf(stderr, "usage: versaro-bench-scan [--rounds N] [--code CODE] DIR|FILE...\n");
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
        } else {
            CollectFiles(argv[i], files);
        }
    }
    if (files.empty())
        return Usage();

    // Warm-up: one read of everything, which also sizes the buffer.
    uint64_t totalBytes = 0;
    size_t largest = 0;
    for (const std::string& name : files) {
        std::error_code ec;
        uintmax_t size = fs::file_size(name, ec);
        if (ec) {
            std::fprintf(stderr, "versaro-bench-scan: cannot read %s\n", name.c_str());
            return 1;
        }
        totalBytes += size;
        largest = std::max(largest, static_cast<size_t>(size));
    }
    std::vector<unsigned char> buffer(largest + 1);
    uint64_t checksum = 0;
    TimeReadLimit(files, buffer, checksum);

    FILE* sink = std::fopen("/dev/null", "wb");
    if (!sink) {
        std::fprintf(stderr, "versaro-bench-scan: cannot open /dev/null\n");
        return 1;
    }

    double bestRead = 1e30;
    double bestScan = 1e30;
    uint64_t nChars = 0;
    for (int round = 0; round < rounds; ++round) {
        // Alternating the order keeps a drift in machine speed from favouring one.
        if (round % 2 == 0) {
            bestRead = std::min(bestRead, TimeReadLimit(files, buffer, checksum));
            bestScan = std::min(bestScan, TimeScan(files, sink, nChars));
        } else {
            bestScan = std::min(bestScan, TimeScan(files, sink, nChars));
            bestRead = std::min(bestRead, TimeReadLimit(files, buffer, checksum));
        }
    }

    uint64_t nRead = 0;
    int nWithLines = 0;
    CountScanned(files, sink, nRead, nWithLines);
    std::fclose(sink);

    double mb = static_cast<double>(totalBytes) / 1e6;
    double readRate = mb / bestRead;
    double scanRate = mb / bestScan;
    std::printf("files        %zu, %.1f MB (MB = 10^6 bytes), best of %d rounds\n", files.size(), mb, rounds);
    std::printf("read limit   %9.4f s  %8.1f MB/s\n", bestRead, readRate);
    std::printf("ScanLyrics   %9.4f s  %8.1f MB/s\n", bestScan, scanRate);
    std::printf("ratio        scanner/limit = %.3f\n", scanRate / readRate);
    std::printf("scanner read %.1f%% of the bytes (stops at a track end once enough text is out), %.1f MB/s of those\n",
                100.0 * static_cast<double>(nRead) / static_cast<double>(totalBytes),
                static_cast<double>(nRead) / 1e6 / bestScan);
    std::printf("lyrics       %d of %zu files with a counting line, %llu chars per round\n", nWithLines,
                files.size(), static_cast<unsigned long long>(nChars / static_cast<uint64_t>(rounds)));
    std::printf("checksum     %llu\n", static_cast<unsigned long long>(checksum));
    return 0;
}
