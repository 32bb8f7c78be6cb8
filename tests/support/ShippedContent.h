#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Testing {

// The text of a file of the shipped content folder ("templates/player.json").
inline std::string ShippedFile(const std::string& reference) {
    std::ifstream in(std::filesystem::path(HEAPFIELD_SOURCE_DIR) / "content" / reference);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Testing
