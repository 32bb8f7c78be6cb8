#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "content/AssetRef.h"
#include "content/ContentFault.h"

namespace Engine {
class IContentFiles;
}

namespace Tidewren {

// The file that names the game's sounds, as a reference relative to content/.
inline constexpr const char* SoundsReference = "sounds.json";

// The sounds the game plays, by the names sounds.json gives them.
namespace SoundNames {
inline constexpr std::string_view SwampTick = "SwampTick";
inline constexpr std::string_view Burst = "Burst";
// Its steps rise in pitch; the pace of the hand-over picks one.
inline constexpr std::string_view HandOver = "HandOver";
inline constexpr std::string_view Coin = "Coin";
inline constexpr std::string_view ZoneOpening = "ZoneOpening";
inline constexpr std::string_view ShipHorn = "ShipHorn";
inline constexpr std::string_view ButtonClick = "ButtonClick";
inline constexpr std::string_view CalmMusic = "Calm";

inline constexpr std::array<std::string_view, 7> Effects{SwampTick,   Burst,    HandOver,   Coin,
                                                         ZoneOpening, ShipHorn, ButtonClick};
inline constexpr std::array<std::string_view, 1> Music{CalmMusic};
}  // namespace SoundNames

// sounds.json (docs/sound.md): every effect of SoundNames with its files,
// lowest pitch step first, and every music loop with its file. Content
// without the file has no sounds and plays silently.
struct SoundsContent {
    std::map<std::string, std::vector<AssetRef>, std::less<>> Effects;
    std::map<std::string, AssetRef, std::less<>> Music;

    bool IsEmpty() const { return Effects.empty() && Music.empty(); }
    bool operator==(const SoundsContent&) const = default;
};

// Reads sounds.json's document. Faults name the file and field: a name the
// game does not play, one of its sounds left out, an effect without files,
// anything but a string where a file belongs, a reference that leaves
// content/. What reads is kept.
SoundsContent ReadSoundsContent(const nlohmann::ordered_json& document, std::vector<ContentFault>& faults);

// The rules on the files: each one present among `files`, within the size
// of a content file, and a WAV (RIFF WAVE) or Ogg file by its first bytes.
std::vector<ContentFault> CheckSoundFiles(const SoundsContent& sounds, const Engine::IContentFiles& files);

}  // namespace Tidewren
