#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/analytics/AnalyticsParameters.h"
#include "engine/time/Ticks.h"

namespace Engine {

// The analytics file holds one event per line, a JSON object:
//
//   {"event":"zone_unlock","gameTime":12.5,"parameters":{"zone_id":{"uint64":110002}}}
//
// `gameTime` is the game time of the report in seconds. Each parameter is
// an object of one member naming its type ("int32", "uint64", "float",
// "bool", "string", "map"), so that a line read back gives the very values
// that were reported; a map holds parameters of the same form. A float is
// written as the shortest decimal that reads back as that float (0.1, not
// 0.100000001490116).
struct AnalyticsEventRecord {
    std::string Name;
    double GameTimeSeconds = 0.0;
    AnalyticsParameters Parameters;
};

// A line that is not an analytics event; the message says what is wrong
// with it ("parameters.zone_id: expected an unsigned 64-bit integer").
class AnalyticsLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

nlohmann::ordered_json AnalyticsParametersToJson(const AnalyticsParameters& parameters);
// Throws AnalyticsLineError.
AnalyticsParameters AnalyticsParametersFromJson(const nlohmann::ordered_json& json);

// One line of the file, without its newline.
std::string AnalyticsEventLine(std::string_view name, const AnalyticsParameters& parameters, Ticks gameTime);
// Throws AnalyticsLineError.
AnalyticsEventRecord ParseAnalyticsEventLine(std::string_view line);

}  // namespace Engine
