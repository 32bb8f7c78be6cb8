/*
 * Turns the launch options into a replayer, a recorder, both or neither, and passes the run's
 * frame calls on to whichever exists. An empty pointer means that part was not asked for, and its
 * calls do nothing. Input files are read whole and parsed up front, so a bad one throws before it
 * can take part in a frame.
 */
#include "app/RecordAndReplay.h"

#include "app/GameSession.h"
#include "engine/input/InputTimeline.h"
#include "engine/platform/AtomicFile.h"

namespace Heapfield {

namespace {

Engine::InputTimeline ReadReplay(const std::filesystem::path& file) {
    std::optional<std::string> text;
    try {
        text = Engine::ReadWholeFile(file);
    } catch (const std::exception& error) {
        // Reading fails in two ways, an exception or an empty result; both become InputFileError,
        // so a caller has one type to catch.
        throw InputFileError("cannot read the replay " + file.string() + ": " + error.what());
    }
    if (!text) throw InputFileError("no replay file " + file.string());
    try {
        return Engine::InputTimeline::Parse(*text);
    } catch (const Engine::InputTimelineError& error) {
        throw InputFileError(file.string() + ": " + error.what());
    }
}

}  // namespace

Engine::InputScript ReadInputScript(const std::filesystem::path& file) {
    std::optional<std::string> text;
    try {
        text = Engine::ReadWholeFile(file);
    } catch (const std::exception& error) {
        throw InputFileError("cannot read the input script " + file.string() + ": " + error.what());
    }
    if (!text) throw InputFileError("no input script " + file.string());
    try {
        return Engine::InputScript::Parse(*text);
    } catch (const Engine::InputScriptError& error) {
        throw InputFileError(file.string() + ": " + error.what());
    }
}

RecordAndReplay::RecordAndReplay(const LaunchOptions& options, GameSession& session) {
    const Engine::FrameTime& clock = session.Loop().Time();
    // Read before the recording is created, which may be the same file.
    if (options.Replay) {
        _replayer = std::make_unique<Engine::InputReplayer>(ReadReplay(*options.Replay), session.Routes(),
                                                            session.Ui(), clock);
    }
    if (options.Record) {
        _recordPath = *options.Record;
        // Opening with trunc empties an existing file at once, so a replay read from the same path
        // after this would find nothing.
        _recordFile = std::make_unique<std::ofstream>(_recordPath, std::ios::binary | std::ios::trunc);
        if (!*_recordFile) throw InputFileError("cannot create the recording " + _recordPath.string());
        // The recorder writes to the stream it is given here. _recordFile is declared before
        // _recorder, so the stream is destroyed after the recorder.
        _recorder = std::make_unique<Engine::InputRecorder>(session.Routes(), clock, *_recordFile);
    }
}

void RecordAndReplay::BeforeUi(Engine::InputQueue& queue) {
    if (_replayer) Engine::InputReplayer::DropPointerEvents(queue);
}

void RecordAndReplay::AfterUi() {
    if (_replayer) _replayer->PlayFrame();
    if (_recorder) _recorder->RecordFrame();
}

bool RecordAndReplay::Finish(Engine::ILog& log) {
    if (!_recorder) return true;
    _recorder->Flush();
    // A stream's error state stays set until cleared, so this one test after the flush also
    // catches a write that failed many frames earlier.
    if (*_recordFile) {
        log.Info("recorded " + std::to_string(_recorder->LineCount()) + " input lines to " +
                 _recordPath.string());
        return true;
    }
    log.Error("the recording " + _recordPath.string() + " could not be written whole");
    return false;
}

}  // namespace Heapfield
