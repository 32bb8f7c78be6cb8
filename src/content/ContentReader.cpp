/*
 * Fills the catalog records from parsed JSON and collects faults instead of stopping at the first.
 * ReadContentProvider walks the catalog and then each level of the chain; a FieldReader passes
 * every listed field to the ReadValue overload for its type, and the overloads for records and
 * lists call back into the others. A ReadContext goes along with the file name, the fault list and
 * the set of fields left out, while the path grows with each step down. A value that is refused
 * leaves its field as it was, so a result with faults may be only partly filled.
 */
#include "content/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/assets/AssetReference.h"
#include "engine/scene/Rotation.h"
#include "content/ContentFields.h"
#include "content/ResourceTypeNames.h"

namespace Tidewren {
namespace {

using Json = nlohmann::ordered_json;

// Holds references, so the file name and the fault list must outlive it. With Absent null,
// left-out fields are simply not recorded.
struct ReadContext {
    const std::string& File;
    std::vector<ContentFault>& Faults;
    std::set<std::pair<std::string, std::string>>* Absent = nullptr;

    void Fault(const std::string& path, std::string message) const {
        Faults.push_back({File, path.empty() ? "(top level)" : path, std::move(message)});
    }
    void LeftOut(const std::string& path) const {
        if (Absent != nullptr) Absent->emplace(File, path);
    }
};

// The top level has an empty path and gets no dot: "" and "zones" give "zones", while "zones[3]"
// and "Position" give "zones[3].Position".
std::string Member(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

std::string Element(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

void ReadValue(const ReadContext& ctx, const Json& node, const std::string& path, float& value) {
    if (!node.is_number()) return ctx.Fault(path, "expected a number");
    const double number = node.get<double>();
    // The check comes after narrowing, because a number such as 1e39 is finite as a double but not
    // as a float.
    if (!std::isfinite(static_cast<float>(number))) return ctx.Fault(path, "the number is out of range");
    value = static_cast<float>(number);
}

void ReadValue(const ReadContext& ctx, const Json& node, const std::string& path, std::int32_t& value) {
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    const char* expected = "expected a whole number from -2147483648 to 2147483647";
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
    // each kind is compared in its own type. 2147483648 is refused by the first branch, and 3.0,
    // being a floating-point number, by the last.
    if (node.is_number_unsigned()) {
        const auto number = node.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(max)) return ctx.Fault(path, expected);
        value = static_cast<std::int32_t>(number);
    } else if (node.is_number_integer()) {
        const auto number = node.get<std::int64_t>();
        if (number < min || number > max) return ctx.Fault(path, expected);
        value = static_cast<std::int32_t>(number);
    } else {
        ctx.Fault(path, expected);
    }
}

void ReadValue(const ReadContext& ctx, const Json& node, const std::string& path, std::uint64_t& value) {
    // Documents made in code hold small numbers as signed ones.
    const bool wholeAndNotNegative =
        node.is_number_unsigned() || (node.is_number_integer() && node.get<std::int64_t>() >= 0);
    if (!wholeAndNotNegative) return ctx.Fault(path, "expected a whole number from 0 to 18446744073709551615");
    value = node.get<std::uint64_t>();
}

void ReadValue(const ReadContext& ctx, const Json& node, const std::string& path, bool& value) {
    if (!node.is_boolean()) return ctx.Fault(path, "expected true or false");
    value = node.get<bool>();
}

void ReadValue(const ReadContext& ctx, const Json& node, const std::string& path, std::string& value) {
    if (!node.is_string()) return ctx.Fault(path, "expected a string");
    value = node.get<std::string>();
}

// Reads into a temporary first, so a fault in the third number does not leave the first two
// changed.
bool ReadTriple(const Json& node, glm::vec3& value) {
    if (!node.is_array() || node.size() != 3) return false;
    glm::vec3 read{0.0f};
    for (int i = 0; i < 3; ++i) {
        const Json& element = node[static_cast<std::size_t>(i)];
        if (!element.is_number()) return false;
        read[i] = static_cast<float>(element.get<double>());
        if (!std::isfinite(read[i])) return false;
    }
    value = read;
    return true;
}

void ReadValue(const ReadContext& ctx, const Json& node, const std::string& path, glm::vec3& value) {
    if (!ReadTriple(node, value)) ctx.Fault(path, "expected [x, y, z]");
}

// Rotations are written like the templates' own: Euler angles in degrees.
void ReadValue(const ReadContext& ctx, const Json& node, const std::string& path, glm::quat& value) {
    glm::vec3 degrees{0.0f};
    if (!ReadTriple(node, degrees)) return ctx.Fault(path, "expected [x, y, z] angles in degrees");
    value = Engine::EulerDegreesToRotation(degrees);
}

void ReadValue(const ReadContext& ctx, const Json& node, const std::string& path, Engine::Ease& value) {
    if (!node.is_string()) return ctx.Fault(path, "expected the name of an easing curve");
    const auto ease = Engine::ParseEase(node.get<std::string>());
    if (!ease) return ctx.Fault(path, "unknown easing curve \"" + node.get<std::string>() + "\"");
    value = *ease;
}

void ReadValue(const ReadContext& ctx, const Json& node, const std::string& path, ResourceType& value) {
    if (!node.is_string()) return ctx.Fault(path, "expected a resource name such as \"Cow\"");
    const auto type = ParseResourceType(node.get<std::string>());
    if (!type) return ctx.Fault(path, "unknown resource \"" + node.get<std::string>() + "\"");
    value = *type;
}

// A reference must stay inside content/; one that does not is refused here
// and left unset, so nothing ever loads it.
void ReadValue(const ReadContext& ctx, const Json& node, const std::string& path, AssetRef& value) {
    // Null and an empty string both clear the reference without a fault. The field still counts as
    // given, unlike one left out of the file.
    if (node.is_null()) {
        value = {};
        return;
    }
    if (!node.is_string()) return ctx.Fault(path, "expected a path relative to content/, or null");
    const std::string reference = node.get<std::string>();
    if (reference.empty()) {
        value = {};
        return;
    }
    try {
        Engine::CheckAssetReference(reference);
    } catch (const Engine::AssetReferenceError& error) {
        return ctx.Fault(path, error.what());
    }
    value = AssetRef{reference};
}

// Declared ahead of its body because lists hold records and records hold lists.
template <ContentFields::Record R>
void ReadValue(const ReadContext& ctx, const Json& node, const std::string& path, R& record);

template <class T>
void ReadValue(const ReadContext& ctx, const Json& node, const std::string& path, std::vector<T>& list) {
    if (!node.is_array()) return ctx.Fault(path, "expected an array");
    // The list in the file replaces whatever defaults the field had.
    list.clear();
    list.reserve(node.size());
    for (std::size_t i = 0; i < node.size(); ++i) {
        T item{};
        ReadValue(ctx, node[i], Element(path, i), item);
        // An item with a fault is added all the same, so positions in the list match the indexes
        // in the file: if the second of three is bad, the list still has three.
        list.push_back(std::move(item));
    }
}

// Reads the named fields of one object and reports every other member.
class FieldReader {
public:
    FieldReader(const ReadContext& ctx, const Json& object, std::string path)
        : _ctx(ctx), _object(object), _path(std::move(path)) {}

    template <class T>
    void operator()(const char* name, T& value) {
        // Noted before the lookup, so the name counts as known whether or not the object has it.
        Known(name);
        const auto it = _object.find(name);
        if (it != _object.end()) {
            ReadValue(_ctx, *it, Member(_path, name), value);
        } else {
            // Leaving a field out is not a fault here; the default stays and the path is recorded
            // for IsAbsentField.
            _ctx.LeftOut(Member(_path, name));
        }
    }

    // Keeps a view and not a copy, so the name must outlive the reader; the string literals passed
    // in do.
    void Known(std::string_view name) { _known.push_back(name); }

    // Must run after all fields were visited, since any key not yet noted would be reported as
    // unknown.
    void ReportUnknown() const {
        for (const auto& [key, value] : _object.items()) {
            if (std::find(_known.begin(), _known.end(), key) == _known.end()) {
                _ctx.Fault(Member(_path, key), "unknown field");
            }
        }
    }

private:
    const ReadContext& _ctx;
    const Json& _object;
    std::string _path;
    std::vector<std::string_view> _known;
};

template <ContentFields::Record R>
void ReadValue(const ReadContext& ctx, const Json& node, const std::string& path, R& record) {
    if (!node.is_object()) return ctx.Fault(path, "expected an object");
    FieldReader reader(ctx, node, path);
    ContentFields::Visit(reader, record);
    reader.ReportUnknown();
}

// Numbers run on from 1 across the whole chain: two items in the first level get 1 and 2, and the
// next level starts at 3. A level used twice has its own copy and its own numbers at each place.
// Changing the order of levels, zones or items changes the numbers.
void NumberRewardedItems(std::vector<LevelConfigData>& chain) {
    std::uint32_t next = 1;
    for (auto& level : chain) {
        for (auto& zone : level.zones) {
            for (auto& item : zone.RewardedItemsDatas) item.ItemId = next++;
        }
    }
}

}  // namespace

// Skips whatever is malformed without a word, because ReadContentProvider goes over the same chain
// and reports it. Repeats are kept.
std::vector<std::string> ListLevelReferences(const Json& catalog) {
    std::vector<std::string> references;
    if (!catalog.is_object()) return references;
    const auto chain = catalog.find("LevelDataChain");
    if (chain == catalog.end() || !chain->is_array()) return references;
    for (const auto& entry : *chain) {
        if (entry.is_string()) references.push_back(entry.get<std::string>());
    }
    return references;
}

LevelConfigData ReadLevelConfigData(const Json& document, const std::string& reference,
                                    std::vector<ContentFault>& faults,
                                    std::set<std::pair<std::string, std::string>>* absentFields) {
    LevelConfigData level;
    const ReadContext ctx{.File = reference, .Faults = faults, .Absent = absentFields};
    ReadValue(ctx, document, "", level);
    // Set after reading, and also when the document had faults, so the level can be traced to its
    // file.
    level.Reference = reference;
    return level;
}

bool IsAbsentField(const ContentReadResult& read, const std::string& file, const std::string& field) {
    // The field itself, then each record or list it is part of, cut at each
    // '.' or '[' from the right.
    for (std::size_t end = field.size(); end != 0 && end != std::string::npos; end = field.find_last_of(".[", end - 1)) {
        if (read.AbsentFields.contains({file, field.substr(0, end)})) return true;
    }
    return false;
}

ContentReadResult ReadContentProvider(const Json& catalog, const std::map<std::string, std::optional<Json>>& levels) {
    ContentReadResult result;
    const std::string file = CatalogReference;
    const ReadContext ctx{.File = file, .Faults = result.Faults, .Absent = &result.AbsentFields};
    if (!catalog.is_object()) {
        ctx.Fault("", "expected an object");
        return result;
    }
    // Says that the catalog is an object, not that it has no faults; those of its fields may still
    // follow.
    result.CatalogRead = true;
    FieldReader reader(ctx, catalog, "");
    ContentFields::Visit(reader, result.Content);
    // The chain is no visited field, so it has to be noted here or it would be reported as
    // unknown.
    reader.Known("LevelDataChain");
    reader.ReportUnknown();

    const auto chain = catalog.find("LevelDataChain");
    // A catalog without a chain gives no fault at this point, just content without levels.
    if (chain == catalog.end()) return result;
    if (!chain->is_array()) {
        ctx.Fault("LevelDataChain", "expected an array of level files");
        return result;
    }
    for (std::size_t i = 0; i < chain->size(); ++i) {
        const std::string path = Element("LevelDataChain", i);
        const Json& entry = (*chain)[i];
        if (!entry.is_string()) {
            ctx.Fault(path, "expected the path of a level file");
            continue;
        }
        const std::string reference = entry.get<std::string>();
        try {
            Engine::CheckAssetReference(reference);
        } catch (const Engine::AssetReferenceError& error) {
            ctx.Fault(path, error.what());
            continue;
        }
        const auto document = levels.find(reference);
        if (document == levels.end()) {
            ctx.Fault(path, "no file \"" + reference + "\"");
            continue;
        }
        // The file's own fault was recorded when it was loaded. The level is skipped, so with
        // faults the chain can be shorter than the one in the catalog and its positions can
        // differ.
        if (!document->second) continue;
        result.Content.LevelDataChain.push_back(
            ReadLevelConfigData(*document->second, reference, result.Faults, &result.AbsentFields));
    }
    // Done last, when every level that could be read is in its place.
    NumberRewardedItems(result.Content.LevelDataChain);
    return result;
}

}  // namespace Tidewren
