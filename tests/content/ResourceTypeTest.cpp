/*
 * Pins the number, name and groups of the resource types in a table written out by hand, and
 * checks the enum, the name functions and ResourceTypeParser against it. Other tests try numbers
 * and names that belong to no member, and the last pins a default amount and the numbers of
 * LevelState.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/LevelState.h"
#include "content/ResourceRequestInfo.h"
#include "content/ResourceTypeNames.h"
#include "content/ResourceTypeParser.h"

namespace {

using Tidewren::ResourceType;
using Tidewren::ResourceTypeParser;

struct TypeCase {
    ResourceType Type;
    // Written as a literal, so that renumbering a member fails here even if the code that uses it
    // still agrees with itself.
    int Value;
    const char* Name;
    bool Animal, Food, Swampable;
};

// Keep the rows in number order: the second test compares them with AllResourceTypes by position.
// Block is the one swampable type that is not a food.
const TypeCase TypeCases[] = {
    {ResourceType::None, 0, "None", false, false, false},     {ResourceType::Block, 1, "Block", false, false, true},
    {ResourceType::Coin, 2, "Coin", false, false, false},     {ResourceType::Crystal, 3, "Crystal", false, false, false},
    {ResourceType::Cow, 10, "Cow", true, false, false},       {ResourceType::Fox, 11, "Fox", true, false, false},
    {ResourceType::Rabbit, 12, "Rabbit", true, false, false}, {ResourceType::Chicken, 13, "Chicken", true, false, false},
    {ResourceType::Pig, 14, "Pig", true, false, false},       {ResourceType::Dog, 15, "Dog", true, false, false},
    {ResourceType::Cat, 16, "Cat", true, false, false},       {ResourceType::Panda, 17, "Panda", true, false, false},
    {ResourceType::Coala, 18, "Coala", true, false, false},   {ResourceType::Apple, 20, "Apple", false, true, true},
    {ResourceType::Orange, 21, "Orange", false, true, true},  {ResourceType::Berry, 22, "Berry", false, true, true},
    {ResourceType::Pumpkin, 23, "Pumpkin", false, true, true},
};

TEST(ResourceTypeTest, EveryMemberHasItsNumberNameAndGroups) {
    for (const auto& c : TypeCases) {
        EXPECT_EQ(static_cast<int>(c.Type), c.Value) << c.Name;
        EXPECT_EQ(Tidewren::ResourceTypeName(c.Type), c.Name);
        EXPECT_EQ(Tidewren::ParseResourceType(c.Name), c.Type) << c.Name;
        EXPECT_EQ(ResourceTypeParser::IsAnimalResource(c.Type), c.Animal) << c.Name;
        EXPECT_EQ(ResourceTypeParser::IsFoodResource(c.Type), c.Food) << c.Name;
        EXPECT_EQ(ResourceTypeParser::IsSwampableResource(c.Type), c.Swampable) << c.Name;
    }
}

TEST(ResourceTypeTest, TheNameTableListsEachMemberOnceInNumberOrder) {
    const auto all = Tidewren::AllResourceTypes();
    // Must stop the test on a mismatch, as the loop would otherwise index past the end of
    // TypeCases.
    ASSERT_EQ(all.size(), std::size(TypeCases));
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], TypeCases[i].Type);
}

TEST(ResourceTypeTest, NumbersBetweenTheGroupsAreNoMemberAndBelongToNoGroup) {
    // Picked at the edges of the gaps: 4 follows Crystal, 9 comes before Cow, 19 lies between
    // Coala and Apple, and 24 follows Pumpkin. A group test whose bounds are off by one fails
    // here.
    for (const int value : {4, 9, 19, 24, -1, 1000}) {
        const auto type = static_cast<ResourceType>(value);
        EXPECT_TRUE(Tidewren::ResourceTypeName(type).empty()) << value;
        EXPECT_FALSE(ResourceTypeParser::IsAnimalResource(type)) << value;
        EXPECT_FALSE(ResourceTypeParser::IsFoodResource(type)) << value;
        EXPECT_FALSE(ResourceTypeParser::IsSwampableResource(type)) << value;
    }
}

TEST(ResourceTypeTest, NamesAreExactAndCaseMatters) {
    // Parsing neither trims spaces nor folds case. "Koala" fails because the member is spelled
    // Coala, and "10" because Cow's number is not a name.
    for (const char* name : {"cow", "COIN", "", " Cow", "Coala ", "Koala", "10"}) {
        EXPECT_FALSE(Tidewren::ParseResourceType(name).has_value()) << '"' << name << '"';
    }
}

TEST(ResourceTypeTest, RequestsTakeAnyAmountUnlessTold) {
    // The largest signed 32-bit integer, which is how a request without a limit is expressed.
    EXPECT_EQ(Tidewren::ResourceRequestInfo{}.MaxAmount, 2147483647);
    EXPECT_EQ(static_cast<int>(Tidewren::LevelState::LevelInProcess), 0);
    EXPECT_EQ(static_cast<int>(Tidewren::LevelState::LevelCompleted), 1);
    EXPECT_EQ(static_cast<int>(Tidewren::LevelState::LevelPaused), 2);
}

}  // namespace
