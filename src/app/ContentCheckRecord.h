#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Heapfield {

// The file in the data folder that remembers the last clean content check.
inline constexpr const char* ContentCheckFileName = "content-check.json";

// What a clean check of a content folder found, and what it was checked
// with: the game's version and the components it offers to templates
// (ComponentsDigest), and the digest of the folder's files
// (HashContentFiles). Only content that passed is ever recorded.
struct ContentCheckRecord {
    std::string Version;
    std::uint64_t ComponentsDigest = 0;
    std::uint64_t ContentHash = 0;
    // The warnings the check printed, each a whole line.
    std::vector<std::string> Warnings;
    bool operator==(const ContentCheckRecord&) const = default;
};

// One JSON object: {"version", "components", "contentHash", "warnings"},
// the digests as 16 hexadecimal digits. Nullopt when a warning is not valid
// UTF-8 (JSON cannot hold it as it is).
std::optional<std::string> ContentCheckRecordText(const ContentCheckRecord& record);

// The record in `text`; nullopt for anything but what
// ContentCheckRecordText writes (not JSON, a member missing, unknown or of
// another type, a digest that is not 16 hexadecimal digits).
std::optional<ContentCheckRecord> ParseContentCheckRecord(std::string_view text);

}  // namespace Heapfield
