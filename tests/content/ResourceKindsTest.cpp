/*
 * Holds the ResourceKinds table against the enum, the names, the animal and food groups and the
 * catalog. The first test walks plain numbers to show that members and rows match one to one, and
 * the tests that go row by row lean on that. Rows refer to catalog fields through member pointers,
 * null where a resource has no such field. CatalogName turns a field back into its name by its
 * address, and FromTable gives the address a catalog lookup should return.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <type_traits>

#include "content/ArgumentOutOfRangeError.h"
#include "content/ContentFields.h"
#include "content/ResourceKinds.h"
#include "content/ResourceTypeNames.h"
#include "content/ResourceTypeParser.h"

namespace {

using Tidewren::ResourceKind;
using Tidewren::ResourceKinds;
using Tidewren::ResourceType;

// Whether `type` is a member. The switch has no default: a new member is a
// compiler error here until it is listed, and then a failure below until
// the table has its row.
bool IsMember(ResourceType type) {
    switch (type) {
        case ResourceType::None:
        case ResourceType::Block:
        case ResourceType::Coin:
        case ResourceType::Crystal:
        case ResourceType::Cow:
        case ResourceType::Fox:
        case ResourceType::Rabbit:
        case ResourceType::Chicken:
        case ResourceType::Pig:
        case ResourceType::Dog:
        case ResourceType::Cat:
        case ResourceType::Panda:
        case ResourceType::Coala:
        case ResourceType::Apple:
        case ResourceType::Orange:
        case ResourceType::Berry:
        case ResourceType::Pumpkin: return true;
    }
    // Reached by numbers that name no member, such as 4, which the tests below cast to the type on
    // purpose.
    return false;
}

// Every number a member could take, and some on either side.
constexpr int LowestNumber = -2;
// Has to stay at or above the highest member. The count at the end of the next test fails if a
// listed member with a row falls outside the range.
constexpr int HighestNumber = 64;

TEST(ResourceKindsTest, EveryMemberHasExactlyOneRowAndNothingElseHasAny) {
    int members = 0;
    for (int value = LowestNumber; value <= HighestNumber; ++value) {
        const auto type = static_cast<ResourceType>(value);
        int rows = 0;
        // Counts rows instead of stopping at the first, so a resource listed twice gives 2 and
        // fails just as a missing one does with 0.
        for (const ResourceKind& kind : ResourceKinds) rows += kind.Type == type ? 1 : 0;
        EXPECT_EQ(rows, IsMember(type) ? 1 : 0) << "number " << value;
        members += IsMember(type) ? 1 : 0;
    }
    // A member numbered 65 would never be met by the loop, but its row would still be in the
    // table, leaving the count one short of the table's size.
    EXPECT_EQ(members, static_cast<int>(ResourceKinds.size())) << "a member outside the numbers walked";
}

TEST(ResourceKindsTest, NamesComeFromTheTableAndReadBack) {
    // An assertion that ends the test, because the loop reads both lists by the same index and
    // would run past the end of a shorter one.
    ASSERT_EQ(Tidewren::AllResourceTypes().size(), ResourceKinds.size());
    for (std::size_t i = 0; i < ResourceKinds.size(); ++i) {
        const ResourceKind& kind = ResourceKinds[i];
        EXPECT_EQ(Tidewren::AllResourceTypes()[i], kind.Type);
        // An empty name is the answer for a number that is no member, so a row must not have one.
        EXPECT_FALSE(kind.Name.empty());
        EXPECT_EQ(Tidewren::ResourceTypeName(kind.Type), kind.Name);
        // If two rows shared a name, parsing could give back only one of the types, and the other
        // row would fail here.
        EXPECT_EQ(Tidewren::ParseResourceType(kind.Name), kind.Type) << kind.Name << " is taken by another row";
    }
}

// The rows agree with the number groups the rest of the game tests by.
TEST(ResourceKindsTest, AnimalsAndFoodsHaveTheContentOfTheirGroup) {
    for (const ResourceKind& kind : ResourceKinds) {
        SCOPED_TRACE(std::string(kind.Name));
        const bool animal = Tidewren::ResourceTypeParser::IsAnimalResource(kind.Type);
        const bool food = Tidewren::ResourceTypeParser::IsFoodResource(kind.Type);
        // Each comparison works both ways: an animal without a model fails, and so does a food or
        // a coin that has one.
        EXPECT_EQ(kind.AnimalModel != nullptr, animal);
        EXPECT_EQ(kind.Farm != nullptr, animal);
        EXPECT_EQ(kind.CrystalCoef != nullptr, animal);
        EXPECT_EQ(kind.Plant != nullptr, food);
        EXPECT_EQ(kind.FoodComposition != nullptr, food);
        EXPECT_EQ(kind.FoodItem != nullptr, food);
        EXPECT_EQ(kind.FoodSwampSettings != nullptr, food);
        EXPECT_EQ(kind.HudPanel.Exists(), food);
        EXPECT_EQ(kind.Icon != nullptr, animal || food);
        EXPECT_EQ(kind.SharingToken != nullptr, kind.Type != ResourceType::None);
        EXPECT_EQ(kind.HudAmount.Exists(), kind.Type != ResourceType::None && !animal) << "animals show in the trail";
    }
}

// The catalog's name of `field`, one of `record`'s fields; empty when it is
// none of them.
template <class Record, class Field>
std::string CatalogName(const Record& record, const Field& field) {
    std::string found;
    auto visitor = [&](const char* name, const auto& candidate) {
        // The visitor meets fields of many types. Those of another type are dropped at compile
        // time, since comparing pointers to unrelated types would not compile.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(candidate)>, Field>) {
            // Compares addresses, not values: in a default catalog many fields of one type may be
            // equal, and only the address tells them apart.
            if (&candidate == &field) found = name;
        }
    };
    Tidewren::ContentFields::Visit(visitor, record);
    return found;
}

// The catalog's name of the field `column` gives for `kind`: nothing when
// the row has none, empty when it is not one of the record's fields.
template <class Record, class Field>
std::optional<std::string> NamedField(const Record& record, const ResourceKind& kind,
                                      Field Record::*ResourceKind::*column) {
    // `column` picks a member of the row that is itself a pointer to a member of the record. Hence
    // two steps: kind.*column reads the row's pointer, and record.* applied to that reaches the
    // field.
    if (kind.*column == nullptr) return std::nullopt;
    return CatalogName(record, record.*(kind.*column));
}

// A row pointing at another resource's field shows here: each field of the
// catalog a row names carries that resource's name.
TEST(ResourceKindsTest, EachRowNamesTheCatalogFieldsOfItsOwnResource) {
    // A default catalog is enough, as only the names and addresses of its fields are used.
    const Tidewren::ContentProvider c;
    for (const ResourceKind& kind : ResourceKinds) {
        const std::string n(kind.Name);
        const bool animal = Tidewren::ResourceTypeParser::IsAnimalResource(kind.Type);
        // Coins come out of the chest.
        const std::string rewardedItem = kind.Type == ResourceType::Coin ? "ChestPrefabRef"
                                         : animal                        ? n + "CagePrefabRef"
                                                                         : n + "CartPrefabRef";
        const struct {
            std::optional<std::string> Found;
            std::string Expected;
        } columns[] = {
            {NamedField(c.Plants, kind, &ResourceKind::Plant), n + "Plant"},
            {NamedField(c.Food, kind, &ResourceKind::FoodComposition), n + "CompositionPrefab"},
            {NamedField(c.Food, kind, &ResourceKind::FoodItem), n + "Prefab"},
            {NamedField(c.Settings, kind, &ResourceKind::FoodSwampSettings), n + "SwampSettings"},
            {NamedField(c.Animals, kind, &ResourceKind::AnimalModel), n + "Prefab"},
            {NamedField(c.Farms, kind, &ResourceKind::Farm), n + "Farm"},
            {NamedField(c.Settings.FarmSettings, kind, &ResourceKind::CrystalCoef), n + "CrystalCoef"},
            {NamedField(c.SharingResources, kind, &ResourceKind::SharingToken), n + "Prefab"},
            {NamedField(c.ResourceReceivingUI, kind, &ResourceKind::ReceivingIndicator), "Receive" + n + "UI"},
            {NamedField(c.RewardedItems, kind, &ResourceKind::RewardedItem), rewardedItem},
            {NamedField(c.UI, kind, &ResourceKind::Icon), n + "IconSprite"},
        };
        for (const auto& column : columns) {
            // A column the row leaves null is passed over. For the animal, farm, plant and food
            // columns the group test above says when that is allowed. A field the catalog does not
            // name comes back as an empty string, which equals none of the expected names.
            if (column.Found) {
                EXPECT_EQ(*column.Found, column.Expected) << n;
            }
        }
    }
}

// `record`'s field as the table's column gives it for `kind`, or null.
template <class Record, class Field>
const Field* FromTable(const Record& record, const ResourceKind* kind, Field Record::*ResourceKind::*column) {
    // Null when the number has no row or the row has no such field; `kind` is tested first because
    // it may be null. The result points into `record`, which must outlive it.
    return kind != nullptr && kind->*column != nullptr ? &(record.*(kind->*column)) : nullptr;
}

TEST(ResourceKindsTest, TheCatalogLookupsAnswerWhatTheTableSays) {
    const Tidewren::ContentProvider c;
    // Coefficients told apart, as the lookup answers a value.
    Tidewren::FarmSettings farm;
    // Raised before each use, so the rows with a coefficient get 2.5, 3, 3.5 and so on. The values
    // differ, so a lookup that picks the wrong animal shows, and halves are exact in a float, so
    // EXPECT_EQ can compare them.
    float coefficient = 2.0f;
    for (const ResourceKind& kind : ResourceKinds) {
        if (kind.CrystalCoef) farm.*kind.CrystalCoef = (coefficient += 0.5f);
    }
    for (int value = LowestNumber; value <= HighestNumber; ++value) {
        const auto type = static_cast<ResourceType>(value);
        const ResourceKind* kind = Tidewren::FindResourceKind(type);
        SCOPED_TRACE("number " + std::to_string(value));
        EXPECT_EQ(kind != nullptr, IsMember(type));
        // These lookups are compared by address: they must return the catalog's own field, and
        // null for a resource without one or a number that is no member.
        EXPECT_EQ(c.Plants.PlantByFoodType(type), FromTable(c.Plants, kind, &ResourceKind::Plant));
        EXPECT_EQ(c.Food.FoodCompositionByResourceType(type), FromTable(c.Food, kind, &ResourceKind::FoodComposition));
        EXPECT_EQ(c.Food.FoodByResourceType(type), FromTable(c.Food, kind, &ResourceKind::FoodItem));
        EXPECT_EQ(c.Animals.AnimalPrefabByResourceType(type), FromTable(c.Animals, kind, &ResourceKind::AnimalModel));
        EXPECT_EQ(c.Farms.GetFarmPrefabByAnimalType(type), FromTable(c.Farms, kind, &ResourceKind::Farm));
        EXPECT_EQ(c.SharingResources.SharingResourcePrefabByResourceType(type),
                  FromTable(c.SharingResources, kind, &ResourceKind::SharingToken));
        EXPECT_EQ(c.ResourceReceivingUI.GetResourceReceivingUIByResourceType(type),
                  FromTable(c.ResourceReceivingUI, kind, &ResourceKind::ReceivingIndicator));
        EXPECT_EQ(c.RewardedItems.GetPrefabRefByResourceType(type),
                  FromTable(c.RewardedItems, kind, &ResourceKind::RewardedItem));
        EXPECT_EQ(c.UI.GetResourceIconSprite(type), FromTable(c.UI, kind, &ResourceKind::Icon));

        // These two always answer: the general settings, or the caller's error.
        const auto* foodSettings = FromTable(c.Settings, kind, &ResourceKind::FoodSwampSettings);
        // Blocks, animals and unknown numbers have no food settings of their own, so they must get
        // SwampSettings itself, not a copy.
        EXPECT_EQ(&c.Settings.SharingFoodSwampSettingsByFoodType(type),
                  foodSettings != nullptr ? foodSettings : &c.Settings.SwampSettings);
        if (const float* coef = FromTable(farm, kind, &ResourceKind::CrystalCoef)) {
            EXPECT_EQ(farm.AnimalCrystalCoef(type), *coef);
        } else {
            // Expected for foods, coins and unknown numbers alike. The cast to void drops the
            // result, which is of no use here.
            EXPECT_THROW((void)farm.AnimalCrystalCoef(type), Tidewren::ArgumentOutOfRangeError);
        }
    }
}

}  // namespace
