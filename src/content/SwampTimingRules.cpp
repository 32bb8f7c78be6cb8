/*
 * Warns about heaps and plants that respawn before the pieces of their burst have landed.
 * CheckSwampTimings walks levels, zones and their targets, gets the number of pieces from the
 * composition template, turns it into a duration with BurstSeconds and compares that with the
 * respawn time. Piece counts are cached by path for the length of one call. A target whose
 * template cannot be counted is passed over without a warning.
 */
#include "content/SwampTimingRules.h"

#include <cstdio>
#include <map>
#include <optional>

#include "engine/templates/ObjectTemplateJson.h"
#include "content/ContentLoading.h"
#include "content/LevelFileName.h"
#include "content/ResourceTypeNames.h"

namespace Tidewren {
namespace {

// Rounds for the message only; the comparison uses the full values, so a warning may show two
// equal numbers.
std::string Seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", value);
    return text;
}

// Pieces of each composition template, read once; none when it cannot be
// read (the file rules report that).
class CompositionPieces {
public:
    // Keeps references to both arguments, so they must outlive this object.
    CompositionPieces(const Engine::IContentFiles& files, const Engine::ComponentRegistry& registry)
        : _files(files), _registry(registry) {}

    // Gives no count for a null or unset reference.
    std::optional<std::size_t> Of(const AssetRef* reference) {
        if (reference == nullptr || !reference->IsSet()) return std::nullopt;
        // try_emplace inserts an empty entry only for a path not seen before. A failed read stays
        // cached as empty, so a broken template is not parsed again for each plant that uses it.
        auto [it, inserted] = _pieces.try_emplace(reference->Path);
        if (inserted) it->second = Read(reference->Path);
        return it->second;
    }

private:
    std::optional<std::size_t> Read(const std::string& reference) const {
        try {
            const auto text = _files.Read(reference, MaxContentFileBytes);
            if (!text) return std::nullopt;
            // One piece is one direct child of the template's root; deeper descendants are not
            // counted.
            return Engine::ParseObjectTemplate(*text, reference, _registry).Root.Children.size();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    const Engine::IContentFiles& _files;
    const Engine::ComponentRegistry& _registry;
    std::map<std::string, std::optional<std::size_t>> _pieces;
};

}  // namespace

// With the default settings, 5 pieces take 0.2 + 0.1 × 5 = 0.7 s. Adding an animal makes 6 pieces
// and a final delay: 0.2 + 0.6 + 0.5 = 1.3 s.
double BurstSeconds(const SwampSettings& settings, std::size_t pieces, bool finalPiece) {
    double seconds = static_cast<double>(settings.SwampDuration) +
                     static_cast<double>(settings.SwampInterval) * static_cast<double>(pieces);
    if (finalPiece) seconds += static_cast<double>(settings.FinalSwampDelay);
    return seconds;
}

std::vector<ContentFault> CheckSwampTimings(const ContentProvider& content, const Engine::IContentFiles& files,
                                            const Engine::ComponentRegistry& registry) {
    std::vector<ContentFault> warnings;
    CompositionPieces pieces(files, registry);
    const auto check = [&](const std::string& file, const std::string& field, double respawn, double burst) {
        // Equal times warn too: the respawn has to be strictly longer than the burst.
        if (respawn > burst) return;
        warnings.push_back({file, field,
                            Seconds(respawn) + " is not longer than the burst (" + Seconds(burst) +
                                "): it grows back while its pieces are still flying"});
    };
    // All heaps share one composition, so it is counted once, ahead of the loops.
    const std::optional<std::size_t> blocks = pieces.Of(&content.Heaps.HeapCompositionPrefab);
    for (std::size_t l = 0; l < content.LevelDataChain.size(); ++l) {
        const LevelConfigData& level = content.LevelDataChain[l];
        const std::string file = LevelFileName(level, l);
        for (std::size_t z = 0; z < level.zones.size(); ++z) {
            const ZoneConfigData& zone = level.zones[z];
            const std::string at = IndexedField("zones", z);
            // Without a block count there is nothing to compare, and the heaps of every zone are
            // skipped.
            for (std::size_t h = 0; h < zone.HeapDatas.size() && blocks; ++h) {
                const HeapConfigData& heap = zone.HeapDatas[h];
                // An animal inside the heap flies out as one more piece and is the final one, so
                // it raises the count and also brings in FinalSwampDelay.
                const bool animal = heap.AnimalType != ResourceType::None;
                check(file, IndexedField(at + ".HeapDatas", h) + ".RespawnTime", heap.RespawnTime,
                      BurstSeconds(content.Settings.SwampSettings, *blocks + (animal ? 1 : 0), animal));
            }
            for (std::size_t p = 0; p < zone.PlantsDatas.size(); ++p) {
                const PlantConfigData& plant = zone.PlantsDatas[p];
                // Plants differ by food, in their template as well as in their swamp settings, so
                // both are looked up for each plant. No piece of a plant is a final one.
                const std::optional<std::size_t> fruit = pieces.Of(content.Food.FoodCompositionByResourceType(plant.FoodType));
                if (!fruit) continue;
                check(file, IndexedField(at + ".PlantsDatas", p) + ".RespawnTimer", plant.RespawnTimer,
                      BurstSeconds(content.Settings.SharingFoodSwampSettingsByFoodType(plant.FoodType), *fruit, false));
            }
        }
    }
    return warnings;
}

}  // namespace Tidewren
