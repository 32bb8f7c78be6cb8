/*
 * Gives the content tests their folders, file access and a ready set of engine parts. Reads come
 * from the content folder in the source tree, while writes go to a scratch folder that lives as
 * long as its guard object. A test creates the guard, writes or copies files into it, and passes
 * its root to the code under test. The session struct builds the physics, loop and tween objects
 * and then registers the session components with them.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "app/SessionComponents.h"
#include "engine/core/CaptureLog.h"
#include "engine/loop/MainLoop.h"
#include "engine/random/Random.h"
#include "engine/tween/TweenRunner.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"

namespace Testing {

inline std::filesystem::path ContentFolder() { return std::filesystem::path(HEAPFIELD_SOURCE_DIR) / "content"; }

inline std::string ReadContent(const std::string& reference) {
    // Binary mode keeps the bytes as stored, without newline translation. A file that cannot be
    // opened gives an empty string, not an error.
    std::ifstream in(ContentFolder() / reference, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A scratch content folder under the test binary's folder, emptied first.
class ScratchContent {
public:
    explicit ScratchContent(const std::string& name)
        : _root(std::filesystem::path(HEAPFIELD_TEST_BINARY_DIR) / "scratch-content" / name) {
        // Clears what an interrupted earlier run may have left. Two live objects with the same
        // name would share, and empty, one folder.
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
    }
    ~ScratchContent() {
        // The error_code overload does not throw on a file system error; an exception leaving a
        // destructor would end the program.
        std::error_code error;
        std::filesystem::remove_all(_root, error);
    }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    const std::filesystem::path& Root() const { return _root; }

    void Write(const std::string& reference, const std::string& text) const {
        const auto file = _root / reference;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void WriteJson(const std::string& reference, const nlohmann::ordered_json& document) const {
        Write(reference, document.dump(2));
    }
    // The shipped content, copied whole.
    void CopyShipped() const {
        std::filesystem::copy(ContentFolder(), _root, std::filesystem::copy_options::recursive |
                                                          std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::filesystem::path _root;
};

inline std::string ScratchContentText(const ScratchContent& scratch, const std::string& reference) {
    std::ifstream in(scratch.Root() / reference, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The components a game session registers.
struct SessionComponents {
    explicit SessionComponents(Engine::ILog& log) : Physics(log), Loop(log) {
        Heapfield::RegisterSessionComponents(Registry, Physics, Tweens);
    }
    Engine::PhysicsWorld Physics;
    Engine::MainLoop Loop;
    Engine::Random Rng{1};
    // Members are built in declaration order, so Loop and Rng must stay declared above Tweens,
    // which takes both.
    Engine::TweenRunner Tweens{Loop.GetScheduler(), Rng};
    Engine::ComponentRegistry Registry;
};

}  // namespace Testing
