#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/ContentProvider.h"

namespace Engine {
class ComponentRegistry;
}  // namespace Engine

namespace Heapfield {

// Content that the checks refused: one line per fault, "file: field: message".
class ContentRefused : public std::runtime_error {
public:
    explicit ContentRefused(std::vector<std::string> lines)
        : std::runtime_error("the content has faults"), _lines(std::move(lines)) {}
    const std::vector<std::string>& Lines() const { return _lines; }

private:
    std::vector<std::string> _lines;
};

// A content folder fit to play, read once.
struct CheckedContent {
    Tidewren::ContentProvider Content;
    // What the content gets away with but should not, one line each
    // ("warning: levels/level1.json: ...").
    std::vector<std::string> Warnings;
};

// Reads catalog.json and the level files it names once, and checks what was
// read against the components of `registry`: the reading, the records and
// the files first, then, on content that passed those, the walkability of
// each level. Throws ContentRefused with one line per fault of the first of
// those two steps that found any.
CheckedContent ReadCheckedContent(const std::filesystem::path& contentFolder,
                                  const Engine::ComponentRegistry& registry);

}  // namespace Heapfield
