#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/LaunchOptions.h"
#include "engine/core/ILog.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"

namespace Engine {
class InputQueue;
}

namespace Heapfield {

class GameSession;

// The --input-script file; throws InputFileError.
Engine::InputScript ReadInputScript(const std::filesystem::path& file);

// A --replay or --input-script file that cannot be read or parsed, or a
// --record file that cannot be created. The message names the file (and for
// a parse error the line and the field); the game refuses to run with exit
// code 2.
class InputFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What --record and --replay ask of a run, the same in a window and
// headless. Around the UI's input handling in phase 1 the run calls
// BeforeUi (a replay drops the player's pointers) and AfterUi (the replay
// applies its due lines, then the recorder samples, so recording a replay
// writes the replay again). Made after the session started its game, and
// gone before the session is.
class RecordAndReplay {
public:
    // Reads the replay and creates the recording; throws InputFileError.
    RecordAndReplay(const LaunchOptions& options, GameSession& session);

    void BeforeUi(Engine::InputQueue& queue);
    void AfterUi();
    // At the end of the run: flushes the recording. False, with the reason
    // in the log, when it could not be written whole.
    bool Finish(Engine::ILog& log);

private:
    std::filesystem::path _recordPath;
    std::unique_ptr<std::ofstream> _recordFile;
    std::unique_ptr<Engine::InputReplayer> _replayer;
    std::unique_ptr<Engine::InputRecorder> _recorder;
};

}  // namespace Heapfield
