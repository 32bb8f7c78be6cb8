/*
 * Turns an analytics event into one line of JSON and such a line back into a record. A value is
 * written as an object whose single member names its type, such as {"int32":5}, so the reader
 * restores the type without guessing it from the number. Writing and reading both recurse for maps
 * inside maps. The reader carries the path of the current field along, so a refused value is
 * reported with its place in the line.
 */
#include "engine/analytics/AnalyticsEventJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// The float's shortest decimal, read as a double: the file shows what the
// game reported, and reading it back as a float gives that float again.
// JSON has no word for what is not a finite number: null, read back as NaN.
Json FloatJson(float value) {
    if (!std::isfinite(value))
        return nullptr;
    char buffer[32];
    // Written this way 0.1f gives 0.1, where a plain conversion to double would give
    // 0.10000000149011612. The shortest form of a float is well under 32 characters, so the buffer
    // holds it.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0.0;
    std::from_chars(buffer, written.ptr, shortest);
    return shortest;
}

// The names AnalyticsTypeName gives are the ones ValueFromJson has to recognise, so a new type
// needs a case in both functions.
Json ValueJson(const AnalyticsValue& value) {
    Json typed = Json::object();
    const std::string type(AnalyticsTypeName(value.GetType()));
    switch (value.GetType()) {
        case AnalyticsValue::Type::Int32:
            typed[type] = *value.AsInt32();
            break;
        case AnalyticsValue::Type::UInt64:
            typed[type] = *value.AsUInt64();
            break;
        case AnalyticsValue::Type::Float:
            typed[type] = FloatJson(*value.AsFloat());
            break;
        case AnalyticsValue::Type::Bool:
            typed[type] = *value.AsBool();
            break;
        case AnalyticsValue::Type::String:
            typed[type] = *value.AsString();
            break;
        case AnalyticsValue::Type::Map:
            typed[type] = AnalyticsParametersToJson(*value.AsMap());
            break;
    }
    return typed;
}

// Unsigned numbers are tested first, without going through int64: 18446744073709551615 read that
// way would become -1 and seem to fit. 2147483647 passes and 2147483648 does not, and 5.0 is
// refused because it is not stored as an integer.
bool FitsInt32(const Json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    }
    if (!value.is_number_integer())
        return false;
    const auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<std::int32_t>::min() &&
           number <= std::numeric_limits<std::int32_t>::max();
}

[[noreturn]] void Refuse(const std::string& field, const std::string& message) {
    throw AnalyticsLineError(field + ": " + message);
}

AnalyticsParameters ParametersFromJson(const Json& json, const std::string& field);

// The size is tested before the key is read, since begin() has no member to point at in an empty
// object.
AnalyticsValue ValueFromJson(const Json& typed, const std::string& field) {
    if (!typed.is_object() || typed.size() != 1)
        Refuse(field, "expected an object of one member naming the type");
    const std::string& type = typed.begin().key();
    const Json& value = typed.begin().value();
    if (type == "int32") {
        if (!FitsInt32(value))
            Refuse(field, "expected a 32-bit integer");
        return static_cast<std::int32_t>(value.get<std::int64_t>());
    }
    if (type == "uint64") {
        // The parser stores integers from 0 up as unsigned, so -1 and 5.0 are both refused here.
        if (!value.is_number_unsigned())
            Refuse(field, "expected an unsigned 64-bit integer");
        return value.get<std::uint64_t>();
    }
    if (type == "float") {
        if (value.is_null())
            return std::numeric_limits<float>::quiet_NaN();
        if (!value.is_number())
            Refuse(field, "expected a number");
        const double number = value.get<double>();
        // Converting a double beyond the float range to float is undefined behaviour, so 1e39 is
        // refused before the cast.
        if (std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
            Refuse(field, "expected a number within the range of a float");
        }
        return static_cast<float>(number);
    }
    if (type == "bool") {
        if (!value.is_boolean())
            Refuse(field, "expected true or false");
        return value.get<bool>();
    }
    if (type == "string") {
        if (!value.is_string())
            Refuse(field, "expected a string");
        return value.get<std::string>();
    }
    if (type == "map")
        return ParametersFromJson(value, field);
    Refuse(field, "unknown type \"" + type + "\"");
}

// Each level adds its key to the path, so a bad value under b in the map a is reported as
// parameters.a.b. An empty object gives empty parameters.
AnalyticsParameters ParametersFromJson(const Json& json, const std::string& field) {
    if (!json.is_object())
        Refuse(field, "expected an object");
    AnalyticsParameters parameters;
    for (const auto& [key, typed] : json.items())
        parameters.Set(key, ValueFromJson(typed, field + "." + key));
    return parameters;
}

}  // namespace

Json AnalyticsParametersToJson(const AnalyticsParameters& parameters) {
    Json json = Json::object();
    for (const auto& entry : parameters) json[entry.Key] = ValueJson(entry.Value);
    return json;
}

AnalyticsParameters AnalyticsParametersFromJson(const Json& json) {
    return ParametersFromJson(json, "parameters");
}

// An indent of -1 puts no line breaks in the output, and those inside strings are escaped, so one
// event stays on one line.
std::string AnalyticsEventLine(std::string_view name, const AnalyticsParameters& parameters, Ticks gameTime) {
    Json line = Json::object();
    line["event"] = std::string(name);
    line["gameTime"] = TicksToSeconds(gameTime);
    line["parameters"] = AnalyticsParametersToJson(parameters);
    // An event name or string that is not UTF-8 is written with replacement
    // characters rather than refused: a report never fails the game.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Syntax errors of the JSON library are turned into AnalyticsLineError, the type Refuse throws as
// well. Members other than the three read here are ignored.
AnalyticsEventRecord ParseAnalyticsEventLine(std::string_view line) {
    Json json;
    try {
        json = Json::parse(line);
    } catch (const Json::parse_error& error) {
        throw AnalyticsLineError("not JSON: syntax error at byte " + std::to_string(error.byte));
    }
    if (!json.is_object())
        throw AnalyticsLineError("expected a JSON object");
    AnalyticsEventRecord record;
    const auto name = json.find("event");
    if (name == json.end() || !name->is_string() || name->get<std::string>().empty()) {
        Refuse("event", "expected the event's name");
    }
    record.Name = name->get<std::string>();
    const auto time = json.find("gameTime");
    if (time == json.end() || !time->is_number())
        Refuse("gameTime", "expected a number of seconds");
    record.GameTimeSeconds = time->get<double>();
    const auto parameters = json.find("parameters");
    if (parameters == json.end())
        Refuse("parameters", "missing");
    record.Parameters = AnalyticsParametersFromJson(*parameters);
    return record;
}

}  // namespace Engine
