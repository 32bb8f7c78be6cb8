/*
 * Turns an analytics log, one event per line, into a short text report. PrintAnalyticsReport reads
 * the whole file, feeds each non-blank line through the parser into AnalyticsSummary::Add, and
 * passes the sums to WriteAnalyticsSummary only once every line has parsed, so a bad line leaves
 * the output stream untouched. Add depends on file order: zone unlocks carry no level of their own
 * here and are credited to the level started last.
 */
#include "app/AnalyticsReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "app/CommandLine.h"
#include "engine/analytics/JsonLinesAnalytics.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"

namespace Heapfield {
namespace {

// Null stands for an absent key as well as for a value AsString gives no string for, so callers
// test one pointer.
const std::string* StringParameter(const Engine::AnalyticsEventRecord& event, const char* key) {
    const Engine::AnalyticsValue* value = event.Parameters.Find(key);
    return value != nullptr ? value->AsString() : nullptr;
}

const std::int32_t* Int32Parameter(const Engine::AnalyticsEventRecord& event, const char* key) {
    const Engine::AnalyticsValue* value = event.Parameters.Find(key);
    return value != nullptr ? value->AsInt32() : nullptr;
}

// `least` keeps a column as wide as its heading, such as 7 for "ad_type", when all the texts are
// shorter.
std::size_t Widest(std::size_t least, const std::vector<std::string>& texts) {
    std::size_t width = least;
    for (const auto& text : texts) width = std::max(width, text.size());
    return width;
}

}  // namespace

void AnalyticsSummary::Add(const Engine::AnalyticsEventRecord& event) {
    // Must run before the count goes up. The times are those of the first and last events in file
    // order, not the smallest and largest.
    if (Events == 0)
        FirstGameTime = event.GameTimeSeconds;
    ++Events;
    LastGameTime = event.GameTimeSeconds;
    ++EventsByName[event.Name];

    const std::int32_t* number = Int32Parameter(event, "level_number");
    const bool start = event.Name == "level_start";
    if (number != nullptr && (start || event.Name == "level_finish")) {
        // Creates the row if needed, so a finish whose start is not in the file shows up with 0
        // starts.
        Level& level = Levels[*number];
        if (const std::string* name = StringParameter(event, "level_name"))
            level.Name = *name;
        if (const std::int32_t* loop = Int32Parameter(event, "level_loop"))
            level.Loop = *loop;
        // Only a start moves the current level; a finish leaves it alone because it can arrive
        // after the next start. With start 1, start 2, finish 1, unlock, the finish counts for
        // level 1 and the unlock for level 2.
        if (start) {
            ++level.Starts;
            _currentLevel = *number;
        } else {
            ++level.Finishes;
            // A finish without a usable time still counts as a finish but stays out of the mean.
            const Engine::AnalyticsValue* time = event.Parameters.Find("time");
            if (time != nullptr && time->AsFloat() != nullptr)
                level.FinishTimes.push_back(*time->AsFloat());
        }
    } else if (event.Name == "zone_unlock" && _currentLevel) {
        // An unlock before the first numbered start is counted by name only.
        ++Levels[*_currentLevel].ZoneUnlocks;
    }

    // Separate from the chain above: an event of any name is counted here if it carries both
    // strings.
    const std::string* adType = StringParameter(event, "ad_type");
    const std::string* result = StringParameter(event, "result");
    if (adType != nullptr && result != nullptr)
        ++AdResults[{event.Name, *adType, *result}];
}

std::filesystem::path AnalyticsReportFile(const LaunchOptions& options) {
    if (options.AnalyticsReport && !options.AnalyticsReport->empty())
        return *options.AnalyticsReport;
    return Engine::PrepareDataFolder(options.DataDir) / Engine::AnalyticsFileName;
}

int PrintAnalyticsReport(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::error_code unknown;
    // Stops a folder, for one. A missing file passes on to the read below, which reports it in its
    // own words; the error code overloads keep these checks from throwing.
    if (std::filesystem::exists(file, unknown) && !std::filesystem::is_regular_file(file, unknown)) {
        err << "heapfield: " << file.string() << ": not a file\n";
        return UsageExitCode;
    }
    std::optional<std::string> text;
    try {
        text = Engine::ReadWholeFile(file);
    } catch (const std::runtime_error& unreadable) {
        err << "heapfield: " << unreadable.what() << '\n';
        return UsageExitCode;
    }
    if (!text) {
        err << "heapfield: " << file.string() << ": no such analytics file\n";
        return UsageExitCode;
    }
    AnalyticsSummary summary;
    std::istringstream lines(*text);
    std::string line;
    // The number goes up for blank lines too, so errors name the line as an editor shows it.
    for (int number = 1; std::getline(lines, line); ++number) {
        // getline removes only the line feed, so a file with CRLF endings leaves a carriage return
        // here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        try {
            summary.Add(Engine::ParseAnalyticsEventLine(line));
        } catch (const Engine::AnalyticsLineError& error) {
            err << "heapfield: " << file.string() << ":" << number << ": " << error.what() << '\n';
            return UsageExitCode;
        }
    }
    WriteAnalyticsSummary(file, summary, out);
    return 0;
}

