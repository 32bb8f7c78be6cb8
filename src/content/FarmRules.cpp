/*
 * Collects faults about the farm numbers of a catalog and about farms that cannot be supplied,
 * without stopping at the first. CheckFarmRecords runs CheckSettings once, then CheckLevel for
 * each level of the chain with a LevelGraph built from that level. They all append to one vector,
 * so faults come out settings first, then level by level, zone by zone and farm by farm. The graph
 * says which zones count as open for a farm, and HeapGives and PlantGives search those zones for
 * its animal and food.
 */
#include "content/FarmRules.h"

#include <string>

#include "content/ContentReader.h"
#include "content/FaultText.h"
#include "content/LevelGraph.h"
#include "content/ResourceTypeNames.h"
#include "content/ResourceTypeParser.h"

namespace Tidewren {
namespace {


std::string Indexed(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

void CheckSettings(const FarmSettings& settings, std::vector<ContentFault>& faults) {
    const std::string at = "Settings.FarmSettings.";
    const auto above = [&](const char* field, float value) {
        // The negated comparison also reports NaN, which compares false with everything; `value <=
        // 0.0f` would let it through.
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

void CheckLevel(const LevelConfigData& level, const LevelGraph& graph, std::vector<ContentFault>& faults) {
    const std::string& file = graph.File();
    for (std::size_t z = 0; z < level.zones.size(); ++z) {
        const ZoneConfigData& zone = level.zones[z];
        // Asked once per zone and shared by its farms; a zone without farms skips the query.
        const std::vector<std::size_t> open = zone.FarmDatas.empty() ? std::vector<std::size_t>() : graph.OpenBy(z);
        for (std::size_t f = 0; f < zone.FarmDatas.size(); ++f) {
            const FarmConfigData& farm = zone.FarmDatas[f];
            // The path ends in a dot so that a field name can follow: z = 1 and f = 0 give
            // "zones[1].FarmDatas[0].".
            const std::string at = Indexed(Indexed("zones", z) + ".FarmDatas", f) + ".";
            if (farm.MaxCrystalsAmount <= 0) {
                faults.push_back({file, at + "MaxCrystalsAmount",
                                  "must be above 0, not " + std::to_string(farm.MaxCrystalsAmount)});
            }
            if (farm.BlocksCost <= 0) {
                faults.push_back(
                    {file, at + "BlocksCost", "must be above 0, not " + std::to_string(farm.BlocksCost)});
            }
            // With no open zone both searches would fail and report every animal and food as
            // missing. The skip comes after the two number checks, which hold for any farm.
            if (open.empty())
                continue;
            bool animal = false;
            bool food = false;
            // Animal and food are searched separately, so a heap in one open zone and a plant in
            // another satisfy the farm together.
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
        const LevelConfigData& level = content.LevelDataChain[l];
        // The temporary graph lives until the call returns, so the file name CheckLevel takes from
        // it stays valid throughout.
        CheckLevel(level, LevelGraph(level, l), faults);
    }
    return faults;
}

}  // namespace Tidewren
