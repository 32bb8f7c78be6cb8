#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/ContentFiles.h"
#include "content/ContentProvider.h"

namespace Engine {
class ComponentRegistry;
class ILog;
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
    // Whether the checks were left out for a clean result remembered for
    // these very files (ReadRememberedContent).
    bool Remembered = false;
};

// Reads catalog.json and the level files it names once, and checks what was
// read against the components of `registry`: the reading, the records and
// the files first, then, on content that passed those, the walkability of
// each level. Throws ContentRefused with one line per fault of the first of
// those two steps that found any.
CheckedContent ReadCheckedContent(const Engine::IContentFiles& files, const Engine::ComponentRegistry& registry);

// As ReadCheckedContent, remembering a clean result in `dataFolder`
// (ContentCheckFileName). Content whose files are byte for byte
// those of the last clean check, made by this `version` of the game with
// these components, is read but not checked again, and its warnings are the
// ones that check found. Anything else is checked in full: no data folder
// (empty), a changed, added or removed file, another version or components,
// a record that is missing, damaged or unreadable, content that reads with
// faults. A clean full check then replaces the record (atomically; a write
// that fails is logged and the game goes on); faulty content is never
// recorded. Which way it went is logged at debug level.
CheckedContent ReadRememberedContent(const Engine::IContentFiles& files, const Engine::ComponentRegistry& registry,
                                     const std::filesystem::path& dataFolder, const std::string& version,
                                     Engine::ILog& log);

}  // namespace Heapfield
