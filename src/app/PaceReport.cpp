/*
 * Collects a level's milestones by comparing the game in each frame with what was remembered from
 * the frame before. Watch notices a new level by its pointer and has Begin reset that memory and
 * open a new record, which the following frames fill in. A milestone is written once, at the first
 * frame that shows it, as seconds since the level began. Json and Table only read the finished
 * records and the warnings, so they can be called at any point of a run.
 */
#include "app/PaceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <glm/geometric.hpp>

#include "content/ContentProvider.h"
#include "content/LevelFileName.h"
#include "content/ResourceTypeNames.h"
#include "engine/scene/SceneObject.h"
#include "game/GameEntity.h"
#include "game/GamePM.h"

namespace Heapfield {
namespace {

// Seconds as the table shows them: "m:ss.s", or "-" for a milestone not reached.
std::string Clock(const std::optional<double>& seconds) {
    if (!seconds) return "-";
    const double whole = std::max(0.0, *seconds);
    const int minutes = static_cast<int>(whole / 60.0);
    char text[32];
    // The width of 4 pads the seconds with a zero: 65.5 gives 1 minute and 5.5 seconds, shown as
    // "1:05.5".
    std::snprintf(text, sizeof text, "%d:%04.1f", minutes, whole - 60.0 * minutes);
    return text;
}

// A purse without a coin entry counts as 0 coins.
std::int32_t Coins(const Tidewren::GameEntity& game) {
    return game.ResourcesAmount().Get(Tidewren::ResourceType::Coin).value_or(0);
}

}  // namespace

// Forgets the previous level before the new one is measured. The coins held now become the
// baseline, so the starting purse is not taken for earnings, and clearing the position keeps the
// jump between two levels out of the walked distance.
void PaceReport::Begin(const Tidewren::GameEntity& game, const Tidewren::LevelEntity& level,
                       const Engine::FrameTime& time) {
    _level = &level;
    _coins = Coins(game);
    _standing.reset();
    _zones.clear();
    const Tidewren::ContentProvider& content = *level.GetCtx().Content;
    Level begun{.LevelIndex = game.LevelIndex(),
                .LevelFile = Tidewren::LevelFileName(
                    level.GetCtx().LevelConfigData,
                    Tidewren::GamePM::ChainPosition(game.LevelIndex(), content.LevelDataChain.size())),
                .StartedAt = time.TimeSeconds(),
                .ResourcesAtStart = nlohmann::ordered_json::object(),
                .FirstCoin = std::nullopt,
                .ZonesOpened = {},
                .ShipShown = std::nullopt,
                .Completed = std::nullopt,
                .Walked = 0.0};
    for (const auto& [type, amount] : game.ResourcesAmount().Items()) {
        begun.ResourcesAtStart[std::string(Tidewren::ResourceTypeName(type))] = amount;
    }
    const std::int32_t blocks = game.ResourcesAmount().Get(Tidewren::ResourceType::Block).value_or(0);
    const std::int32_t most = content.Settings.BalanceSettings.MostBlocksAtLevelStart;
    // Exactly the permitted number is still fine: with a limit of 20, 20 blocks pass and 21 give a
    // warning. The text shows the level counted from 1, while LevelIndex counts from 0.
    if (blocks > most) {
        _warnings.push_back("warning: " + begun.LevelFile + ": resourcesAtStart.Block: level " +
                            std::to_string(begun.LevelIndex + 1) + " began with " + std::to_string(blocks) +
                            " blocks, more than Settings.BalanceSettings.MostBlocksAtLevelStart (" +
                            std::to_string(most) + ")");
    }
    _levels.push_back(std::move(begun));
}

void PaceReport::Watch(const Tidewren::GameEntity& game, const Engine::FrameTime& time) {
    const Tidewren::LevelEntity* level = game.CurrentLevel();
    if (level == nullptr) return;
    if (level != _level) Begin(game, *level, time);
    // Begin has run for this level by now, so the list has at least one record and the last one is
    // the current level's.
    Level& current = _levels.back();
    const double since = time.TimeSeconds() - current.StartedAt;
    const std::int32_t coins = Coins(game);
    // Earned: sold, or given by a chest; a payment only lowers the purse.
    if (!current.FirstCoin && coins > _coins) current.FirstCoin = since;
    // Follows the purse down as well as up, so a gain is measured from the last frame and not from
    // the start: after 50 coins fall to 20, a rise to 25 counts as earned.
    _coins = coins;
    if (const Engine::SceneObject* player = level->PlayerTransform().Value().Get()) {
        // The height is dropped, so only movement across the ground counts. The first sighting in
        // a level only sets the position and adds no distance.
        const glm::vec3 at(player->Position().x, 0.0f, player->Position().z);
        if (_standing) current.Walked += glm::length(at - *_standing);
        _standing = at;
    }
    // A zone open when first seen opened before this level was played (it
    // starts unlocked, or the save had it); only the ones opened in play count.
    for (const Tidewren::ZoneEntity* zone : level->Zones()) {
        const std::uint64_t id = zone->Config().InstanceID;
        const bool open = !zone->IsLocked();
        auto seen = std::find_if(_zones.begin(), _zones.end(), [id](const auto& entry) { return entry.first == id; });
        if (seen == _zones.end()) {
            _zones.emplace_back(id, open);
        } else if (open && !seen->second) {
            // Marked open for the rest of the level, so a zone is listed once at most.
            seen->second = true;
            current.ZonesOpened.push_back({.Id = id, .At = since});
        }
    }
    const Tidewren::ShipEntity* ship = level->Ship();
    // The ship and its view may each be missing, so both are checked before the view is asked.
    if (!current.ShipShown && ship != nullptr && ship->View() != nullptr && ship->View()->IsShown()) {
        current.ShipShown = since;
    }
    if (!current.Completed && level->LevelStateValue() == Tidewren::LevelState::LevelCompleted) {
        current.Completed = since;
    }
}

nlohmann::ordered_json PaceReport::Json() const {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const Level& level : _levels) {
        nlohmann::ordered_json entry;
        entry["levelIndex"] = level.LevelIndex;
        entry["levelFile"] = level.LevelFile;
        entry["startedAt"] = level.StartedAt;
        entry["resourcesAtStart"] = level.ResourcesAtStart;
        if (level.FirstCoin) entry["firstCoin"] = *level.FirstCoin;
        nlohmann::ordered_json zones = nlohmann::ordered_json::array();
        for (const ZoneOpened& zone : level.ZonesOpened) zones.push_back({{"id", zone.Id}, {"at", zone.At}});
        entry["zonesOpened"] = std::move(zones);
        if (level.ShipShown) entry["shipShown"] = *level.ShipShown;
        if (level.Completed) entry["completed"] = *level.Completed;
        // Rounded to a tenth of a metre: 12.34 becomes 123.4, then 123, then 12.3.
        entry["walked"] = std::round(level.Walked * 10.0) / 10.0;
        levels.push_back(std::move(entry));
    }
    nlohmann::ordered_json report;
    report["levels"] = std::move(levels);
    report["warnings"] = _warnings;
    return report;
}

std::string PaceReport::Table() const {
    std::ostringstream out;
    out << "level  file               blocks coins  first coin  ship     completed  walked  zones opened (id at)\n";
    for (const Level& level : _levels) {
        char head[192];
        // Levels are numbered from 1 here, and a resource the starting purse lacked is printed as
        // 0. A file name longer than 18 characters is not cut but pushes the later columns right;
        // snprintf keeps the whole line within the buffer.
        std::snprintf(head, sizeof head, "%5d  %-18s %6d %5d  %-10s  %-7s  %-9s  %5.0fm ", level.LevelIndex + 1,
                      level.LevelFile.c_str(), level.ResourcesAtStart.value("Block", 0),
                      level.ResourcesAtStart.value("Coin", 0), Clock(level.FirstCoin).c_str(),
                      Clock(level.ShipShown).c_str(), Clock(level.Completed).c_str(), level.Walked);
        out << head;
        for (const ZoneOpened& zone : level.ZonesOpened) out << ' ' << zone.Id << ' ' << Clock(zone.At);
        out << '\n';
    }
    for (const std::string& warning : _warnings) out << warning << '\n';
    return out.str();
}

}  // namespace Heapfield
