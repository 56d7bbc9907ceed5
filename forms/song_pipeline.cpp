// The song pipeline: one song read into every file it gives.
//
// A song is scanned once, as bytes, and again only when a code needs whole
// characters:
// - With UTF-8 the scanner keeps a character whole where a full line would
//   cut it. When the words then turn out not to be UTF-8 after all, the song
//   is scanned again byte by byte, so that their lines are the same as without
//   UTF-8; that happens only for songs where a full line met a high byte.
// - With --utf8 and "auto", words that may be in a code of more than one byte
//   a character are read whole in all such codes for the detector, and whole
//   in each of them, so that the lines of the code it names are there. The
//   detector needs the characters whole: on words read byte by byte, whose
//   characters a backslash may have cut, it names no code for many such songs.
// The second scan reads each of these ways in one pass, each with a state of
// its own, so its lines are those of a scan in that way alone; when the words
// are read byte by byte again and their code may still be left open, it reads
// them whole in every code as well.
// The timed forms read the song once, into memory, and scan it there.
#include "forms/song_pipeline.h"

#include <algorithm>
#include <cstdint>

#include "forms/ass_format.h"
#include "forms/json_format.h"
#include "forms/lrc_format.h"
#include "midi/utf8.h"
#include "platform/fs.h"
#include "song/singer_finder.h"

namespace {

const size_t kReadRoom = 65536;
// Between two asks of the stop request, for a file of known size.
const size_t kSizedBlock = 1 << 20;
// Room that one song leaves to the next; what a bigger song took is let go.
const size_t kKeptRoom = size_t(1) << 20;

// What a scan leaves of the text: kOutcomeKept when it is worth keeping.
ExtractOutcome OutcomeOf(const ScanResult& result)
{
    if (result.bStopped)
        return kOutcomeStopped;
    if (result.bReadError)
        return kOutcomeCannotRead;
    if (!result.bLineWritten || result.nCharsWritten < kMinChars)
        return kOutcomeTooShort;
    return kOutcomeKept;
}

BOOL IsComplete(const ScanResult& result)
{
    return !result.bReadError && !result.bStopped;
}

template <typename T>
void LetBigRoomGo(T& bytes)
{
    if (bytes.capacity() > kKeptRoom)
        T().swap(bytes);
}

}  // namespace

CSongPipeline::CSongPipeline(const SongOptions& options)
    : m_options(options), m_whole(static_cast<size_t>(1 + MultiByteCodeCount()))
{
    // The options' code is one the system decodes.
    m_decoder.SetFromCode(m_options.FromCode());
}

void CSongPipeline::Run(FILE* in, const char* name, SongOutputs& out, CLineSink* pTextSink, CStopCheck* pStop,
                        long long nSize)
{
    Source src = {in, pStop, nSize, nullptr, 0};
    Make(src, name, out, pTextSink);
}

void CSongPipeline::Run(const unsigned char* song, size_t size, const char* name, SongOutputs& out,
                        CLineSink* pTextSink)
{
    Source src = {nullptr, nullptr, -1, song, size};
    Make(src, name, out, pTextSink);
}

