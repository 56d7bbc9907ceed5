// Expected times of fixture ticks, worked out from the fixture's own tempo
// changes, independently of the program's timing reader.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace smf {

class TempoMap {
public:
    explicit TempoMap(uint32_t ppqn) : m_nPpqn(ppqn) {}
    // A tempo change at an absolute tick, from whichever track (format 0 or 1).
    TempoMap& Change(uint64_t tick, uint32_t usPerQuarter)
    {
        m_changes.push_back({tick, usPerQuarter});
        std::stable_sort(m_changes.begin(), m_changes.end(),
                         [](const std::pair<uint64_t, uint32_t>& a, const std::pair<uint64_t, uint32_t>& b) {
                             return a.first < b.first;
                         });
        return *this;
    }
    // Microseconds from the start to `tick`: 500,000 per quarter note until the first change.
    int64_t Us(uint64_t tick) const
    {
        uint64_t sum = 0;   // ticks times tempos
        uint64_t at = 0;
        uint32_t tempo = 500000;
        for (const auto& c : m_changes) {
            if (c.first > tick)
                break;
            sum += (c.first - at) * tempo;
            at = c.first;
            tempo = c.second;
        }
        sum += (tick - at) * tempo;
        return static_cast<int64_t>(sum / m_nPpqn);
    }

private:
    uint32_t m_nPpqn;
    std::vector<std::pair<uint64_t, uint32_t>> m_changes;
};

}  // namespace smf
