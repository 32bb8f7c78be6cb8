#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/assets/ContentFiles.h"

namespace Heapfield {

// A 64-bit digest of a stream of bytes, fed in pieces: the same bytes give
// the same digest however they are cut. It tells contents apart (two
// different ones share a digest by a chance of about one in 2^64); it is
// no defence against someone who crafts a collision.
class ByteDigest {
public:
    void Add(std::string_view bytes);
    // The eight bytes of `number`, least significant first.
    void AddNumber(std::uint64_t number);
    std::uint64_t Value() const;

private:
    void Mix(std::uint64_t word) noexcept;

    std::uint64_t _state = 0x27D4EB2F165667C5ull;
    std::uint64_t _pending = 0;
    unsigned _pendingBytes = 0;
    std::uint64_t _length = 0;
};

// The digest of every content file, in the order of their references:
// each one's reference, size and bytes. A changed byte, or a file added,
// removed or renamed, changes it; times and permissions do not. A folder's
// links are followed. Nullopt when the files cannot be listed or one cannot
// be read, or one is larger than a content file may be
// (Tidewren::MaxContentFileBytes).
std::optional<std::uint64_t> HashContentFiles(const Engine::IContentFiles& content);

}  // namespace Heapfield
