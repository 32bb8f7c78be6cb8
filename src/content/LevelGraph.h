#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "content/LevelConfigData.h"

namespace Tidewren {

// One level's zones as the player opens them, each zone named by its index
// in LevelConfigData::zones. A zone opens the zones its OpeningZonesIds
// name: once it is unlocked they may be paid for. An id that names no zone
// of the level opens nothing (the zone-graph rules report it); when zones
// share an id, the first of them is the one opened. The graph keeps no
// reference to the level.
class LevelGraph {
public:
    LevelGraph(const LevelConfigData& level, std::size_t chainIndex);

    // The level's file, as its faults name it (LevelFileName).
    const std::string& File() const { return _file; }
    std::size_t ZoneCount() const { return _startsUnlocked.size(); }
    // The zones `zone` opens, in the order its OpeningZonesIds lists them.
    const std::vector<std::size_t>& Opens(std::size_t zone) const { return _opens[zone]; }
    // The zones that open `zone`, in building order.
    const std::vector<std::size_t>& OpenedBy(std::size_t zone) const { return _openedBy[zone]; }

    // The order in which the zones open for a player who goes through them
    // in building order, again and again, paying for every one that can be
    // paid for by then. Round 0 holds the zones that start unlocked; each
    // later round goes through the zones in building order once and takes
    // every zone that a zone taken before it opens, those taken earlier in
    // the same round included. The rounds stop at the first that takes
    // nothing; a zone in no round can never be opened.
    std::vector<std::vector<std::size_t>> OpeningRounds() const;
    // For each zone, whether it starts unlocked or can ever be opened.
    std::vector<bool> Reachable() const;
    // The zones open by the time `target` can be opened, in building order:
    // those that start unlocked, `target` itself, and every zone that can be
    // opened before `target` and from which `target` can be reached. Empty
    // when nothing ever opens `target`.
    std::vector<std::size_t> OpenBy(std::size_t target) const;

private:
    enum class Along { Opens, OpenedBy };
    // The walk every question of the graph is answered with: OpeningRounds
    // from `start` along the links `along` names, taking nothing through
    // `stop` (which may itself be taken).
    std::vector<std::vector<std::size_t>> Rounds(std::vector<std::size_t> start, Along along,
                                                 std::optional<std::size_t> stop) const;
    std::vector<bool> Taken(const std::vector<std::vector<std::size_t>>& rounds) const;

    std::string _file;
    std::vector<bool> _startsUnlocked;
    std::vector<std::vector<std::size_t>> _opens;
    std::vector<std::vector<std::size_t>> _openedBy;
};

}  // namespace Tidewren
