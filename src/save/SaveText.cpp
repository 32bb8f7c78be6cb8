/*
 * Turns the raw bytes of a save file into UTF-8. The leading byte-order mark picks a decoder,
 * which joins bytes into code units, checks them and passes each code point on to be appended as
 * UTF-8. Text marked as UTF-8, or not marked at all, is returned without a check of its bytes.
 */
#include "save/SaveText.h"

#include <stdexcept>

namespace Tidewren {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Only UTF-32 input gets here: the highest surrogate pair, DBFF DFFF, makes 0x10FFFF.
        throw std::runtime_error("save text holds a code point beyond Unicode");
    }
}

// Without the cast a plain char may be negative, and a byte such as 0xFE would then fill the upper
// bits of the shifted sums and fail to match a mark.
unsigned char At(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

std::string FromUtf16(const std::string& bytes, std::size_t start, bool bigEndian) {
    // The caller has matched a mark of `start` bytes, so the subtraction cannot wrap.
    if ((bytes.size() - start) % 2 != 0) throw std::runtime_error("save text in UTF-16 is cut off");
    std::string out;
    const auto unit = [&](std::size_t i) -> char32_t {
        return bigEndian ? (At(bytes, i) << 8 | At(bytes, i + 1)) : (At(bytes, i + 1) << 8 | At(bytes, i));
    };
    for (std::size_t i = start; i < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 4 > bytes.size()) throw std::runtime_error("save text has an unpaired surrogate");
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low >= 0xE000) throw std::runtime_error("save text has an unpaired surrogate");
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of 2 then passes
            // over the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (c >= 0xDC00 && c < 0xE000) {
            throw std::runtime_error("save text has an unpaired surrogate");
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string FromUtf32(const std::string& bytes, bool bigEndian) {
    if (bytes.size() % 4 != 0) throw std::runtime_error("save text in UTF-32 is cut off");
    std::string out;
    for (std::size_t i = 4; i < bytes.size(); i += 4) {
        const char32_t c = bigEndian ? (char32_t(At(bytes, i)) << 24 | char32_t(At(bytes, i + 1)) << 16 |
                                        char32_t(At(bytes, i + 2)) << 8 | At(bytes, i + 3))
                                     : (char32_t(At(bytes, i + 3)) << 24 | char32_t(At(bytes, i + 2)) << 16 |
                                        char32_t(At(bytes, i + 1)) << 8 | At(bytes, i));
        if (c >= 0xD800 && c < 0xE000) throw std::runtime_error("save text has a surrogate in UTF-32");
        AppendUtf8(out, c);
    }
    return out;
}

bool StartsWith(const std::string& s, std::initializer_list<unsigned char> prefix) {
    if (s.size() < prefix.size()) return false;
    std::size_t i = 0;
    for (unsigned char b : prefix) {
        if (At(s, i++) != b) return false;
    }
    return true;
}

}  // namespace

std::string DecodeSaveText(const std::string& bytes) {
    if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) return FromUtf32(bytes, true);
    // Must come before the UTF-16 test for FF FE: this mark begins with the same two bytes and
    // would otherwise be read as UTF-16 text starting with a zero unit.
    if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) return FromUtf32(bytes, false);
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) return bytes.substr(3);
    if (StartsWith(bytes, {0xFE, 0xFF})) return FromUtf16(bytes, 2, true);
    if (StartsWith(bytes, {0xFF, 0xFE})) return FromUtf16(bytes, 2, false);
    return bytes;
}

}  // namespace Tidewren
