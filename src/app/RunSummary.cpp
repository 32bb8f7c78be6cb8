/*
 * Collects the state of a run into one JSON object: version, seed and clock figures first, then
 * the game's level numbers and resources, then the current level. ordered_json keeps keys in the
 * order they are added, so moving a statement moves its key in the output. Without a game or a
 * level the keys of that part are left out, not written as null, so a reader has to test for them.
 */
#include "app/RunSummary.h"

#include "content/ResourceTypeNames.h"
#include "engine/scene/SceneObject.h"

namespace Heapfield {

namespace {

// Where the player and its animals stand, and which zones are open.
void AddLevelSummary(const Tidewren::LevelEntity& level, nlohmann::ordered_json& summary) {
    summary["levelState"] = Tidewren::LevelStateName(level.LevelStateValue());
    // The player's object may be absent, and then the key is too. Height is left out of the
    // position.
    if (const Engine::SceneObject* player = level.PlayerTransform().Value().Get()) {
        summary["player"] = {{"x", player->Position().x}, {"z", player->Position().z}};
    }
    // Either the player or its trail may be missing. A trail without animals still writes an empty
    // array, which tells the two cases apart.
    if (const Tidewren::TrailEntity* trail = level.Player() ? level.Player()->Trail() : nullptr) {
        std::vector<std::pair<Tidewren::ResourceType, const Engine::SceneObject*>> animals;
        trail->ListAnimals(animals);
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& [type, animal] : animals) {
            list.push_back({{"type", Tidewren::ResourceTypeName(type)},
                            {"x", animal->Position().x},
                            {"z", animal->Position().z}});
        }
        summary["trail"] = std::move(list);
    }
    nlohmann::ordered_json unlocked = nlohmann::ordered_json::array();
    nlohmann::ordered_json payable = nlohmann::ordered_json::array();
    for (const Tidewren::ZoneEntity* zone : level.Zones()) {
        // The two tests are independent: a zone that is locked and not payable appears in neither
        // list.
        if (!zone->IsLocked()) unlocked.push_back(zone->Config().InstanceID);
        if (zone->IsPayable()) payable.push_back(zone->Config().InstanceID);
    }
    summary["unlockedZones"] = std::move(unlocked);
    summary["payableZones"] = std::move(payable);
}

}  // namespace

nlohmann::ordered_json RunSummary(const Engine::AppInfo& app, const LaunchOptions& options,
                                  const Engine::FrameTime& time, const Tidewren::GameEntity* game) {
    nlohmann::ordered_json summary;
    summary["version"] = app.Version;
    summary["seed"] = options.Seed;
    summary["frames"] = time.FrameCount;
    summary["fixedSteps"] = time.FixedStepCount;
    summary["simSeconds"] = time.TimeSeconds();
    if (game != nullptr) {
        summary["levelIndex"] = game->LevelIndex();
        summary["levelCount"] = game->LevelCount();
        // Made an object explicitly, because a default JSON value is null and would be written as
        // such when there are no resources.
        nlohmann::ordered_json resources = nlohmann::ordered_json::object();
        for (const auto& [type, amount] : game->ResourcesAmount().Items()) {
            resources[std::string(Tidewren::ResourceTypeName(type))] = amount;
        }
        summary["resources"] = std::move(resources);
        if (const Tidewren::LevelEntity* level = game->CurrentLevel()) AddLevelSummary(*level, summary);
    }
    return summary;
}

}  // namespace Heapfield
