/*
 * Maps a file of 64-bit words into memory and reads and writes them as atomics. The constructor
 * creates, sizes and maps the file; Store and Load then work on the mapping alone, with no further
 * file calls.
 */
#include "engine/platform/SharedWordsFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Engine {
namespace {

// Reads errno, so call it before anything else can change that.
std::runtime_error Failure(const char* what, const std::filesystem::path& file) {
    return std::runtime_error(std::string(what) + " " + file.string() + ": " + std::strerror(errno));
}

}  // namespace

SharedWordsFile::SharedWordsFile(const std::filesystem::path& file, std::size_t count) : _count(count) {
    // mmap refuses a length of zero.
    if (count == 0) throw std::invalid_argument("a shared words file holds at least one word");
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw Failure("cannot create", file);
    const std::size_t bytes = count * sizeof(std::uint64_t);
    // O_TRUNC emptied the file, and growing it again fills it with zeros: 4 words make 32 zero
    // bytes.
    if (::ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        // Built before close, which may set errno itself.
        const std::runtime_error error = Failure("cannot size", file);
        ::close(fd);
        throw error;
    }
    void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // The mapping keeps the file open by itself.
    ::close(fd);
    if (mapped == MAP_FAILED) throw Failure("cannot map", file);
    _words = static_cast<std::uint64_t*>(mapped);
}

// Runs only after a constructor that succeeded, so _words is a real mapping here.
SharedWordsFile::~SharedWordsFile() { ::munmap(_words, _count * sizeof(std::uint64_t)); }

// Whole-word stores, so that a reader never sees half of one.
void SharedWordsFile::Store(std::size_t index, std::uint64_t value) {
    if (index >= _count) throw std::out_of_range("word " + std::to_string(index) + " of " + std::to_string(_count));
    std::atomic_ref<std::uint64_t>(_words[index]).store(value, std::memory_order_release);
}

std::uint64_t SharedWordsFile::Load(std::size_t index) const {
    if (index >= _count) throw std::out_of_range("word " + std::to_string(index) + " of " + std::to_string(_count));
    // Pairs with the release in Store: a reader that sees a stored word also sees what its writer
    // stored before it.
    return std::atomic_ref<std::uint64_t>(_words[index]).load(std::memory_order_acquire);
}

}  // namespace Engine
