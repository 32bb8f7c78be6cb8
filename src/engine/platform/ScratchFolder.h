#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// A new, empty folder of this process's own under the system's temporary
// folder ("<prefix>-XXXXXX"), removed with everything in it when this goes.
// Failing to make one throws std::runtime_error; failing to remove it is
// left unreported (the system clears its temporary folder).
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace Engine
