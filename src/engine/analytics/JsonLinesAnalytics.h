#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/analytics/IAnalytics.h"
#include "engine/core/ILog.h"
#include "engine/time/FrameTime.h"

namespace Engine {

// The analytics file's name in the data folder.
inline constexpr const char* AnalyticsFileName = "analytics.jsonl";

// Analytics written to one file of JSON lines (format in AnalyticsEventJson.h):
// the game's own record of what it reported, read by
// `heapfield --analytics-report`.
//
// A report is turned into its line at once (that is the copy of its
// parameters) and buffered; a send appends the buffered lines to the file.
// The file never grows past `maxFileBytes`: a send that would pass it first
// drops the oldest half of the file (whole lines), and more of the oldest if
// the send itself is that large, and replaces the file atomically, so a
// phone's storage never fills with analytics.
//
// Writes happen on the main thread, inside the send: an append is a few
// hundred bytes into the system's file cache, without waiting for the disk
// (microseconds, not worth a worker, and headless runs repeat frame for
// frame). The one larger write, the atomic replace when the file is full
// (about once every few thousand events), rewrites at most `maxFileBytes`
// and syncs; it is rare enough to be taken inline.
//
// A failure to read or write the file never reaches the caller: the first
// one is written to the log, later ones are not; the lines stay buffered
// for the next send (the oldest dropped past `maxFileBytes`), and an append
// that failed half-way is cut back to whole lines.
class JsonLinesAnalytics final : public IAnalytics {
public:
    static constexpr std::size_t DefaultMaxFileBytes = 1024 * 1024;

    // `time` is the loop's frame clock (Scheduler::Time()), read at each
    // report. Nothing touches the file before the first send.
    JsonLinesAnalytics(std::filesystem::path file, const FrameTime& time, ILog& log,
                       std::size_t maxFileBytes = DefaultMaxFileBytes);

    void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) override;
    void SendEvents() override;

    const std::filesystem::path& File() const { return _file; }
    std::size_t BufferedEvents() const { return _buffered.size(); }

private:
    std::uintmax_t FileBytes();
    // Each returns the reason of a failure.
    std::optional<std::string> Append(const std::string& lines);
    std::optional<std::string> Replace(const std::string& lines);
    void LogFailure(const std::string& reason);

    std::filesystem::path _file;
    const FrameTime& _time;
    ILog& _log;
    std::size_t _maxFileBytes;
    // Whole lines, each ending in a newline.
    std::deque<std::string> _buffered;
    std::size_t _bufferedBytes = 0;
    // The file's size as this sink left it; looked up again after a failure.
    std::optional<std::uintmax_t> _fileBytes;
    bool _failureLogged = false;
};

}  // namespace Engine
