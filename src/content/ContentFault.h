#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Tidewren {

// One fault of the content, named by file and field:
// "levels/level2.json: zones[3].OpeningZonesIds[0]: no zone has InstanceID 77".
struct ContentFault {
    // The content file, as a reference relative to content/ ("catalog.json").
    std::string File;
    // Where in the file: "zones[3].CoinsToUnlock", or "(top level)".
    std::string Field;
    std::string Message;

    std::string Line() const { return File + ": " + Field + ": " + Message; }
    bool operator==(const ContentFault&) const = default;
};

std::vector<std::string> FaultLines(const std::vector<ContentFault>& faults);

// "zones[3]": an item of a list field.
inline std::string IndexedField(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Content the game refuses to run with; Lines() holds one line per fault and
// what() all of them, one to a line.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<std::string> lines);
    const std::vector<std::string>& Lines() const { return _lines; }

private:
    std::vector<std::string> _lines;
};

}  // namespace Tidewren
