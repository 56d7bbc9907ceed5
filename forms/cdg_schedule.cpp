// The packet plan of a CD+G screen (see cdg_schedule.h).
#include "forms/cdg_schedule.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

const CdgColour kCdgSungColourTable[kCdgSungColours] = {
    {15, 13, 0},    // gold
    {0, 11, 15},    // sky blue
    {15, 6, 11},    // pink
    {7, 15, 0},     // chartreuse
    {15, 4, 0},     // orange red
    {14, 8, 14},    // violet
    {4, 13, 12},    // turquoise
    {15, 6, 4},     // tomato
    {14, 14, 8},    // khaki
    {3, 12, 3},     // lime green: together
};

namespace {

int PaletteOf(int singer)
{
    return (singer % kCdgSungColours + kCdgSungColours) % kCdgSungColours;
}

}  // namespace

const CdgColour& CdgSungColour(int singer)
{
    return kCdgSungColourTable[PaletteOf(singer)];
}

int64_t CdgPacketOf(int64_t us)
{
    return (us * kCdgPacketsPerSecond + 500000) / 1000000;
}

namespace {

const int64_t kNever = std::numeric_limits<int64_t>::max() / 2;
const size_t kNone = static_cast<size_t>(-1);

struct TileOp {
    bool bXor;
    int nColour0;
    int nColour1;
    int nRow;
    int nColumn;
    CdgTileRows rows;
};

// Work of one or more packets that waits for others' and for its time.
struct Task {
    std::vector<TileOp> ops;   // none for a load of the colour table
    size_t nNext = 0;
    int64_t nRelease = 0;      // the first packet it may take
    int64_t nDeadline = kNever;
    int nWaits = 0;            // the tasks, or the syllable's change, it waits for
    std::vector<size_t> dependents;
    bool bDone = false;
    int nReadies = -1;         // for a syllable's first moves: the syllable, ready to change once done
    int nResets = -1;          // for a reset: the ready colour, 0 to 7, shown as unsung again
};

class CPlanner {
public:
    CPlanner(const CdgScreen& screen, std::string& out) : m_screen(screen), m_out(out) {}

    CdgSummary Run(int64_t length);

private:
    size_t AddTask(int64_t release, int64_t deadline)
    {
        m_tasks.emplace_back();
        m_tasks.back().nRelease = release;
        m_tasks.back().nDeadline = deadline;
        return m_tasks.size() - 1;
    }
    void Wait(size_t task, size_t on)
    {
        m_tasks[task].nWaits++;
        m_tasks[on].dependents.push_back(task);
    }
    void Plan();
    void AddDraws(const CdgScreenLine& line, std::vector<TileOp>& ops) const;
    size_t AddClear(const CdgScreenLine& line);
    void Released(size_t task);
    void Complete(size_t task);
    void PutColours();
    void Put(const TileOp& op);
    bool Flip(int64_t packet);
    void PlanColours();
    // The ready colour of the syllable `order`-th to change, and its place
    // among the ready colours.
    size_t ReadyPlace(size_t order) const { return order % m_readies.size(); }
    int Ready(size_t order) const { return m_readies[ReadyPlace(order)]; }

