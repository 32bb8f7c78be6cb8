/*
 * Folds bytes into a 64-bit digest and applies it to a whole set of content files. Add gathers
 * bytes into words of eight and passes each full word to Mix; what falls short of a word waits in
 * _pending for the next Add. Value finishes a copy of the state, so it can be asked at any point
 * and more bytes added afterwards. HashContentFiles feeds one file after another through a single
 * digest, so their order counts.
 */
#include "app/ContentFolderHash.h"

#include <bit>
#include <exception>
#include <string>
#include <vector>

#include "content/ContentLoading.h"

namespace Heapfield {
namespace {

constexpr std::uint64_t Prime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t Prime2 = 0xC2B2AE3D27D4EB4Full;

// Puts the first byte lowest whatever the machine's byte order, as _pending is filled too; the two
// must agree, or the digest would depend on how the stream is cut.
std::uint64_t Word(const char* bytes) {
    std::uint64_t word = 0;
    for (int i = 7; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>(bytes[i]);
    return word;
}

}  // namespace

void ByteDigest::Mix(std::uint64_t word) noexcept {
    _state = std::rotl(_state + word * Prime2, 31) * Prime1;
}

void ByteDigest::Add(std::string_view bytes) {
    _length += bytes.size();
    std::size_t at = 0;
    // Fills up the word an earlier call left open. After 3 bytes, an Add of 10 completes that word
    // with 5 and leaves the other 5 pending.
    while (_pendingBytes != 0 && at < bytes.size()) {
        _pending |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at++]))
                    << (8 * _pendingBytes);
        if (++_pendingBytes == 8) {
            Mix(_pending);
            _pending = 0;
            _pendingBytes = 0;
        }
    }
    for (; at + 8 <= bytes.size(); at += 8) Mix(Word(bytes.data() + at));
    // At most seven bytes are left here, and _pendingBytes is 0 if there are any, so the shift
    // stays below 64.
    for (; at < bytes.size(); ++at) {
        _pending |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at]))
                    << (8 * _pendingBytes++);
    }
}

void ByteDigest::AddNumber(std::uint64_t number) {
    char bytes[8];
    for (char& byte : bytes) {
        byte = static_cast<char>(number & 0xFF);
        number >>= 8;
    }
    Add(std::string_view(bytes, sizeof bytes));
}

std::uint64_t ByteDigest::Value() const {
    std::uint64_t value = _state;
    // The bytes short of a word, then the length, so that a stream and the
    // same stream with zero bytes added differ.
    value = std::rotl(value + (_pending ^ _pendingBytes) * Prime2, 31) * Prime1;
    value ^= _length * Prime1;
    value ^= value >> 33;
    value *= 0xFF51AFD7ED558CCDull;
    value ^= value >> 33;
    value *= 0xC4CEB9FE1A85EC53ull;
    value ^= value >> 33;
    return value;
}

std::optional<std::uint64_t> HashContentFiles(const Engine::IContentFiles& content) {
    const std::optional<std::vector<std::string>> files = content.List();
    if (!files)
        return std::nullopt;
    ByteDigest digest;
    for (const std::string& file : *files) {
        std::optional<std::string> bytes;
        try {
            bytes = content.Read(file, Tidewren::MaxContentFileBytes);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        if (!bytes)
            return std::nullopt;  // gone while walking
        // The sizes mark where each name and each content ends; without them "ab" then "c" would
        // feed the same bytes as "a" then "bc".
        digest.AddNumber(file.size());
        digest.Add(file);
        digest.AddNumber(bytes->size());
        digest.Add(*bytes);
    }
    return digest.Value();
}

}  // namespace Heapfield
