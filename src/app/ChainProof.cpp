/*
 * Holds the JSON summary of an autoplay run against a set of rules and gathers one line of text
 * per broken rule. The checks go from the whole to the parts: exit code, reported failure, number
 * of levels, then the levels in turn. Faults pile up, so a run that breaks several rules reports
 * them together; only a summary without a level array ends the checks early.
 */
#include "app/ChainProof.h"

#include <fmt/format.h>

namespace Heapfield {
namespace {

// Nullptr means that the member is absent or `record` is no object; a member holding JSON null is
// still found. The pointer refers into `record` and must not outlive it.
const nlohmann::json* Field(const nlohmann::json& record, const char* name) {
    if (!record.is_object()) return nullptr;
    const auto it = record.find(name);
    return it == record.end() ? nullptr : &*it;
}

}  // namespace

std::vector<std::string> ChainFaults(const nlohmann::json& summary, int exitCode, std::size_t completedLevels,
                                     std::size_t chainLength) {
    std::vector<std::string> faults;
    if (exitCode != 0) faults.push_back(fmt::format("heapfield exited with {}", exitCode));
    if (const nlohmann::json* failure = Field(summary, "autoplayFailure")) {
        faults.push_back("autoplay failed: " + (failure->is_string() ? failure->get<std::string>() : failure->dump()));
    }
    const nlohmann::json* levels = Field(summary, "levels");
    if (levels == nullptr || !levels->is_array()) {
        faults.emplace_back("the summary lists no levels");
        return faults;
    }
    if (levels->size() != completedLevels + 1) {
        faults.push_back(fmt::format("{} levels begun, not {} (the run stops as the level after the last completed "
                                     "one begins)",
                                     levels->size(), completedLevels + 1));
    }
    const nlohmann::json* firstIndex = levels->empty() ? nullptr : Field(levels->front(), "levelIndex");
    const nlohmann::json* chainStartPurse = nullptr;
    std::size_t chainStartLevel = 0;
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const nlohmann::json& level = (*levels)[i];
        const nlohmann::json* index = Field(level, "levelIndex");
        if (index == nullptr || !index->is_number_integer() || firstIndex == nullptr ||
            !firstIndex->is_number_integer()) {
            faults.push_back(fmt::format("level {} has no levelIndex", i + 1));
            continue;
        }
        // Indices must rise by one from whatever the first level had: when the run begins at
        // levelIndex 4, the level at i = 2 must have 6.
        const std::int64_t expected = firstIndex->get<std::int64_t>() + static_cast<std::int64_t>(i);
        if (index->get<std::int64_t>() != expected) {
            faults.push_back(fmt::format("level {} has levelIndex {}, not {}", i + 1, index->dump(), expected));
        }
        // With completedLevels 3, the level at i = 3 has only begun, so it needs no completedAt.
        if (i < completedLevels && Field(level, "completedAt") == nullptr) {
            faults.push_back(fmt::format("level {} (levelIndex {}) was not completed", i + 1, index->dump()));
        }
        // The zero test comes first because it guards the remainder. With a chain of 3, indices 0,
        // 3 and 6 go on to the purse check.
        if (chainLength == 0 || index->get<std::int64_t>() % static_cast<std::int64_t>(chainLength) != 0) continue;
        const nlohmann::json* purse = Field(level, "resourcesAtStart");
        if (purse == nullptr) {
            faults.push_back(fmt::format("level {} has no resourcesAtStart", i + 1));
        } else if (chainStartPurse == nullptr) {
            chainStartPurse = purse;
            chainStartLevel = i + 1;
        } else if (*purse != *chainStartPurse) {
            faults.push_back(fmt::format("level {} begins the chain again with {}, level {} began it with {}", i + 1,
                                         purse->dump(), chainStartLevel, chainStartPurse->dump()));
        }
    }
    return faults;
}

}  // namespace Heapfield
