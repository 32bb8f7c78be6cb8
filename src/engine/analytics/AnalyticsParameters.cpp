/*
 * Keeps an event's typed parameters in a short list that is searched in order. Building from a
 * list goes through the same setter as later changes, so both treat a repeated key alike. Nested
 * maps sit behind a pointer to const data, and equality looks through that pointer at the
 * contents.
 */
#include "engine/analytics/AnalyticsParameters.h"

#include <algorithm>

namespace Engine {

// Copies of the value share this one map, which is safe because it is const.
AnalyticsValue::AnalyticsValue(AnalyticsParameters value)
    : _value(std::make_shared<const AnalyticsParameters>(std::move(value))) {}

const AnalyticsParameters* AnalyticsValue::AsMap() const {
    const auto* map = std::get_if<std::shared_ptr<const AnalyticsParameters>>(&_value);
    return map != nullptr ? map->get() : nullptr;
}

bool AnalyticsValue::operator==(const AnalyticsValue& other) const {
    // The variant's own comparison would compare two maps by address, so equal maps built
    // separately would differ.
    if (const AnalyticsParameters* map = AsMap()) {
        const AnalyticsParameters* otherMap = other.AsMap();
        return otherMap != nullptr && *map == *otherMap;
    }
    return _value == other._value;
}

std::string_view AnalyticsTypeName(AnalyticsValue::Type type) {
    switch (type) {
        case AnalyticsValue::Type::Int32:
            return "int32";
        case AnalyticsValue::Type::UInt64:
            return "uint64";
        case AnalyticsValue::Type::Float:
            return "float";
        case AnalyticsValue::Type::Bool:
            return "bool";
        case AnalyticsValue::Type::String:
            return "string";
        case AnalyticsValue::Type::Map:
            return "map";
    }
    return "unknown";
}

// {a: 1, b: 2, a: 3} ends as a = 3, b = 2.
AnalyticsParameters::AnalyticsParameters(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Set(entry.Key, entry.Value);
}

AnalyticsParameters& AnalyticsParameters::Set(std::string key, AnalyticsValue value) {
    auto found =
        std::find_if(_entries.begin(), _entries.end(), [&key](const Entry& e) { return e.Key == key; });
    if (found != _entries.end()) {
        found->Value = std::move(value);
    } else {
        _entries.push_back({std::move(key), std::move(value)});
    }
    return *this;
}

// The pointer leads into the vector: adding a key or clearing may invalidate it.
const AnalyticsValue* AnalyticsParameters::Find(std::string_view key) const {
    auto found =
        std::find_if(_entries.begin(), _entries.end(), [key](const Entry& e) { return e.Key == key; });
    return found != _entries.end() ? &found->Value : nullptr;
}

}  // namespace Engine