void CSongPipeline::Make(Source& src, const char* name, SongOutputs& out, CLineSink* pTextSink)
{
    for (int i = 0; i < kSongFiles; i++) {
        LetBigRoomGo(out.bytes[i]);
        out.bytes[i].clear();
        out.names[i].Empty();
        out.outcomes[i] = kOutcomeNotAsked;
    }
    SetSongFileName(out.names[kFileText], name, kFileText);

    m_nScans = 0;
    out.bTimed = FALSE;
    ScanResult r = {0, FALSE, FALSE, FALSE, FALSE};
    BOOL bTooBig = FALSE;
    if (!m_options.IsNeeded()) {
        // Streamed: a song may hold far more text than memory.
        CStringSink sink(out.bytes[kFileText]);
        r = Scan(src, kScanBytes, pTextSink ? *pTextSink : sink);
    } else {
        // Timed forms need the whole file anyway: it is read once and scanned in memory.
        if (m_options.WantsTimes() && !src.pSong) {
            size_t nHeld = 0;
            if (src.nSize > static_cast<long long>(kMaxHeldSong))
                bTooBig = TRUE;
            else
                nHeld = ReadWholeSong(src.in, src.pStop, src.nSize, m_file, r, bTooBig);
            if (bTooBig) {
                std::rewind(src.in);
            } else {
                src.pSong = m_file.data();
                src.nSongSize = nHeld;
            }
        }
        if (IsComplete(r))
            r = ScanText(src);
        if (IsComplete(r))
            m_text.MakeText(m_options.bUtf8 ? &m_decoder : nullptr, out.bytes[kFileText]);
    }
    out.scan = r;
    out.nScans = m_nScans;
    out.outcomes[kFileText] = OutcomeOf(r);
    if (m_options.WantsTimes() && IsComplete(r) && (out.outcomes[kFileText] == kOutcomeKept || m_options.bShortTexts))
        MakeTimedForms(src, name, bTooBig, out);

    // Only this song needed these.
    LetBigRoomGo(m_file);
    if (m_text.Bytes().capacity() > kKeptRoom)
        m_text = CSongText();
    for (CSongText& whole : m_whole) {
        if (whole.Bytes().capacity() > kKeptRoom)
            whole = CSongText();
    }
}

ScanResult CSongPipeline::Scan(Source& src, ScanChars chars, CLineSink& sink)
{
    m_nScans++;
    if (src.pSong)
        return ScanLyrics(src.pSong, src.nSongSize, sink, chars);
    return ScanLyrics(src.in, sink, chars, src.pStop, src.nSize);
}

ScanResult CSongPipeline::ScanAgain(Source& src, BOOL bBytes, BOOL bWhole, ScanResult* whole)
{
    ScanChars chars[kMaxScanWays];
    CLineSink* outs[kMaxScanWays];
    ScanResult results[kMaxScanWays];
    int n = 0;
    if (bBytes) {
        m_text.Clear();
        m_chars = kScanBytes;
        chars[n] = kScanBytes;
        outs[n++] = &m_text;
    }
    for (size_t i = 0; bWhole && i < m_whole.size(); i++) {
        m_whole[i].Clear();
        chars[n] = ScanCode(i == 0 ? AnyDoubleByteCode() : MultiByteCodeAt(static_cast<int>(i) - 1));
        outs[n++] = &m_whole[i];
    }
    m_nScans++;
    if (src.pSong) {
        ScanLyricsInWays(src.pSong, src.nSongSize, chars, outs, n, results);
    } else {
        std::rewind(src.in);
        ScanLyricsInWays(src.in, src.pStop, src.nSize, chars, outs, n, results);
    }
    if (bWhole)
        std::copy(results + (bBytes ? 1 : 0), results + n, whole);
    return results[0];
}

ScanResult CSongPipeline::ScanText(Source& src)
{
    const CharCode* pCode = m_options.MultiByteCode();
    const BOOL bUtf8 = m_options.bUtf8;
    ScanChars chars = pCode ? ScanCode(*pCode) : bUtf8 || m_options.IsFromUtf8() ? kScanUtf8 : kScanBytes;
    m_chars = chars;
    m_text.Clear();
    ScanResult r = Scan(src, chars, m_text);
    // Only words in UTF-8 with their code guessed may be left open.
    const BOOL bMayStayOpen = bUtf8 && m_decoder.IsAuto();
    ScanResult whole[kMaxScanWays];
    BOOL bWholeRead = FALSE;
    if (IsComplete(r) && r.bCharKeptWhole && !IsValidUtf8(m_text.Bytes().data(), m_text.Bytes().size())) {
        r = ScanAgain(src, TRUE, bMayStayOpen, whole);
        bWholeRead = bMayStayOpen;
    }
    if (!IsComplete(r))
        return r;
    const std::string& words = m_text.Bytes();
    if (bUtf8 && !m_decoder.BeginSong(words.data(), words.size())) {
        if (!bWholeRead)
            ScanAgain(src, FALSE, TRUE, whole);
        return TakeWholeCode(whole, r);
    }
    if (!bUtf8 && m_options.WantsTimes()) {
        // The timed forms decode the lines of the text file as they are.
        m_decoder.BeginSong(words.data(), words.size());
    }
    return r;
}