void WriteAnalyticsSummary(const std::filesystem::path& file, const AnalyticsSummary& summary,
                           std::ostream& out) {
    // Without events the first and last game times were never set.
    if (summary.Events == 0) {
        out << file.string() << ": no events\n";
        return;
    }
    out << fmt::format("{}: {} {}, game time {:.1f} s to {:.1f} s\n", file.string(), summary.Events,
                       summary.Events == 1 ? "event" : "events", summary.FirstGameTime, summary.LastGameTime);

    std::vector<std::string> names;
    for (const auto& [name, count] : summary.EventsByName) names.push_back(name);
    const std::size_t nameWidth = Widest(5, names);
    out << "\nEvents\n";
    // The nested braces take their width from the argument right after the text. Rows come out
    // sorted by name, the map's order.
    for (const auto& [name, count] : summary.EventsByName)
        out << fmt::format("  {:<{}}  {:>6}\n", name, nameWidth, count);

    if (!summary.Levels.empty()) {
        std::vector<std::string> levelNames;
        for (const auto& [number, level] : summary.Levels) levelNames.push_back(level.Name);
        const std::size_t levelWidth = Widest(4, levelNames);
        out << "\nLevels\n";
        out << fmt::format("  {:>6}  {:<{}}  {:>4}  {:>6}  {:>8}  {:>12}  {:>16}\n", "number", "name",
                           levelWidth, "loop", "starts", "finishes", "zone unlocks", "mean finish time");
        for (const auto& [number, level] : summary.Levels) {
            // The dash stays when no finish had a time, which also avoids dividing by zero. Times
            // of 30 and 45 give 75 / 2, printed as "37.5 s".
            std::string finish = "-";
            if (!level.FinishTimes.empty()) {
                const double total = std::accumulate(level.FinishTimes.begin(), level.FinishTimes.end(), 0.0);
                finish = fmt::format("{:.1f} s", total / static_cast<double>(level.FinishTimes.size()));
            }
            out << fmt::format("  {:>6}  {:<{}}  {:>4}  {:>6}  {:>8}  {:>12}  {:>16}\n", number, level.Name,
                               levelWidth, level.Loop, level.Starts, level.Finishes, level.ZoneUnlocks,
                               finish);
        }
    }

    if (!summary.AdResults.empty()) {
        std::vector<std::string> events, types, results;
        // Names repeat across keys, which does no harm as only the longest matters.
        for (const auto& [key, count] : summary.AdResults) {
            events.push_back(std::get<0>(key));
            types.push_back(std::get<1>(key));
            results.push_back(std::get<2>(key));
        }
        const std::size_t eventWidth = Widest(5, events), typeWidth = Widest(7, types),
                          resultWidth = Widest(6, results);
        out << "\nAd results\n";
        out << fmt::format("  {:<{}}  {:<{}}  {:<{}}  {:>6}\n", "event", eventWidth, "ad_type", typeWidth,
                           "result", resultWidth, "count");
        for (const auto& [key, count] : summary.AdResults) {
            out << fmt::format("  {:<{}}  {:<{}}  {:<{}}  {:>6}\n", std::get<0>(key), eventWidth,
                               std::get<1>(key), typeWidth, std::get<2>(key), resultWidth, count);
        }
    }
}

}  // namespace Heapfield