    const CdgScreen& m_screen;
    std::string& m_out;
    std::vector<Task> m_tasks;
    // The syllables in the order they change, and by that order each one's
    // packet, whether its pixels are in its ready colour, and its moves to
    // the sung colour, which wait for its change.
    std::vector<size_t> m_order;
    std::vector<int64_t> m_times;
    std::vector<bool> m_ready;
    std::vector<size_t> m_moveTasks;
    std::vector<size_t> m_resets;      // each ready colour's reset for its next syllable, or kNone
    std::vector<bool> m_dirty;         // each ready colour free of pixels but still shown as sung
    CdgColour m_colours[kCdgColours] = {};   // the table as last loaded, or about to be
    int m_sung[kCdgSungColours] = {};        // each sung colour's place in it, for the song's singers
    std::vector<int> m_readies;              // the places of the colours about to change
    size_t m_nNextFlip = 0;
    size_t m_nOpen = 0;                // tasks not done
    CdgSummary m_summary;
    using Entry = std::pair<int64_t, size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> m_waiting;   // by release
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> m_due;       // by deadline
};

// The tasks: each line drawn once its slot's line before is done, over it;
// each syllable moved to its ready colour once its line is drawn and that
// colour is free; moved on to its sung colour after its change; lines
// cleared at their time.
void CPlanner::Plan()
{
    const std::vector<CdgScreenLine>& lines = m_screen.lines;
    const std::vector<CdgSyllable>& syllables = m_screen.syllables;
    std::vector<size_t> draws(lines.size()), clears(lines.size(), kNone);
    std::vector<std::vector<size_t>> lineMoves(lines.size());
    PlanColours();
    for (size_t i = 0; i < lines.size(); i++) {
        const CdgScreenLine& line = lines[i];
        draws[i] = AddTask(CdgPacketOf(line.nShow), CdgPacketOf(line.nStart));
        std::vector<TileOp>& ops = m_tasks[draws[i]].ops;
        AddDraws(line, ops);
        if (line.nBefore >= 0 && lines[static_cast<size_t>(line.nBefore)].nClear < 0) {
            // The line before's tiles that this one does not cover are blanked.
            for (const CdgTile& tile : lines[static_cast<size_t>(line.nBefore)].tiles)
                if (std::none_of(line.tiles.begin(), line.tiles.end(),
                                 [&](const CdgTile& t) { return t.nColumn == tile.nColumn; }))
                    ops.push_back({false, kCdgBackground, kCdgBackground, line.nRow, tile.nColumn, {}});
            std::sort(ops.begin(), ops.end(), [](const TileOp& a, const TileOp& b) { return a.nColumn < b.nColumn; });
        }
        if (line.nClear >= 0)
            clears[i] = AddClear(line);
    }
    // The title screen: on rows of its own, drawn at once and cleared as the
    // first lines come up.
    for (const CdgScreenLine& title : m_screen.titles) {
        const size_t draw = AddTask(CdgPacketOf(title.nShow), CdgPacketOf(title.nClear));
        AddDraws(title, m_tasks[draw].ops);
        const size_t clear = AddClear(title);
        Wait(clear, draw);
    }
    // Syllables change by their times, so that those of lines sung at once
    // (two singers) change together; but none before a syllable of the
    // slot's line before its own, which must be sung before its line is
    // drawn.
    std::vector<int64_t> after(syllables.size()), lineLatest(lines.size(), 0);
    int64_t latest = 0;
    size_t done = 0;   // the lines whose latest time is in `latest`
    for (size_t s = 0; s < syllables.size(); s++) {
        const size_t line = static_cast<size_t>(syllables[s].pieces.back().nLine);
        for (; done + kCdgSlots <= line; done++)
            latest = std::max(latest, lineLatest[done]);
        after[s] = std::max(syllables[s].nTime, latest);
        lineLatest[line] = std::max(lineLatest[line], after[s]);
    }
    m_order.resize(syllables.size());
    for (size_t s = 0; s < syllables.size(); s++)
        m_order[s] = s;
    std::stable_sort(m_order.begin(), m_order.end(), [&](size_t a, size_t b) { return after[a] < after[b]; });
    m_times.resize(syllables.size());
    for (size_t k = 0; k < syllables.size(); k++)
        m_times[k] = std::max(CdgPacketOf(after[m_order[k]]), k ? m_times[k - 1] : 0);
    m_ready.assign(syllables.size(), false);
    m_moveTasks.resize(syllables.size());
    m_resets.assign(m_readies.size(), kNone);
    m_dirty.assign(m_readies.size(), false);
    std::vector<size_t> firstMoves(syllables.size());
    for (size_t s = 0; s < syllables.size(); s++) {
        const CdgSyllable& syllable = syllables[m_order[s]];
        const int ready = Ready(s);
        const int sung = m_sung[PaletteOf(syllable.nSinger)];
        firstMoves[s] = AddTask(0, m_times[s]);
        m_tasks[firstMoves[s]].nReadies = static_cast<int>(s);
        const size_t next = s + m_readies.size();   // the next to take its ready colour
        m_moveTasks[s] = AddTask(0, next < syllables.size() ? m_times[next] : kNever);
        m_tasks[m_moveTasks[s]].nWaits = 1;   // its change
        for (const CdgPiece& piece : syllable.pieces) {
            const int row = lines[static_cast<size_t>(piece.nLine)].nRow;
            for (const CdgTile& tile : piece.tiles) {
                TileOp op = {true, 0, kCdgUnsung ^ ready, row, tile.nColumn, {}};
                std::memcpy(op.rows, tile.rows, sizeof op.rows);
                m_tasks[firstMoves[s]].ops.push_back(op);
                op.nColour1 = ready ^ sung;
                m_tasks[m_moveTasks[s]].ops.push_back(op);
            }
            if (std::find(m_tasks[draws[piece.nLine]].dependents.begin(), m_tasks[draws[piece.nLine]].dependents.end(),
                          firstMoves[s]) == m_tasks[draws[piece.nLine]].dependents.end())
                Wait(firstMoves[s], draws[piece.nLine]);
            lineMoves[static_cast<size_t>(piece.nLine)].push_back(m_moveTasks[s]);
        }
        if (s >= m_readies.size()) {
            // Its ready colour, shown as sung for the syllable before, is
            // shown as unsung again before its pixels move there.
            const size_t reset = AddTask(0, m_times[s]);
            m_tasks[reset].nResets = static_cast<int>(ReadyPlace(s));
            Wait(reset, m_moveTasks[s - m_readies.size()]);
            Wait(firstMoves[s], reset);
        }
    }
    for (size_t i = 0; i < lines.size(); i++) {
        const int before = lines[i].nBefore;
        if (before >= 0) {
            for (size_t move : lineMoves[static_cast<size_t>(before)])
                Wait(draws[i], move);
            if (clears[static_cast<size_t>(before)] != kNone)
                Wait(draws[i], clears[static_cast<size_t>(before)]);
        }
        if (clears[i] != kNone)
            for (size_t move : lineMoves[i])
                Wait(clears[i], move);
    }
    m_nOpen = m_tasks.size();
    for (size_t t = 0; t < m_tasks.size(); t++)
        if (m_tasks[t].nWaits == 0)
            Released(t);
}

// Appends the plain tiles that draw `line`, its letters over the background.
void CPlanner::AddDraws(const CdgScreenLine& line, std::vector<TileOp>& ops) const
{
    for (const CdgTile& tile : line.tiles) {
        ops.push_back({false, kCdgBackground, line.bSungColour ? m_sung[0] : kCdgUnsung, line.nRow, tile.nColumn, {}});
        std::memcpy(ops.back().rows, tile.rows, sizeof tile.rows);
    }
}

// A task that blanks the tiles of `line` at its time to be cleared.
size_t CPlanner::AddClear(const CdgScreenLine& line)
{
    const size_t clear = AddTask(CdgPacketOf(line.nClear), CdgPacketOf(line.nClear) + kCdgPacketsPerSecond);
    for (const CdgTile& tile : line.tiles)
        m_tasks[clear].ops.push_back({false, kCdgBackground, kCdgBackground, line.nRow, tile.nColumn, {}});
    return clear;
}

// The table's places: the sung colours of the song's singers (the first
// singer's always, for the title) from 2 on, those past the lower half's
// from 15 down, and the other places of the upper half for the syllables
// about to change, which one load of the upper half shows in their sung
// colours.
void CPlanner::PlanColours()
{
    bool used[kCdgSungColours] = {true};
    for (const CdgSyllable& s : m_screen.syllables)
        used[PaletteOf(s.nSinger)] = true;
    m_colours[kCdgBackground] = kCdgBackgroundColour;
    m_colours[kCdgUnsung] = kCdgUnsungColour;
    int low = kCdgUnsung + 1, high = kCdgColours - 1;
    for (int c = 0; c < kCdgSungColours; c++) {
        if (!used[c])
            continue;
        m_sung[c] = low < 8 ? low++ : high--;
        m_colours[m_sung[c]] = kCdgSungColourTable[c];
    }
    for (int place = 8; place <= high; place++) {
        m_readies.push_back(place);
        m_colours[place] = kCdgUnsungColour;
    }
}

void CPlanner::Released(size_t task)
{
    const Task& t = m_tasks[task];
    if (t.nResets >= 0) {
        // Its colour is free of pixels now, and shown as unsung at the next
        // load of the table, this reset's or a syllable's change.
        m_dirty[static_cast<size_t>(t.nResets)] = true;
        m_resets[static_cast<size_t>(t.nResets)] = task;
    }
    m_waiting.push({t.nRelease, task});
}

void CPlanner::Complete(size_t task)
{
    Task& t = m_tasks[task];
    if (t.bDone)
        return;
    t.bDone = true;
    m_nOpen--;
    if (t.nReadies >= 0)
        m_ready[static_cast<size_t>(t.nReadies)] = true;
    for (size_t d : t.dependents)
        if (--m_tasks[d].nWaits == 0)
            Released(d);
}

void CPlanner::PutColours()
{
    // Every free colour is shown as unsung again.
    for (size_t e = 0; e < m_readies.size(); e++) {
        if (!m_dirty[e])
            continue;
        m_dirty[e] = false;
        m_colours[m_readies[e]] = kCdgUnsungColour;
        if (m_resets[e] != kNone)
            Complete(m_resets[e]);
        m_resets[e] = kNone;
    }
    unsigned char packet[kCdgPacketSize];
    PutCdgColours(packet, true, m_colours + 8);
    m_out.append(reinterpret_cast<const char*>(packet), kCdgPacketSize);
}

void CPlanner::Put(const TileOp& op)
{
    unsigned char packet[kCdgPacketSize];
    PutCdgTileBlock(packet, op.bXor, op.nColour0, op.nColour1, op.nRow, op.nColumn, op.rows);
    m_out.append(reinterpret_cast<const char*>(packet), kCdgPacketSize);
}

// Changes the colour of every syllable that is ready and due at `packet`,
// in their order, in one load of the colour table; FALSE for none.
bool CPlanner::Flip(int64_t packet)
{
    const size_t first = m_nNextFlip;
    while (m_nNextFlip < m_times.size() && m_ready[m_nNextFlip] && m_times[m_nNextFlip] <= packet) {
        const size_t s = m_nNextFlip++;
        const CdgSyllable& syllable = m_screen.syllables[m_order[s]];
        m_colours[Ready(s)] = CdgSungColour(syllable.nSinger);
        const int64_t late = packet - CdgPacketOf(syllable.nTime);
        if (late > 0) {
            m_summary.nLate++;
            m_summary.nMostLate = std::max(m_summary.nMostLate, late * 1000000 / kCdgPacketsPerSecond);
        }
    }
    if (m_nNextFlip == first)
        return false;
    PutColours();
    for (size_t s = first; s < m_nNextFlip; s++) {
        m_tasks[m_moveTasks[s]].nRelease = packet + 1;
        if (--m_tasks[m_moveTasks[s]].nWaits == 0)
            Released(m_moveTasks[s]);
    }
    return true;
}

CdgSummary CPlanner::Run(int64_t length)
{
    Plan();
    const int64_t end = CdgPacketOf(length);
    m_out.reserve(m_out.size() + static_cast<size_t>(std::max<int64_t>(end, 0) + 8) * kCdgPacketSize);
    unsigned char packet[kCdgPacketSize];
    PutCdgMemoryPreset(packet, kCdgBackground);
    m_out.append(reinterpret_cast<const char*>(packet), kCdgPacketSize);
    PutCdgBorderPreset(packet, kCdgBackground);
    m_out.append(reinterpret_cast<const char*>(packet), kCdgPacketSize);
    PutCdgColours(packet, false, m_colours);
    m_out.append(reinterpret_cast<const char*>(packet), kCdgPacketSize);
    PutColours();
    int64_t n = 4;
    for (; m_nOpen > 0 || m_nNextFlip < m_times.size() || n < end; n++) {
        while (!m_waiting.empty() && m_waiting.top().first <= n) {
            m_due.push({m_tasks[m_waiting.top().second].nDeadline, m_waiting.top().second});
            m_waiting.pop();
        }
        if (Flip(n))
            continue;
        while (!m_due.empty() && m_tasks[m_due.top().second].bDone)
            m_due.pop();
        if (m_due.empty()) {
            PutCdgEmpty(packet);
            m_out.append(reinterpret_cast<const char*>(packet), kCdgPacketSize);
            continue;
        }
        const size_t task = m_due.top().second;
        Task& t = m_tasks[task];
        if (t.ops.empty()) {
            PutColours();   // a reset, which this load completes
            continue;
        }
        Put(t.ops[t.nNext++]);
        if (t.nNext == t.ops.size()) {
            m_due.pop();
            Complete(task);
        }
    }
    m_summary.nPackets = static_cast<size_t>(n);
    return m_summary;
}

}  // namespace

CdgSummary PlanCdgPackets(const CdgScreen& screen, int64_t length, std::string& out)
{
    CPlanner planner(screen, out);
    return planner.Run(length);
}
