/*
 * Checks that a content check record survives being written to text and read back, and that the
 * reader takes only the exact form the writer makes. ContentCheckRecordText gives optional text
 * and ParseContentCheckRecord gives an optional record, so a failure on either side shows as an
 * empty optional. The tests share one constant record, whose text also serves as the good sample
 * that the refusal cases spoil.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "app/ContentCheckRecord.h"

namespace {

// The values are picked to strain the text form. The first digest begins with a zero digit that
// padding must keep, the second has its top bit set and so exceeds a signed 64-bit integer, and
// the warnings need escaped quotes and an empty entry kept.
const Heapfield::ContentCheckRecord Record{
    .Version = "0.3.2",
    .ComponentsDigest = 0x0123456789abcdefull,
    .ContentHash = 0xfedcba9876543210ull,
    .Warnings = {"warning: levels/level1.json: zones[0]: \"quoted\"", ""}};

TEST(ContentCheckRecordTest, ARecordReadsBackAsWritten) {
    const auto text = Heapfield::ContentCheckRecordText(Record);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(Heapfield::ParseContentCheckRecord(*text), Record);
    // Zero digests and empty members are still a whole record, not a missing one.
    const Heapfield::ContentCheckRecord none{
        .Version = "", .ComponentsDigest = 0, .ContentHash = 0, .Warnings = {}};
    EXPECT_EQ(Heapfield::ParseContentCheckRecord(*Heapfield::ContentCheckRecordText(none)), none);
}

TEST(ContentCheckRecordTest, AnythingButAWholeRecordIsRefused) {
    const std::string good = *Heapfield::ContentCheckRecordText(Record);
    // The last text passes its length of 4, since the zero byte inside it would otherwise end the
    // string after two bytes.
    const std::pair<const char*, std::string> texts[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"not an object", "[]"},
        {"bytes that are not text", std::string("\xff\xfe\x00\x01", 4)},
    };
    for (const auto& [what, text] : texts) {
        EXPECT_FALSE(Heapfield::ParseContentCheckRecord(text).has_value()) << what;
    }
    using Json = nlohmann::json;
    // Each edit leaves valid JSON, so a refusal comes from the record's own rules. Two digest
    // edits keep the value and spoil only the form: 81985529216486895 equals 0x0123456789abcdef,
    // and "123456789abcdef" merely drops the leading zero, leaving 15 digits where 16 are needed.
    const std::pair<const char*, std::function<void(Json&)>> edits[] = {
        {"a member missing", [](Json& json) { json.erase("contentHash"); }},
        {"a member more", [](Json& json) { json["x"] = 1; }},
        {"a member misnamed",
         [](Json& json) {
             json["component"] = json["components"];
             json.erase("components");
         }},
        {"a version that is a number", [](Json& json) { json["version"] = 3; }},
        {"a digest that is a number", [](Json& json) { json["components"] = 81985529216486895ull; }},
        {"a digest too short", [](Json& json) { json["components"] = "123456789abcdef"; }},
        {"a digest in capitals", [](Json& json) { json["components"] = "0123456789ABCDEF"; }},
        {"a digest with a sign", [](Json& json) { json["contentHash"] = "+edcba9876543210"; }},
        {"a digest that is no number", [](Json& json) { json["contentHash"] = "fedcba987654321g"; }},
        {"warnings that are no list", [](Json& json) { json["warnings"] = "none"; }},
        {"a warning that is a number", [](Json& json) { json["warnings"].push_back(1); }},
    };
    // The unedited record goes through the same parse and dump as the edited ones, which shows
    // that rewriting the JSON is not itself what gets them refused.
    ASSERT_TRUE(Heapfield::ParseContentCheckRecord(Json::parse(good).dump()).has_value()) << "unedited";
    for (const auto& [what, edit] : edits) {
        // Parsed afresh for each case, so edits do not pile up.
        Json json = Json::parse(good);
        edit(json);
        EXPECT_FALSE(Heapfield::ParseContentCheckRecord(json.dump()).has_value()) << what;
    }
}

TEST(ContentCheckRecordTest, AWarningThatIsNotUtf8IsNotWritten) {
    Heapfield::ContentCheckRecord record = Record;
    // The byte 0xff occurs nowhere in valid UTF-8, so the writer must return no text at all.
    record.Warnings.push_back("warning: templates/\xff.json: unreadable name");
    EXPECT_FALSE(Heapfield::ContentCheckRecordText(record).has_value());
}

}  // namespace
