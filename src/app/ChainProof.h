#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Heapfield {

// What a headless autoplay of `completedLevels` levels (--levels) must show,
// whatever the levels' timings: the run ended with exit code 0 and no
// autoplay failure; its summary lists completedLevels + 1 levels begun, one
// after another, the first completedLevels of them completed; and every
// level that begins the chain of `chainLength` levels again (levelIndex a
// multiple of it) starts with the purse the first of them started with.
// Returns one line per rule broken; none when the run proves the chain.
std::vector<std::string> ChainFaults(const nlohmann::json& summary, int exitCode, std::size_t completedLevels,
                                     std::size_t chainLength);

}  // namespace Heapfield
