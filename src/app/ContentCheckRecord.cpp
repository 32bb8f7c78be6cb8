/*
 * Converts the record of a clean content check to JSON text and back. Writing turns the two
 * digests into fixed-width hexadecimal strings; parsing is strict and takes a record whole or not
 * at all, so a damaged file is never half used.
 */
#include "app/ContentCheckRecord.h"

#include <charconv>
#include <exception>
#include <nlohmann/json.hpp>

namespace Heapfield {
namespace {

// Fills the text from the right, four bits a step, so leading zeros stay: 0x1F becomes fourteen
// zeros followed by "1f".
std::string Hex(std::uint64_t value) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = Digits[value & 0xF];
        value >>= 4;
    }
    return text;
}

std::optional<std::uint64_t> FromHex(const nlohmann::json& value) {
    if (!value.is_string())
        return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() != 16)
        return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, 16);
    // from_chars also reads capital digits; writing the number out again and comparing refuses
    // them, so each digest has just one accepted spelling.
    if (error != std::errc() || end != text.data() + text.size() || Hex(number) != text)
        return std::nullopt;
    return number;
}

}  // namespace

std::optional<std::string> ContentCheckRecordText(const ContentCheckRecord& record) {
    nlohmann::ordered_json json;
    json["version"] = record.Version;
    json["components"] = Hex(record.ComponentsDigest);
    json["contentHash"] = Hex(record.ContentHash);
    json["warnings"] = record.Warnings;
    try {
        // dump throws type_error when a string is not valid UTF-8, and the handler turns that into
        // nullopt.
        return json.dump(2) + "\n";
    } catch (const nlohmann::json::type_error&) {
        return std::nullopt;
    }
}

std::optional<ContentCheckRecord> ParseContentCheckRecord(std::string_view text) {
    nlohmann::json json;
    try {
        // The false asks for a discarded value instead of an exception on bad JSON; that value is
        // no object, so the next test refuses it.
        json = nlohmann::json::parse(text, nullptr, false);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Exactly four members, together with the four contains tests here and below, leaves no room
    // for an unknown one. contains goes before each [] because [] on a non-const object would add
    // a missing member.
    if (!json.is_object() || json.size() != 4 || !json.contains("version") || !json["version"].is_string() ||
        !json.contains("warnings") || !json["warnings"].is_array()) {
        return std::nullopt;
    }
    const auto components = json.contains("components") ? FromHex(json["components"]) : std::nullopt;
    const auto hash = json.contains("contentHash") ? FromHex(json["contentHash"]) : std::nullopt;
    if (!components || !hash)
        return std::nullopt;
    ContentCheckRecord record{.Version = json["version"].get<std::string>(),
                              .ComponentsDigest = *components,
                              .ContentHash = *hash,
                              .Warnings = {}};
    for (const auto& warning : json["warnings"]) {
        // One warning of another type refuses the whole record, since dropping it would lose a
        // warning unnoticed.
        if (!warning.is_string())
            return std::nullopt;
        record.Warnings.push_back(warning.get<std::string>());
    }
    return record;
}

}  // namespace Heapfield
