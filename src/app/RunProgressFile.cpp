#include "app/RunProgressFile.h"

#include <bit>

#include "save/GameSaveDataJson.h"

namespace Heapfield {

RunProgressFile::RunProgressFile(const std::filesystem::path& file, const Engine::MainLoop& loop)
    : _words(file, RunProgress::WordCount), _loop(loop) {
    _words.Store(RunProgress::MagicWord, RunProgress::Magic);
}

void RunProgressFile::FrameDone() {
    const Engine::FrameTime& time = _loop.Time();
    _words.Store(RunProgress::FrameTicks, std::bit_cast<std::uint64_t>(time.Time));
    _words.Store(RunProgress::FramesRun, static_cast<std::uint64_t>(time.FrameCount));
}

// The slot is marked empty while it changes, so that a run killed halfway
// leaves no slot that pairs one save's number with another's record.
void RunProgressFile::Writing(const Tidewren::GameSaveData& record) {
    Tidewren::WriteSaveText(record, _text);
    const std::uint64_t number = ++_begun;
    _words.Store(RunProgress::SaveWord(number, RunProgress::Number), 0);
    _words.Store(RunProgress::SaveWord(number, RunProgress::Ticks), std::bit_cast<std::uint64_t>(_loop.Time().Time));
    _words.Store(RunProgress::SaveWord(number, RunProgress::Hash), RunProgress::TextHash(_text));
    _words.Store(RunProgress::SaveWord(number, RunProgress::Number), number);
    _words.Store(RunProgress::SavesBegun, number);
}

// Writes end in the order they were queued (one worker runs them).
void RunProgressFile::Written(bool reachedDisk) {
    const std::uint64_t number = ++_heard;
    if (reachedDisk) _words.Store(RunProgress::SavesWritten, number);
}

}  // namespace Heapfield
