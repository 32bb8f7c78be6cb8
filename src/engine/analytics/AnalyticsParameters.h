#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

class AnalyticsParameters;

// One parameter of an analytics event, with its type kept: the services
// tell a 32-bit count from an unsigned 64-bit id and a float from either,
// so a value never changes type on its way. Only the six types below are
// taken; any other (a double, a size_t, a 64-bit signed number, an
// unsigned long long literal) does not compile, so the caller says which
// one is meant. A nested map is held by value: copying the value copies
// what it says, and nobody can change it afterwards.
class AnalyticsValue {
public:
    enum class Type { Int32, UInt64, Float, Bool, String, Map };

    AnalyticsValue(std::int32_t value) : _value(value) {}
    AnalyticsValue(std::uint64_t value) : _value(value) {}
    AnalyticsValue(float value) : _value(value) {}
    AnalyticsValue(bool value) : _value(value) {}
    AnalyticsValue(std::string value) : _value(std::move(value)) {}
    AnalyticsValue(std::string_view value) : _value(std::string(value)) {}
    AnalyticsValue(const char* value) : _value(std::string(value)) {}
    AnalyticsValue(AnalyticsParameters value);
    template <class T>
    AnalyticsValue(T) = delete;

    Type GetType() const { return static_cast<Type>(_value.index()); }

    // The value as its own type; null when it holds another.
    const std::int32_t* AsInt32() const { return std::get_if<std::int32_t>(&_value); }
    const std::uint64_t* AsUInt64() const { return std::get_if<std::uint64_t>(&_value); }
    const float* AsFloat() const { return std::get_if<float>(&_value); }
    const bool* AsBool() const { return std::get_if<bool>(&_value); }
    const std::string* AsString() const { return std::get_if<std::string>(&_value); }
    const AnalyticsParameters* AsMap() const;

    // Same type and same value (maps compared entry by entry, in order).
    bool operator==(const AnalyticsValue& other) const;

private:
    // In the order of Type.
    std::variant<std::int32_t, std::uint64_t, float, bool, std::string,
                 std::shared_ptr<const AnalyticsParameters>>
        _value;
};

// "int32", "uint64", "float", "bool", "string", "map": how the analytics
// file and the report name each type.
std::string_view AnalyticsTypeName(AnalyticsValue::Type type);

// The parameters of one analytics event: keys in the order they were first
// set, each with a typed value. Setting a key again replaces its value where
// it stands. Nested maps are written in place:
//
//   parameters.Set("placement", Engine::AnalyticsParameters{{"rewarded_item", "Coins"}, {"amount", 20}});
class AnalyticsParameters {
public:
    struct Entry {
        std::string Key;
        AnalyticsValue Value;

        bool operator==(const Entry&) const = default;
    };

    AnalyticsParameters() = default;
    // Entries in order; a repeated key keeps its first place and its last value.
    AnalyticsParameters(std::initializer_list<Entry> entries);

    AnalyticsParameters& Set(std::string key, AnalyticsValue value);
    // Null when the key is not set.
    const AnalyticsValue* Find(std::string_view key) const;
    void Clear() { _entries.clear(); }

    bool Empty() const { return _entries.empty(); }
    std::size_t Size() const { return _entries.size(); }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }

    bool operator==(const AnalyticsParameters&) const = default;

private:
    std::vector<Entry> _entries;
};

}  // namespace Engine
