#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace Engine {

// A file of `count` 64-bit words mapped into this process's memory and
// shared with the file itself: a word stored is in the file at once for any
// process that reads it, and stays there when this process is killed without
// a chance to write anything (the kernel keeps the page). Nothing is synced
// to the disk, so a power cut may lose it. The file is created or truncated
// and starts all zero. Words are in this machine's byte order.
class SharedWordsFile {
public:
    // Throws std::runtime_error naming the file when it cannot be made.
    SharedWordsFile(const std::filesystem::path& file, std::size_t count);
    ~SharedWordsFile();
    SharedWordsFile(const SharedWordsFile&) = delete;
    SharedWordsFile& operator=(const SharedWordsFile&) = delete;

    std::size_t Count() const { return _count; }
    // `index` < Count(), or std::out_of_range.
    void Store(std::size_t index, std::uint64_t value);
    std::uint64_t Load(std::size_t index) const;

private:
    std::uint64_t* _words = nullptr;
    std::size_t _count = 0;
};

}  // namespace Engine
