#include "content/FarmRules.h"

#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "content/ContentReader.h"
#include "content/FaultText.h"
#include "content/ResourceTypeNames.h"
#include "content/ResourceTypeParser.h"

namespace Tidewren {
namespace {


std::string Indexed(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string LevelFile(const LevelConfigData& level, std::size_t index) {
    return level.Reference.empty() ? Indexed("LevelDataChain", index) : level.Reference;
}

void CheckSettings(const FarmSettings& settings, std::vector<ContentFault>& faults) {
    const std::string at = "Settings.FarmSettings.";
    const auto above = [&](const char* field, float value) {
        if (!(value > 0.0f))
            faults.push_back({CatalogReference, at + field, "must be above 0, not " + FaultNumber(value)});
    };
    above("CrystalGenerateDelayTimer", settings.CrystalGenerateDelayTimer);
    above("CrystalGeneratingCoef", settings.CrystalGeneratingCoef);
    above("CowCrystalCoef", settings.CowCrystalCoef);
    above("FoxCrystalCoef", settings.FoxCrystalCoef);
    above("RabbitCrystalCoef", settings.RabbitCrystalCoef);
    above("ChickenCrystalCoef", settings.ChickenCrystalCoef);
    above("PigCrystalCoef", settings.PigCrystalCoef);
    above("DogCrystalCoef", settings.DogCrystalCoef);
    above("CatCrystalCoef", settings.CatCrystalCoef);
    above("PandaCrystalCoef", settings.PandaCrystalCoef);
    above("CoalaCrystalCoef", settings.CoalaCrystalCoef);
}

// The zones of a level by index, and the zones each one opens.
class ZoneGraph {
public:
    explicit ZoneGraph(const std::vector<ZoneConfigData>& zones) : _zones(zones) {
        std::map<std::uint64_t, std::size_t> byId;
        for (std::size_t i = 0; i < zones.size(); ++i) byId.emplace(zones[i].InstanceID, i);
        _opens.resize(zones.size());
        for (std::size_t i = 0; i < zones.size(); ++i) {
            for (const std::uint64_t id : zones[i].OpeningZonesIds) {
                if (const auto next = byId.find(id); next != byId.end())
                    _opens[i].push_back(next->second);
            }
        }
    }

    // The zones open by the time `target` can be opened: those that start
    // unlocked, `target` itself, and every zone reached from an unlocked one
    // without passing `target` from which `target` can be reached. Empty
    // when nothing ever opens `target`.
    std::set<std::size_t> OpenBy(std::size_t target) const {
        const std::set<std::size_t> before = ReachedFromUnlocked(target);
        std::set<std::size_t> open;
        if (!before.contains(target))
            return open;
        for (const std::size_t zone : before) {
            if (_zones[zone].Unlocked || zone == target || Reaches(zone, target))
                open.insert(zone);
        }
        return open;
    }

private:
    // Every zone reached from the unlocked ones, walking no further than `stop`.
    std::set<std::size_t> ReachedFromUnlocked(std::size_t stop) const {
        std::set<std::size_t> reached;
        std::deque<std::size_t> open;
        for (std::size_t i = 0; i < _zones.size(); ++i) {
            if (_zones[i].Unlocked && reached.insert(i).second)
                open.push_back(i);
        }
        while (!open.empty()) {
            const std::size_t zone = open.front();
            open.pop_front();
            if (zone == stop)
                continue;
            for (const std::size_t next : _opens[zone]) {
                if (reached.insert(next).second)
                    open.push_back(next);
            }
        }
        return reached;
    }

    bool Reaches(std::size_t from, std::size_t target) const {
        std::set<std::size_t> seen{from};
        std::deque<std::size_t> open{from};
        while (!open.empty()) {
            const std::size_t zone = open.front();
            open.pop_front();
            for (const std::size_t next : _opens[zone]) {
                if (next == target)
                    return true;
                if (seen.insert(next).second)
                    open.push_back(next);
            }
        }
        return false;
    }

    const std::vector<ZoneConfigData>& _zones;
    std::vector<std::vector<std::size_t>> _opens;
};

bool HeapGives(const ZoneConfigData& zone, ResourceType animal) {
    for (const HeapConfigData& heap : zone.HeapDatas) {
        if (heap.AnimalType == animal)
            return true;
    }
    return false;
}

bool PlantGives(const ZoneConfigData& zone, ResourceType food) {
    for (const PlantConfigData& plant : zone.PlantsDatas) {
        if (plant.FoodType == food)
            return true;
    }
    return false;
}

void CheckLevel(const LevelConfigData& level, const std::string& file, std::vector<ContentFault>& faults) {
    const ZoneGraph graph(level.zones);
    for (std::size_t z = 0; z < level.zones.size(); ++z) {
        const ZoneConfigData& zone = level.zones[z];
        const std::set<std::size_t> open = zone.FarmDatas.empty() ? std::set<std::size_t>() : graph.OpenBy(z);
        for (std::size_t f = 0; f < zone.FarmDatas.size(); ++f) {
            const FarmConfigData& farm = zone.FarmDatas[f];
            const std::string at = Indexed(Indexed("zones", z) + ".FarmDatas", f) + ".";
            if (farm.MaxCrystalsAmount <= 0) {
                faults.push_back({file, at + "MaxCrystalsAmount",
                                  "must be above 0, not " + std::to_string(farm.MaxCrystalsAmount)});
            }
            if (farm.BlocksCost <= 0) {
                faults.push_back(
                    {file, at + "BlocksCost", "must be above 0, not " + std::to_string(farm.BlocksCost)});
            }
            if (open.empty())
                continue;
            bool animal = false;
            bool food = false;
            for (const std::size_t source : open) {
                animal = animal || HeapGives(level.zones[source], farm.AnimalType);
                food = food || PlantGives(level.zones[source], farm.FoodType);
            }
            // A type that does not fit its field is the resource-type rules' fault.
            if (!animal && ResourceTypeParser::IsAnimalResource(farm.AnimalType)) {
                faults.push_back({file, at + "AnimalType",
                                  "no heap gives " + FaultResourceName(farm.AnimalType) +
                                      " in the farm's zone or a zone open before it"});
            }
            if (!food && ResourceTypeParser::IsFoodResource(farm.FoodType)) {
                faults.push_back({file, at + "FoodType",
                                  "no plant bears " + FaultResourceName(farm.FoodType) +
                                      " in the farm's zone or a zone open before it"});
            }
        }
    }
}

}  // namespace

std::vector<ContentFault> CheckFarmRecords(const ContentProvider& content) {
    std::vector<ContentFault> faults;
    CheckSettings(content.Settings.FarmSettings, faults);
    for (std::size_t l = 0; l < content.LevelDataChain.size(); ++l) {
        CheckLevel(content.LevelDataChain[l], LevelFile(content.LevelDataChain[l], l), faults);
    }
    return faults;
}

}  // namespace Tidewren
