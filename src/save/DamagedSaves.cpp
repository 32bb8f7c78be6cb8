/*
 * Sets damaged save files aside under dated names and trims that collection to a limit.
 * KeepDamagedSave builds a name from the save's path and a UTC stamp, tries numbered variants
 * until a move succeeds, then calls RemoveOldest. That step lists the folder, reads the names back
 * into stamp and number, sorts by them and deletes from the front, so the form written and the
 * form parsed must stay the same.
 */
#include "save/DamagedSaves.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/platform/MoveWithoutReplacing.h"

namespace Tidewren {
namespace {

// A second has room for this many damaged saves; a run meets one at most.
constexpr unsigned MaxNumberInOneSecond = 10000;
// "20240131T235959Z"
constexpr std::size_t StampLength = 16;

// Fixed width with the year first, so comparing two stamps as text also orders them by time.
std::string UtcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

std::string KeptPrefix(const std::filesystem::path& save) {
    return save.filename().string() + ".damaged-";
}

// A kept file's place in time: its stamp, then its number in that second
// (1 for the bare stamp).
struct KeptName {
    std::string Stamp;
    unsigned Number = 1;
    std::filesystem::path Path;
};

// Tests the shape only, not the calendar: 20249999T999999Z passes. The length comes first, which
// keeps the fixed indexes in range.
bool IsStamp(std::string_view text) {
    if (text.size() != StampLength || text[8] != 'T' || text[15] != 'Z')
        return false;
    for (std::size_t i = 0; i < StampLength; ++i) {
        if (i != 8 && i != 15 && (text[i] < '0' || text[i] > '9'))
            return false;
    }
    return true;
}

std::optional<KeptName> ReadKeptName(const std::filesystem::path& path, const std::string& prefix) {
    const std::string name = path.filename().string();
    if (name.rfind(prefix, 0) != 0)
        return std::nullopt;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    // A shorter rest gives a shorter substr, which IsStamp refuses, so the suffix below starts
    // within the text.
    if (!IsStamp(rest.substr(0, StampLength)))
        return std::nullopt;
    KeptName kept{.Stamp = std::string(rest.substr(0, StampLength)), .Number = 1, .Path = path};
    const std::string_view suffix = rest.substr(StampLength);
    if (suffix.empty())
        return kept;
    if (suffix.size() < 2 || suffix[0] != '-')
        return std::nullopt;
    // Parsing stops at the first character that is no digit, so the check of end refuses "-2x".
    // Numbers below 2 are refused because the bare stamp stands for 1.
    const auto [end, error] = std::from_chars(suffix.data() + 1, suffix.data() + suffix.size(), kept.Number);
    if (error != std::errc() || end != suffix.data() + suffix.size() || kept.Number < 2)
        return std::nullopt;
    return kept;
}

void RemoveOldest(const std::filesystem::path& save, std::size_t keep, Engine::ILog& log) {
    const std::string prefix = KeptPrefix(save);
    std::vector<KeptName> kept;
    std::error_code error;
    const std::filesystem::path folder = save.parent_path().empty() ? "." : save.parent_path();
    // A folder that cannot be opened gives an empty range and sets error, which is read after the
    // loop.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (auto name = ReadKeptName(entry.path(), prefix))
            kept.push_back(std::move(*name));
    }
    if (error) {
        log.Warning("the kept damaged saves in " + folder.string() +
                    " could not be listed: " + error.message());
        return;
    }
    if (kept.size() <= keep)
        return;
    // Numbers compare as numbers, so "-10" comes after "-2".
    std::sort(kept.begin(), kept.end(), [](const KeptName& a, const KeptName& b) {
        return a.Stamp != b.Stamp ? a.Stamp < b.Stamp : a.Number < b.Number;
    });
    // Adding keep to i avoids an unsigned subtraction. With 12 files and keep at 10, indexes 0 and
    // 1 go.
    for (std::size_t i = 0; i + keep < kept.size(); ++i) {
        if (std::filesystem::remove(kept[i].Path, error)) {
            log.Info("removed the oldest kept damaged save " + kept[i].Path.string() + " (the newest " +
                     std::to_string(keep) + " are kept)");
        } else if (error) {
            log.Warning("the old damaged save " + kept[i].Path.string() +
                        " could not be removed: " + error.message());
        }
    }
}

}  // namespace

KeptDamagedSave KeepDamagedSave(const std::filesystem::path& save, std::chrono::system_clock::time_point now,
                                std::size_t keep, Engine::ILog& log) {
    const std::string base = save.string() + ".damaged-" + UtcStamp(now);
    KeptDamagedSave result;
    for (unsigned number = 1; number <= MaxNumberInOneSecond; ++number) {
        const std::filesystem::path candidate = number == 1 ? base : base + "-" + std::to_string(number);
        const std::error_code error = Engine::MoveWithoutReplacing(save, candidate);
        if (!error) {
            result.Kept = candidate;
            RemoveOldest(save, keep, log);
            return result;
        }
        // Only a taken name is worth another number; any other error ends the search with its
        // reason.
        if (error != std::errc::file_exists) {
            result.Failure = error.message();
            return result;
        }
    }
    result.Failure = "every name for this second is taken";
    return result;
}

}  // namespace Tidewren
