#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/LaunchOptions.h"
#include "engine/analytics/AnalyticsEventJson.h"

namespace Heapfield {

// What an analytics file says, added up for `heapfield --analytics-report`.
struct AnalyticsSummary {
    struct Level {
        std::string Name;
        std::int32_t Loop = 0;
        int Starts = 0;
        int Finishes = 0;
        // Unlocks reported while the level was the one last started.
        int ZoneUnlocks = 0;
        // The "time" of each finish, in seconds.
        std::vector<double> FinishTimes;
    };

    int Events = 0;
    double FirstGameTime = 0.0;
    double LastGameTime = 0.0;
    std::map<std::string, int> EventsByName;
    // By "level_number".
    std::map<std::int32_t, Level> Levels;
    // Events that carry an "ad_type" and a "result": by event, ad type and result.
    std::map<std::tuple<std::string, std::string, std::string>, int> AdResults;

    void Add(const Engine::AnalyticsEventRecord& event);

private:
    // The level of the last "level_start", which zone unlocks belong to.
    std::optional<std::int32_t> _currentLevel;
};

// The file that --analytics-report names, or the data folder's own.
std::filesystem::path AnalyticsReportFile(const LaunchOptions& options);

// Reads `file` and writes its summary to `out`: exit code 0. A file that is
// missing or cannot be read, or a line that is not an analytics event, is
// written to `err`, naming the file (and the line): exit code 2.
int PrintAnalyticsReport(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

// The summary as the report prints it.
void WriteAnalyticsSummary(const std::filesystem::path& file, const AnalyticsSummary& summary,
                           std::ostream& out);

}  // namespace Heapfield
