#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Heapfield::RunProgress {

// The words of a --progress-file (Engine::SharedWordsFile): where a headless
// run had got to when it stopped, however it stopped. A run killed from
// outside leaves what it had stored; a reader that needs to know which save
// record the save file may hold compares the file's text hash with the saves
// remembered here.
//
//   Magic         stored as the run makes the file
//   FramesRun     frames finished; the frame after them may have been cut short
//   FrameTicks    game time of the last finished frame, in Engine::Ticks
//   SavesBegun    saves whose record was collected and queued, numbered from 1
//   SavesWritten  number of the newest save the run heard reach the disk (0: none)
//   then, for the RememberedSaves newest saves, save n in slot n % RememberedSaves:
//     Number      n, or 0 while the slot is being filled
//     Ticks       game time of the frame that collected the record
//     TextHash    TextHash of the save file's text the save writes
inline constexpr std::uint64_t Magic = 0x31474f5250464848;  // "HHFPROG1" read as little-endian
enum Word : std::size_t { MagicWord, FramesRun, FrameTicks, SavesBegun, SavesWritten, FirstSaveWord };
enum SaveField : std::size_t { Number, Ticks, Hash };
inline constexpr std::size_t WordsPerSave = 3;
inline constexpr std::size_t RememberedSaves = 8;
inline constexpr std::size_t WordCount = FirstSaveWord + RememberedSaves * WordsPerSave;

constexpr std::size_t SaveWord(std::uint64_t number, SaveField field) {
    return FirstSaveWord + static_cast<std::size_t>(number % RememberedSaves) * WordsPerSave + field;
}

// FNV-1a, 64 bits: enough to tell a run's few hundred records apart.
constexpr std::uint64_t TextHash(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3;
    }
    return hash;
}

}  // namespace Heapfield::RunProgress
