/*
 * Turns one level's zone list into links between zone indices, stored both ways, and answers
 * questions about the order of opening by walking them. The constructor fills both link tables
 * once, and the queries only read them. Each query picks starting zones and a direction, lets
 * Rounds spread from there until a pass finds nothing new, and where only membership matters
 * flattens the result with Taken.
 */
#include "content/LevelGraph.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "content/LevelFileName.h"

namespace Tidewren {

LevelGraph::LevelGraph(const LevelConfigData& level, std::size_t chainIndex)
    : _file(LevelFileName(level, chainIndex)),
      _opens(level.zones.size()),
      _openedBy(level.zones.size()) {
    const auto& zones = level.zones;
    std::map<std::uint64_t, std::size_t> byId;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        // emplace leaves an existing key alone, so the first zone with a shared id keeps it.
        byId.emplace(zones[i].InstanceID, i);
        _startsUnlocked.push_back(zones[i].Unlocked);
    }
    for (std::size_t i = 0; i < zones.size(); ++i) {
        for (const std::uint64_t id : zones[i].OpeningZonesIds) {
            const auto next = byId.find(id);
            if (next == byId.end()) continue;
            _opens[i].push_back(next->second);
            auto& openers = _openedBy[next->second];
            // An id listed twice stays twice in _opens but gives one opener here. Since i only
            // grows, openers end up in ascending order.
            if (std::find(openers.begin(), openers.end(), i) == openers.end()) openers.push_back(i);
        }
    }
}

std::vector<std::vector<std::size_t>> LevelGraph::OpeningRounds() const {
    std::vector<std::size_t> unlocked;
    for (std::size_t i = 0; i < ZoneCount(); ++i) {
        if (_startsUnlocked[i]) unlocked.push_back(i);
    }
    return Rounds(std::move(unlocked), Along::Opens, std::nullopt);
}

std::vector<bool> LevelGraph::Reachable() const { return Taken(OpeningRounds()); }

std::vector<std::size_t> LevelGraph::OpenBy(std::size_t target) const {
    std::vector<std::size_t> unlocked;
    for (std::size_t i = 0; i < ZoneCount(); ++i) {
        if (_startsUnlocked[i]) unlocked.push_back(i);
    }
    // Stopping at target takes target itself but nothing that only it opens. The index is not
    // checked, so target must be below ZoneCount().
    const std::vector<bool> before = Taken(Rounds(std::move(unlocked), Along::Opens, target));
    std::vector<std::size_t> open;
    if (!before[target]) return open;
    const std::vector<bool> leadsToTarget = Taken(Rounds({target}, Along::OpenedBy, std::nullopt));
    for (std::size_t zone = 0; zone < ZoneCount(); ++zone) {
        // If 0 starts unlocked and opens 1 and 2, and 1 opens 3, then OpenBy(3) gives 0, 1, 3:
        // zone 2 opens in time but does not lead to 3.
        if (before[zone] && (_startsUnlocked[zone] || leadsToTarget[zone])) open.push_back(zone);
    }
    return open;
}

std::vector<std::vector<std::size_t>> LevelGraph::Rounds(std::vector<std::size_t> start, Along along,
                                                         std::optional<std::size_t> stop) const {
    // A zone is taken through the links that lead into it.
    const auto& into = along == Along::Opens ? _openedBy : _opens;
    std::vector<bool> taken(ZoneCount(), false);
    // Must run before start is moved into rounds on the next line.
    for (const std::size_t zone : start) taken[zone] = true;
    std::vector<std::vector<std::size_t>> rounds{std::move(start)};
    for (;;) {
        std::vector<std::size_t> round;
        for (std::size_t zone = 0; zone < ZoneCount(); ++zone) {
            if (taken[zone]) continue;
            // An empty stop equals no index, so it blocks nothing.
            const bool linked = std::any_of(into[zone].begin(), into[zone].end(),
                                            [&](std::size_t from) { return taken[from] && from != stop; });
            if (!linked) continue;
            taken[zone] = true;
            round.push_back(zone);
        }
        if (round.empty()) return rounds;
        rounds.push_back(std::move(round));
    }
}

std::vector<bool> LevelGraph::Taken(const std::vector<std::vector<std::size_t>>& rounds) const {
    std::vector<bool> taken(ZoneCount(), false);
    for (const auto& round : rounds) {
        for (const std::size_t zone : round) taken[zone] = true;
    }
    return taken;
}

}  // namespace Tidewren
