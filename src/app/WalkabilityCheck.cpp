/*
 * Finds the places in each level's content that the player could not walk to. A level is rebuilt
 * as a LevelWalk, a scene and physics world of its own, where the environment and the zones are
 * placed and the locking colliders are then taken away round by round. Whether a point can be
 * reached is answered from a walk grid sampled from that physics world. Grid and reach are kept
 * between questions, so a change to the ground must be followed by Changed before the next
 * question. The parsed templates are shared by the levels; a walk and what it placed end with its
 * level.
 */
#include "app/WalkabilityCheck.h"

#include <algorithm>
#include <map>
#include <optional>

#include <glm/geometric.hpp>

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
#include "content/ContentLoading.h"
#include "content/LevelGraph.h"
#include "level/farm/FarmView.h"
#include "level/zone/ZoneView.h"

namespace Heapfield {
namespace {

// The player stands by a receiver or the ship when a reachable cell is this
// near it, and walks onto a crystal lying this near one.
constexpr float Reach = 2.0f;
constexpr float CrystalReach = 0.5f;
constexpr float CellSize = 0.5f;
constexpr float WalkerRadius = 0.4f;

// The templates a check has read, each parsed once for every level walked.
class TemplateShelf {
public:
    TemplateShelf(const Engine::IContentFiles& files, const Engine::ComponentRegistry& registry)
        : _files(files), _registry(registry) {}

    // Null when the file is missing.
    const Engine::ObjectTemplate* Get(const std::string& reference) {
        auto found = _templates.find(reference);
        if (found == _templates.end()) {
            std::optional<Engine::ObjectTemplate> read;
            if (const auto text = _files.Read(reference, Tidewren::MaxContentFileBytes)) {
                read = Engine::ParseObjectTemplate(*text, reference, _registry);
            }
            // A missing file is kept as an empty entry, so it is looked for once and not again for
            // each zone that names it. A std::map does not move its elements, so pointers handed
            // out earlier stay good while others are added.
            found = _templates.emplace(reference, std::move(read)).first;
        }
        return found->second ? &*found->second : nullptr;
    }

private:
    const Engine::IContentFiles& _files;
    const Engine::ComponentRegistry& _registry;
    std::map<std::string, std::optional<Engine::ObjectTemplate>, std::less<>> _templates;
};

// One level's ground and the questions asked of it. Members are built in the order they are
// declared: the loop takes the log, the scene takes the loop's scheduler, and the instantiator
// takes the scene and the physics world, so that order must stay.
class LevelWalk {
public:
    LevelWalk(TemplateShelf& templates, const Engine::ComponentRegistry& registry)
        : _templates(templates), _instantiator(_scene, registry, &_physics) {}

    // With atPosition false, position is ignored and the object stands where its template puts it,
    // which is how the player's start is read.
    Engine::SceneObject* Place(const std::string& reference, const glm::vec3& position, bool atPosition) {
        Engine::SceneObject* object = Place(reference, nullptr);
        if (object != nullptr && atPosition) object->SetPosition(position);
        return object;
    }
    Engine::SceneObject* Place(const std::string& reference, Engine::SceneObject* parent) {
        const Engine::ObjectTemplate* read = _templates.Get(reference);
        return read ? &_instantiator.Instantiate(*read, parent) : nullptr;
    }
    // Whether some cell the player can reach from `start` lies within
    // Reach of `point`.
    bool Reaches(const glm::vec3& start, const glm::vec3& point, glm::vec2 min, glm::vec2 max,
                 float reach = Reach) {
        // A grid holds for one rectangle and for unchanged ground: another rectangle replaces it
        // here, and Changed empties it. The reach was worked out on the old grid, so it goes too.
        if (!_grid || _gridMin != min || _gridMax != max) {
            _physics.Step();
            _reach.reset();
            _grid = std::make_unique<WalkGrid>(min, max, CellSize);
            // There is no walker whose own colliders must be left out: the player is placed only
            // in the probe of CheckWalkability, not in the walk of a level.
            _grid->Build(_physics, WalkerRadius, nullptr);
            _gridMin = min;
            _gridMax = max;
        }
        // One reach from start serves every point asked about, such as the twelve spots of a farm,
        // until start or the grid changes.
        if (!_reach || _reachStart != start) {
            _reach.emplace(_grid->ReachFrom(start));
            _reachStart = start;
        }
        // The point is taken at height 0, so a receiver at (3, 1.5, 4) is measured from (3, 0, 4).
        // When End gives nothing, the point counts as out of reach.
        const auto end = _reach->End(point);
        return end && glm::length(*end - glm::vec3(point.x, 0.0f, point.z)) <= reach;
    }
    // What was placed or opened since changes the ground.
    void Changed() {
        _reach.reset();
        _grid.reset();
    }

private:
    TemplateShelf& _templates;
    Engine::CaptureLog _log;
    Engine::MainLoop _loop{_log};
    Engine::PhysicsWorld _physics{_log};
    Engine::Scene _scene{_loop.GetScheduler()};
    Engine::TemplateInstantiator _instantiator;
    std::unique_ptr<WalkGrid> _grid;
    glm::vec2 _gridMin{0.0f}, _gridMax{0.0f};
    std::optional<WalkGrid::Reach> _reach;
    glm::vec3 _reachStart{0.0f};
};

// The corners and middles of the two strips beside a farm where its
// crystals land, in the world.
std::vector<glm::vec3> CrystalSpots(const Engine::SceneObject& farm, const Tidewren::FarmView::Settings& area) {
    // Two sides, two x and three z make twelve spots. With CrystalAreaXmin 2 and CrystalAreaXmax
    // 4, side -1 gives x of -2 and -4 in the farm's own space. TransformPoint then brings in where
    // the farm stands, so the farm must have its final place before this is called.
    std::vector<glm::vec3> spots;
    for (const float side : {-1.0f, 1.0f}) {
        for (const float x : {area.CrystalAreaXmin, area.CrystalAreaXmax}) {
            for (const float z : {-area.CrystalAreaY, 0.0f, area.CrystalAreaY}) {
                glm::vec3 spot = farm.TransformPoint({side * x, 0.0f, z});
                spot.y = 0.0f;
                spots.push_back(spot);
            }
        }
    }
    return spots;
}

// A zone's object in the walk (null when its template did not load), with
// the names its template gives its parts; a template without a ZoneView
// keeps the view's default names.
struct PlacedZone {
    Engine::SceneObject* Object = nullptr;
    Tidewren::ZoneView::Settings Parts;

