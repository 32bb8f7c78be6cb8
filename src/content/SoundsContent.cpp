/*
 * Turns the sounds.json document into a SoundsContent and then checks the files it names. Reading
 * works on the JSON alone: both groups pass through ReadGroup, which compares names with the
 * SoundNames lists and hands each known entry to a callback that stores it. CheckSoundFiles takes
 * the result and reads every stored reference through IContentFiles. Problems in either step
 * become ContentFaults in a list, so one run can report many of them.
 */
#include "content/SoundsContent.h"

#include <algorithm>
#include <string_view>
#include <optional>

#include "content/ContentLoading.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/ContentFiles.h"
#include "engine/platform/AtomicFile.h"

namespace Tidewren {

namespace {

using Json = nlohmann::ordered_json;

// Joins the names with a comma and a space for fault messages; the separator is left out while the
// list is still empty.
std::string NameList(const auto& names) {
    std::string list;
    for (std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// Gives the reference, or nothing after adding exactly one fault, so a caller only has to skip an
// empty result.
std::optional<AssetRef> ReadReference(const Json& value, const std::string& field,
                                      std::vector<ContentFault>& faults) {
    if (!value.is_string()) {
        faults.push_back({SoundsReference, field, "a sound file is a reference such as \"sounds/coin.wav\""});
        return std::nullopt;
    }
    const std::string reference = value.get<std::string>();
    try {
        // Reports a bad reference by throwing; the catch turns its text into a fault on this field
        // so that reading goes on with the next entry.
        Engine::CheckAssetReference(reference);
    } catch (const Engine::AssetReferenceError& error) {
        faults.push_back({SoundsReference, field, error.what()});
        return std::nullopt;
    }
    return AssetRef{.Path = reference};
}

// The names of `group` in the file, each one the game plays and none left
// out; `read` takes each entry.
template <std::size_t N, class Read>
void ReadGroup(const Json& document, const char* group, const std::array<std::string_view, N>& names,
               Read read, std::vector<ContentFault>& faults) {
    // A group that is absent or not an object gives a single fault listing the expected names,
    // instead of one "missing" per name.
    const auto found = document.find(group);
    if (found == document.end() || !found->is_object()) {
        faults.push_back({SoundsReference, group, "an object of the names " + NameList(names)});
        return;
    }
    for (const auto& [name, value] : found->items()) {
        const std::string field = std::string(group) + "." + name;
        // Unknown names are reported and never reach the callback, so the maps built from it hold
        // only names of the list.
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            faults.push_back(
                {SoundsReference, field, "the game plays no such sound (it plays " + NameList(names) + ")"});
            continue;
        }
        read(name, value, field);
    }
    // The second pass looks only for absent keys. A name that is present with a bad value was
    // already reported by the callback and is not called missing as well.
    for (std::string_view name : names) {
        if (!found->contains(name))
            faults.push_back({SoundsReference, std::string(group) + "." + std::string(name), "missing"});
    }
}

// compare cuts its range to the bytes there are, so input shorter than the prefix is simply
// unequal.
bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.compare(0, prefix.size(), prefix) == 0;
}

// Returns nothing for a file that is accepted and the fault's text otherwise. Only the opening
// bytes are looked at; the audio itself is not decoded.
std::optional<std::string> SoundFileFault(const std::string& bytes) {
    // Twelve bytes are enough for both formats: RIFF at 0 to 3, a size at 4 to 7 and WAVE at 8 to
    // 11.
    const std::string_view head(bytes.data(), std::min<std::size_t>(bytes.size(), 12));
    if (StartsWith(head, "OggS"))
        return std::nullopt;
    // The length test has to come first: compare throws when its start lies past the end, as
    // position 8 would in a file of 6 bytes.
    if (head.size() == 12 && StartsWith(head, "RIFF") && head.compare(8, 4, "WAVE") == 0)
        return std::nullopt;
    return std::string("neither a WAV nor an Ogg file");
}

}  // namespace

// Adds to the faults already in the list and does not clear it. A top level that is not an object
// ends the reading with empty sounds.
SoundsContent ReadSoundsContent(const Json& document, std::vector<ContentFault>& faults) {
    SoundsContent sounds;
    if (!document.is_object()) {
        faults.push_back({SoundsReference, "(top level)", "an object with Effects and Music"});
        return sounds;
    }
    for (const auto& [key, value] : document.items()) {
        if (key != "Effects" && key != "Music")
            faults.push_back({SoundsReference, key, "unknown field"});
    }
    ReadGroup(
        document, "Effects", SoundNames::Effects,
        [&](const std::string& name, const Json& value, const std::string& field) {
            // An empty list is refused here, before the map is touched, so such an effect gets no
            // entry.
            if (!value.is_array() || value.empty()) {
                faults.push_back({SoundsReference, field, "a list of one file or more, lowest pitch first"});
                return;
            }
            // The steps keep the order of the file, which is the order of pitch; a step that fails
            // to read is left out.
            std::vector<AssetRef>& steps = sounds.Effects[name];
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (auto reference = ReadReference(value[i], IndexedField(field, i), faults))
                    steps.push_back(*reference);
            }
        },
        faults);
    ReadGroup(
        document, "Music", SoundNames::Music,
        [&](const std::string& name, const Json& value, const std::string& field) {
            if (auto reference = ReadReference(value, field, faults))
                sounds.Music[name] = *reference;
        },
        faults);
    return sounds;
}

// Expects references that ReadSoundsContent has stored. A fault names sounds.json when the
// reference is to blame, and the sound file itself when its size, reading or contents are.
std::vector<ContentFault> CheckSoundFiles(const SoundsContent& sounds, const Engine::IContentFiles& files) {
    std::vector<ContentFault> faults;
    auto check = [&](const AssetRef& reference, const std::string& field) {
        std::optional<std::string> bytes;
        // Handlers are tried in order, so the general runtime_error stays last and the two
        // specific errors keep their own faults.
        try {
            bytes = files.Read(reference.Path, MaxContentFileBytes);
        } catch (const Engine::AssetReferenceError& error) {
            faults.push_back({SoundsReference, field, error.what()});
            return;
        } catch (const Engine::FileTooLargeError& error) {
            faults.push_back(OversizedContentFault(reference.Path, error.Size()));
            return;
        } catch (const std::runtime_error& error) {
            faults.push_back({reference.Path, "(top level)", error.what()});
            return;
        }
        // An empty result means there is no such file, which is a fault of the reference and not a
        // read error.
        if (!bytes) {
            faults.push_back({SoundsReference, field, "no file \"" + reference.Path + "\""});
        } else if (auto fault = SoundFileFault(*bytes)) {
            faults.push_back({reference.Path, "(top level)", *fault});
        }
    };
    for (const auto& [name, steps] : sounds.Effects) {
        for (std::size_t i = 0; i < steps.size(); ++i) check(steps[i], IndexedField("Effects." + name, i));
    }
    for (const auto& [name, file] : sounds.Music) check(file, "Music." + name);
    return faults;
}

}  // namespace Tidewren
