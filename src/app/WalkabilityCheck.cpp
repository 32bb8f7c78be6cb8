#include "app/WalkabilityCheck.h"

#include <algorithm>
#include <set>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "app/WalkGrid.h"
#include "engine/core/CaptureLog.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "engine/templates/TemplateInstantiator.h"

namespace Heapfield {
namespace {

// The player stands by a receiver or the ship when a reachable cell is this
// near it.
constexpr float Reach = 2.0f;
constexpr float CellSize = 0.5f;
constexpr float WalkerRadius = 0.4f;

class LevelWalk {
public:
    LevelWalk(const std::filesystem::path& folder, const Engine::ComponentRegistry& registry)
        : _folder(folder), _registry(registry), _instantiator(_scene, registry, &_physics) {}

    Engine::SceneObject* Place(const std::string& reference, const glm::vec3& position, bool atPosition) {
        const auto text = Engine::ReadWholeFile(_folder / reference);
        if (!text) return nullptr;
        Engine::SceneObject& object =
            _instantiator.Instantiate(Engine::ParseObjectTemplate(*text, reference, _registry));
        if (atPosition) object.SetPosition(position);
        return &object;
    }
    // Whether some cell the player can reach from `start` lies within
    // Reach of `point`.
    bool Reaches(const glm::vec3& start, const glm::vec3& point, glm::vec2 min, glm::vec2 max) {
        _physics.Step();
        WalkGrid grid(min, max, CellSize);
        grid.Build(_physics, WalkerRadius, nullptr);
        const auto path = grid.FindPath(start, point);
        return !path.empty() && glm::length(path.back() - glm::vec3(point.x, 0.0f, point.z)) <= Reach;
    }

private:
    std::filesystem::path _folder;
    const Engine::ComponentRegistry& _registry;
    Engine::CaptureLog _log;
    Engine::MainLoop _loop{_log};
    Engine::PhysicsWorld _physics{_log};
    Engine::Scene _scene{_loop.GetScheduler()};
    Engine::TemplateInstantiator _instantiator;
};

// The level files in chain order, as the catalog names them.
std::vector<std::string> LevelFiles(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    const auto text = Engine::ReadWholeFile(folder / "catalog.json");
    if (!text) return files;
    const auto catalog = nlohmann::json::parse(*text, nullptr, false);
    if (catalog.is_object() && catalog.contains("LevelDataChain") && catalog["LevelDataChain"].is_array()) {
        for (const auto& file : catalog["LevelDataChain"]) files.push_back(file.is_string() ? file.get<std::string>() : "");
    }
    return files;
}

void Open(Engine::SceneObject* zone) {
    if (Engine::SceneObject* lock = zone ? zone->Find("Lock") : nullptr) lock->SetActive(false);
}

}  // namespace

std::vector<std::string> CheckWalkability(const std::filesystem::path& contentFolder,
                                          const Tidewren::ContentProvider& content,
                                          const Engine::ComponentRegistry& registry) {
    std::vector<std::string> faults;
    glm::vec3 start(0.0f);
    {
        LevelWalk probe(contentFolder, registry);
        if (const Engine::SceneObject* player = probe.Place(content.PlayerData.PlayerPrefabRef.Path, {}, false)) {
            start = player->Position();
        }
    }
    const std::vector<std::string> files = LevelFiles(contentFolder);
    for (std::size_t l = 0; l < content.LevelDataChain.size(); ++l) {
        const Tidewren::LevelConfigData& level = content.LevelDataChain[l];
        const std::string file = l < files.size() ? files[l] : "level " + std::to_string(l + 1);
        LevelWalk walk(contentFolder, registry);
        walk.Place(level.EnvironmentPrefabRef.Path, {}, false);
        glm::vec2 min(start.x, start.z), max(start.x, start.z);
        std::vector<Engine::SceneObject*> zones;
        for (const Tidewren::ZoneConfigData& zone : level.zones) {
            zones.push_back(walk.Place(zone.prefabRef.Path, zone.Position, true));
            min = glm::min(min, glm::vec2(zone.Position.x, zone.Position.z) - glm::vec2(12.0f));
            max = glm::max(max, glm::vec2(zone.Position.x, zone.Position.z) + glm::vec2(12.0f));
        }
        const glm::vec3 ship = level.ShipConfigData.Position;
        min = glm::min(min, glm::vec2(ship.x, ship.z) - glm::vec2(4.0f));
        max = glm::max(max, glm::vec2(ship.x, ship.z) + glm::vec2(4.0f));
        std::set<std::uint64_t> open;
        for (std::size_t z = 0; z < level.zones.size(); ++z) {
            if (!level.zones[z].Unlocked) continue;
            open.insert(level.zones[z].InstanceID);
            Open(zones[z]);
        }
        bool progressed = true;
        while (progressed) {
            progressed = false;
            for (std::size_t z = 0; z < level.zones.size(); ++z) {
                const Tidewren::ZoneConfigData& zone = level.zones[z];
                if (open.count(zone.InstanceID)) continue;
                const bool listed = std::any_of(level.zones.begin(), level.zones.end(), [&](const auto& other) {
                    return open.count(other.InstanceID) && std::count(other.OpeningZonesIds.begin(),
                                                                      other.OpeningZonesIds.end(), zone.InstanceID);
                });
                if (!listed) continue;
                const glm::vec3 receiver = zone.Position + zone.CoinReceiverLocalPosition;
                if (!walk.Reaches(start, receiver, min, max)) {
                    faults.push_back(file + ": zones[" + std::to_string(z) + "]: the coin receiver of zone " +
                                     std::to_string(zone.InstanceID) +
                                     " cannot be reached once the zones before it are open");
                    open.insert(zone.InstanceID);  // judged; the zones after it are walked as if it opened
                    Open(zones[z]);
                    continue;
                }
                open.insert(zone.InstanceID);
                Open(zones[z]);
                progressed = true;
            }
        }
        const bool lastOpen = std::any_of(level.zones.begin(), level.zones.end(),
                                          [&](const auto& zone) { return zone.LastZone && open.count(zone.InstanceID); });
        if (lastOpen && !walk.Reaches(start, ship, min, max)) {
            faults.push_back(file + ": ShipConfigData.Position: the ship cannot be reached once the last zone is open");
        }
    }
    return faults;
}

}  // namespace Heapfield
