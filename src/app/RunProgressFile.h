#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/RunProgressLayout.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/SharedWordsFile.h"
#include "save/SaveWatcher.h"

namespace Heapfield {

// Keeps a headless run's --progress-file (RunProgressLayout.h) up to date:
// the frames it has finished, and the saves it has begun and heard written.
// Storing costs a few words a frame and one serialisation of the record a
// save, so a run that keeps the file plays as one that does not.
class RunProgressFile final : public Tidewren::ISaveWatcher {
public:
    // Throws std::runtime_error when the file cannot be made.
    RunProgressFile(const std::filesystem::path& file, const Engine::MainLoop& loop);

    // After each frame the run has finished.
    void FrameDone();

    void Writing(const Tidewren::GameSaveData& record) override;
    void Written(bool reachedDisk) override;

private:
    Engine::SharedWordsFile _words;
    const Engine::MainLoop& _loop;
    std::uint64_t _begun = 0;
    std::uint64_t _heard = 0;
    // The record's text, kept from save to save.
    std::string _text;
};

}  // namespace Heapfield
