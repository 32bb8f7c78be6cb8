/*
 * Turns reports into text lines in a bounded buffer and moves that buffer to a size-limited file
 * on each send. A send picks between appending and rewriting by comparing the known file size plus
 * the buffer with the limit. Both paths return a reason on failure, and the buffer is emptied only
 * when there is none.
 */
#include "engine/analytics/JsonLinesAnalytics.h"

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/analytics/AnalyticsEventJson.h"
#include "engine/platform/AtomicFile.h"

namespace Engine {
namespace {

std::string LastSystemError() {
    return std::error_code(errno, std::generic_category()).message();
}

// What is left of `text` once its oldest lines, at least half of its bytes,
// are gone.
std::string WithoutOldestHalf(const std::string& text) {
    if (text.empty())
        return text;
    // The search starts one byte before the middle so that a line ending exactly there is the last
    // to go: with 10 bytes it starts at index 4, and a newline there removes 5. The zero case
    // keeps the unsigned subtraction from wrapping for a single byte.
    const std::size_t newline = text.find('\n', text.size() / 2 == 0 ? 0 : text.size() / 2 - 1);
    return newline == std::string::npos ? std::string() : text.substr(newline + 1);
}

// Drops whole lines from the front until `text` fits in `maxBytes`.
void DropOldestBeyond(std::string& text, std::size_t maxBytes) {
    while (text.size() > maxBytes) {
        const std::size_t newline = text.find('\n');
        text.erase(0, newline == std::string::npos ? text.size() : newline + 1);
    }
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, const FrameTime& time, ILog& log,
                                       std::size_t maxFileBytes)
    : _file(std::move(file)), _time(time), _log(log), _maxFileBytes(maxFileBytes) {}

void JsonLinesAnalytics::ReportEvent(std::string_view name, const AnalyticsParameters& parameters) {
    std::string line = AnalyticsEventLine(name, parameters, _time.Time) + "\n";
    // A line that could never fit in the file is not kept.
    if (line.size() > _maxFileBytes)
        return;
    _bufferedBytes += line.size();
    _buffered.push_back(std::move(line));
    // The newest line fits by itself, so this stops before the buffer is empty.
    while (_bufferedBytes > _maxFileBytes) {
        _bufferedBytes -= _buffered.front().size();
        _buffered.pop_front();
    }
}

void JsonLinesAnalytics::SendEvents() {
    if (_buffered.empty())
        return;
    std::string lines;
    lines.reserve(_bufferedBytes);
    for (const std::string& line : _buffered) lines += line;
    // Reaching the limit exactly still appends: with a limit of 1000 and 900 bytes in the file,
    // 100 more are appended and 101 cause a replace.
    const std::optional<std::string> failure =
        FileBytes() + lines.size() <= _maxFileBytes ? Append(lines) : Replace(lines);
    if (failure) {
        // The file may have changed part-way, so the next send measures it again.
        _fileBytes.reset();
        LogFailure(*failure);
        return;
    }
    _buffered.clear();
    _bufferedBytes = 0;
}

std::uintmax_t JsonLinesAnalytics::FileBytes() {
    if (!_fileBytes) {
        // A file that is not there yet is empty; one that cannot be looked
        // at fails at the write that follows, which says why.
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(_file, error);
        _fileBytes = error ? 0 : size;
    }
    return *_fileBytes;
}

std::optional<std::string> JsonLinesAnalytics::Append(const std::string& lines) {
    // Taken before the write, as the length to cut back to if it fails.
    const std::uintmax_t before = FileBytes();
    // Cleared so that the message cannot report an error left by an earlier call.
    errno = 0;
    std::ofstream out(_file, std::ios::binary | std::ios::app);
    if (!out)
        return "cannot open " + _file.string() + ": " + LastSystemError();
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    // Pushes the stream's buffer out now, so that a failed write shows in the check below.
    out.flush();
    if (!out) {
        const std::string reason = "cannot write " + _file.string() + ": " + LastSystemError();
        // Closed before the cut so that the stream writes nothing after it.
        out.close();
        std::error_code ignored;
        std::filesystem::resize_file(_file, before, ignored);
        return reason;
    }
    _fileBytes = before + lines.size();
    return std::nullopt;
}

std::optional<std::string> JsonLinesAnalytics::Replace(const std::string& lines) {
    std::string kept;
    try {
        if (const std::optional<std::string> text = ReadWholeFile(_file))
            kept = WithoutOldestHalf(*text);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    kept += lines;
    // The buffer is within the limit, so the new lines fit by themselves. With a limit of 1000,
    // 450 bytes kept and 700 new, at least 150 of the oldest go.
    DropOldestBeyond(kept, _maxFileBytes);
    if (std::optional<std::string> failure = WriteFileAtomically(_file, kept))
        return failure;
    _fileBytes = kept.size();
    return std::nullopt;
}

void JsonLinesAnalytics::LogFailure(const std::string& reason) {
    if (_failureLogged)
        return;
    _failureLogged = true;
    _log.Warning("Analytics events could not be written (" + reason +
                 "); they stay buffered, and further failures are not logged");
}

}  // namespace Engine