ScanResult CSongPipeline::TakeWholeCode(const ScanResult* whole, const ScanResult& first)
{
    if (!IsComplete(whole[0]))
        return whole[0];
    const CharCode* pCode = m_decoder.DetectWhole(m_whole[0].Bytes().data(), m_whole[0].Bytes().size());
    if (!pCode)
        return first;
    size_t i = 1;
    while (&MultiByteCodeAt(static_cast<int>(i) - 1) != pCode)
        i++;
    if (!IsComplete(whole[i]))
        return whole[i];
    if (!m_decoder.TakeWhole(m_whole[i].Bytes().data(), m_whole[i].Bytes().size()))
        return first;
    std::swap(m_text, m_whole[i]);
    m_chars = ScanCode(*pCode);
    return whole[i];
}

// Every timed form is made from the timed lines in UTF-8, whatever the text
// file's code: the music players that read .lrc files read UTF-8.
void CSongPipeline::MakeTimedForms(const Source& src, const char* name, BOOL bTooBig, SongOutputs& out)
{
    if (src.pSong)
        m_text.ReadLaterTracks(src.pSong, src.nSongSize, m_chars);
    const BOOL bTimed = src.pSong && m_text.TimeLines(src.pSong, src.nSongSize, m_timing);
    if (bTimed) {
        m_text.MakeTimedLyrics(src.pSong, m_timing, &m_decoder, name, m_timed);
        if (m_options.bLeadOnly)
            KeepLead(m_timed);
    }
    out.bTimed = bTimed;
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        SongFile file = static_cast<SongFile>(i);
        if (!m_options.Wants(file))
            continue;
        if (!bTimed) {
            out.outcomes[file] = bTooBig ? kOutcomeTooBigForTimes : kOutcomeNoTimes;
            continue;
        }
        if (file == kFileLrc)
            WriteLrc(m_timed, m_options.lrcForm, m_options.nOffset, out.bytes[file]);
        else if (file == kFileAss)
            WriteAss(m_timed, m_options.nOffset, out.bytes[file]);
        else
            WriteJson(m_timed, name, m_decoder.CodeName(), m_options.nOffset, out.bytes[file]);
        SetSongFileName(out.names[file], name, file);
        out.outcomes[file] = kOutcomeKept;
    }
}

// A file of known size is read up to that size, which spares the read that finds the end.
size_t ReadWholeSong(FILE* in, CStopCheck* pStop, long long nSize, std::vector<unsigned char>& room, ScanResult& r,
                     BOOL& bTooBig)
{
    const BOOL bSized = nSize > 0 && static_cast<unsigned long long>(nSize) < SIZE_MAX / 2;
    size_t nRead = 0;
    for (;;) {
        if (pStop && pStop->StopRequested()) {
            r.bStopped = TRUE;
            return nRead;
        }
        size_t want;
        if (bSized) {
            // The room grows with what is read, not with what the size promises.
            want = std::min(static_cast<size_t>(nSize) - nRead, kSizedBlock);
            if (room.size() < nRead + want)
                room.resize(nRead + want);
        } else {
            if (room.size() - nRead < kReadRoom)
                room.resize(nRead + kReadRoom * 2);
            want = room.size() - nRead;
        }
        long long n = fs::ReadInput(in, room.data() + nRead, want);
        if (n < 0) {
            r.bReadError = TRUE;
            return nRead;
        }
        nRead += static_cast<size_t>(n);
        if (nRead > kMaxHeldSong) {
            bTooBig = TRUE;
            return nRead;
        }
        if (n == 0)
            return nRead;
        if (bSized && nRead == static_cast<size_t>(nSize))
            return nRead;
    }
}