    Engine::SceneObject* Part(const std::string& path) const {
        return Object ? Object->FindHandle(path).Get() : nullptr;
    }
};

PlacedZone PlaceZone(LevelWalk& walk, const Tidewren::ZoneConfigData& zone) {
    Engine::SceneObject* object = walk.Place(zone.prefabRef.Path, zone.Position, true);
    const auto* view = object ? object->GetComponent<Tidewren::ZoneView>() : nullptr;
    return {.Object = object, .Parts = view ? view->GetSettings() : Tidewren::ZoneView::Settings{}};
}

// An open zone no longer bars the way: its locking collider leaves the ground.
void Open(LevelWalk& walk, const PlacedZone& zone) {
    // The grid is dropped even when the zone has no such part; that costs a new sampling and
    // changes no answer.
    if (Engine::SceneObject* lock = zone.Part(zone.Parts.LockingCollider)) lock->SetActive(false);
    walk.Changed();
}

// With every zone it opened open and its farms and traders in place, each
// spot where a farm's crystals may land lies on ground the player reaches.
void CheckCrystalLanding(LevelWalk& walk, const Tidewren::ContentProvider& content,
                         const Tidewren::LevelConfigData& level, const std::string& file,
                         const std::vector<PlacedZone>& zones, const std::vector<bool>& open,
                         const glm::vec3& start, glm::vec2 min, glm::vec2 max, std::vector<std::string>& faults) {
    struct PlacedFarm {
        std::string Field;
        std::uint64_t Id;
        Engine::SceneObject* Object;
    };
    // Everything is placed before any spot is judged, since what one farm or trader brings may
    // stand in the way to another's crystals.
    std::vector<PlacedFarm> farms;
    for (std::size_t z = 0; z < level.zones.size(); ++z) {
        const Tidewren::ZoneConfigData& zone = level.zones[z];
        Engine::SceneObject* inside = zones[z].Part(zones[z].Parts.UnlockedView);
        // One index serves level.zones, zones and open. Farms and traders go under the
        // UnlockedView part because their configured positions are local to it; a zone that stayed
        // closed gets none, so its farms are not judged.
        if (inside == nullptr || !open[z]) continue;
        for (const Tidewren::TraderConfigData& trader : zone.TraderDatas) {
            if (Engine::SceneObject* placed = walk.Place(content.TraderPrefabRef.Path, inside)) {
                placed->SetLocalPosition(trader.LocalPosition);
                placed->SetLocalRotation(trader.LocalRotation);
            }
        }
        for (std::size_t f = 0; f < zone.FarmDatas.size(); ++f) {
            const Tidewren::FarmConfigData& farm = zone.FarmDatas[f];
            const Tidewren::AssetRef* reference = content.Farms.GetFarmPrefabByAnimalType(farm.AnimalType);
            Engine::SceneObject* placed = reference ? walk.Place(reference->Path, inside) : nullptr;
            if (placed == nullptr) continue;
            placed->SetLocalPosition(farm.LocalPosition);
            farms.push_back({"zones[" + std::to_string(z) + "].FarmDatas[" + std::to_string(f) + "]", farm.InstanceID,
                             placed});
        }
    }
    // One call after the last placing is enough, as nothing asks about the ground in between.
    walk.Changed();
    for (const PlacedFarm& farm : farms) {
        const auto* view = farm.Object->GetComponent<Tidewren::FarmView>();
        if (view == nullptr) continue;
        for (const glm::vec3& spot : CrystalSpots(*farm.Object, view->GetSettings())) {
            if (walk.Reaches(start, spot, min, max, CrystalReach)) continue;
            faults.push_back(file + ": " + farm.Field + ": crystals of farm " + std::to_string(farm.Id) +
                             " may land where the player cannot walk (near " + std::to_string(spot.x) + ", " +
                             std::to_string(spot.z) + ")");
            // One line per farm: the first spot out of reach, in the order of CrystalSpots, stands
            // for the rest.
            break;
        }
    }
}

}  // namespace

std::vector<std::string> CheckWalkability(const Engine::IContentFiles& files,
                                          const Tidewren::ContentProvider& content,
                                          const Engine::ComponentRegistry& registry) {
    std::vector<std::string> faults;
    TemplateShelf templates(files, registry);
    glm::vec3 start(0.0f);
    {
        // The player is placed in a walk of its own, which ends with this block, just to learn
        // where its template puts it. Without that template the start stays at the origin.
        LevelWalk probe(templates, registry);
        if (const Engine::SceneObject* player = probe.Place(content.PlayerData.PlayerPrefabRef.Path, {}, false)) {
            start = player->Position();
        }
    }
    for (std::size_t l = 0; l < content.LevelDataChain.size(); ++l) {
        const Tidewren::LevelConfigData& level = content.LevelDataChain[l];
        const Tidewren::LevelGraph graph(level, l);
        const std::string& file = graph.File();
        LevelWalk walk(templates, registry);
        walk.Place(level.EnvironmentPrefabRef.Path, {}, false);
        // The rectangle grows from the start to take in 12 units around each zone and 4 around the
        // ship: a zone at x 10, z 20 asks for -2 to 22 in x and 8 to 32 in z. It is final before
        // the first question, so within a level only Changed brings a new sampling.
        glm::vec2 min(start.x, start.z), max(start.x, start.z);
        std::vector<PlacedZone> zones;
        for (const Tidewren::ZoneConfigData& zone : level.zones) {
            zones.push_back(PlaceZone(walk, zone));
            min = glm::min(min, glm::vec2(zone.Position.x, zone.Position.z) - glm::vec2(12.0f));
            max = glm::max(max, glm::vec2(zone.Position.x, zone.Position.z) + glm::vec2(12.0f));
        }
        const glm::vec3 ship = level.ShipConfigData.Position;
        min = glm::min(min, glm::vec2(ship.x, ship.z) - glm::vec2(4.0f));
        max = glm::max(max, glm::vec2(ship.x, ship.z) + glm::vec2(4.0f));
        std::vector<bool> open(level.zones.size(), false);
        const auto rounds = graph.OpeningRounds();
        // The first round is opened without a question; judging begins with round 1.
        for (const std::size_t z : rounds.front()) {
            open[z] = true;
            Open(walk, zones[z]);
        }
        // When a round reaches no receiver at all, the walk ends with it: the
        // zones that only its zones open are not judged.
        for (std::size_t r = 1; r < rounds.size(); ++r) {
            bool progressed = false;
            // A zone is opened as soon as it is judged, so a later zone of the same round is
            // walked with it already open.
            for (const std::size_t z : rounds[r]) {
                const Tidewren::ZoneConfigData& zone = level.zones[z];
                const glm::vec3 receiver = zone.Position + zone.CoinReceiverLocalPosition;
                if (walk.Reaches(start, receiver, min, max)) {
                    progressed = true;
                } else {
                    faults.push_back(file + ": zones[" + std::to_string(z) + "]: the coin receiver of zone " +
                                     std::to_string(zone.InstanceID) +
                                     " cannot be reached once the zones before it are open");
                }
                // Judged either way; the zones after it are walked as if it opened.
                open[z] = true;
                Open(walk, zones[z]);
            }
            // With three rounds of one zone each, an unreachable receiver in round 1 gives a
            // fault, its zone is still opened, and the loop ends here. The zone of round 2 keeps
            // its locking collider and its false open flag, which also leaves it out of the
            // crystal check.
            if (!progressed) break;
        }
        bool lastOpen = false;
        for (std::size_t z = 0; z < level.zones.size(); ++z) lastOpen = lastOpen || (level.zones[z].LastZone && open[z]);
        // Asked before the farms and traders are placed, so they play no part in the way to the
        // ship. When no open zone has LastZone set, the ship is not judged.
        if (lastOpen && !walk.Reaches(start, ship, min, max)) {
            faults.push_back(file + ": ShipConfigData.Position: the ship cannot be reached once the last zone is open");
        }
        // This comes last because the farms and traders it places stay in the walk.
        CheckCrystalLanding(walk, content, level, file, zones, open, start, min, max, faults);
    }
    return faults;
}

}  // namespace Heapfield
