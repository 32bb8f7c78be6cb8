/*
 * Checks the functions that pick a catalog entry or a setting for a resource type. Pointer lookups
 * are tested against a catalog in which each filled reference holds its own field name, so the
 * path that comes back tells which field was chosen, and null is expected outside a table. Swamp
 * settings are compared by address and crystal coefficients by distinct values. Two rules for
 * unmatched types stand out: swamp settings fall back to the general ones, while a crystal
 * coefficient throws.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/ArgumentOutOfRangeError.h"
#include "content/ContentProvider.h"
#include "content/ResourceTypeNames.h"
#include "content/ResourceTypeParser.h"

namespace {

using Tidewren::AssetRef;
using Tidewren::ContentProvider;
using Tidewren::ResourceType;
using Tidewren::ResourceTypeParser;

// A catalog whose every reference names its own field, so a lookup shows
// which entry it chose.
ContentProvider NamedCatalog() {
    ContentProvider c;
    // Stores the field name as the path. The paths are labels only; the lookups return a pointer
    // to the reference and no file of that name is needed.
    auto name = [](AssetRef& ref, const char* field) { ref.Path = field; };
    auto& f = c.Farms;
    name(f.CowFarm, "CowFarm"), name(f.FoxFarm, "FoxFarm"), name(f.RabbitFarm, "RabbitFarm");
    name(f.ChickenFarm, "ChickenFarm"), name(f.PigFarm, "PigFarm"), name(f.DogFarm, "DogFarm");
    name(f.CatFarm, "CatFarm"), name(f.CoalaFarm, "CoalaFarm"), name(f.PandaFarm, "PandaFarm");
    auto& a = c.Animals;
    name(a.CowPrefab, "CowPrefab"), name(a.FoxPrefab, "FoxPrefab"), name(a.RabbitPrefab, "RabbitPrefab");
    name(a.ChickenPrefab, "ChickenPrefab"), name(a.PigPrefab, "PigPrefab"), name(a.DogPrefab, "DogPrefab");
    name(a.CatPrefab, "CatPrefab"), name(a.CoalaPrefab, "CoalaPrefab"), name(a.PandaPrefab, "PandaPrefab");
    auto& fo = c.Food;
    name(fo.AppleCompositionPrefab, "AppleCompositionPrefab"), name(fo.OrangeCompositionPrefab, "OrangeCompositionPrefab");
    name(fo.BerryCompositionPrefab, "BerryCompositionPrefab"), name(fo.PumpkinCompositionPrefab, "PumpkinCompositionPrefab");
    name(fo.ApplePrefab, "ApplePrefab"), name(fo.OrangePrefab, "OrangePrefab");
    name(fo.BerryPrefab, "BerryPrefab"), name(fo.PumpkinPrefab, "PumpkinPrefab");
    auto& s = c.SharingResources;
    name(s.BlockPrefab, "BlockPrefab"), name(s.CoinPrefab, "CoinPrefab"), name(s.CrystalPrefab, "CrystalPrefab");
    // These names repeat those in Animals and Food, so a path identifies the entry within a table
    // but not the table itself.
    name(s.CowPrefab, "CowPrefab"), name(s.FoxPrefab, "FoxPrefab"), name(s.RabbitPrefab, "RabbitPrefab");
    name(s.ChickenPrefab, "ChickenPrefab"), name(s.PigPrefab, "PigPrefab"), name(s.DogPrefab, "DogPrefab");
    name(s.CatPrefab, "CatPrefab"), name(s.CoalaPrefab, "CoalaPrefab"), name(s.PandaPrefab, "PandaPrefab");
    name(s.ApplePrefab, "ApplePrefab"), name(s.OrangePrefab, "OrangePrefab"), name(s.BerryPrefab, "BerryPrefab");
    name(s.PumpkinPrefab, "PumpkinPrefab");
    auto& r = c.RewardedItems;
    name(r.ChestPrefabRef, "ChestPrefabRef"), name(r.AppleCartPrefabRef, "AppleCartPrefabRef");
    name(r.OrangeCartPrefabRef, "OrangeCartPrefabRef"), name(r.PumpkinCartPrefabRef, "PumpkinCartPrefabRef");
    name(r.BerryCartPrefabRef, "BerryCartPrefabRef"), name(r.CowCagePrefabRef, "CowCagePrefabRef");
    name(r.FoxCagePrefabRef, "FoxCagePrefabRef"), name(r.RabbitCagePrefabRef, "RabbitCagePrefabRef");
    name(r.ChickenCagePrefabRef, "ChickenCagePrefabRef"), name(r.PigCagePrefabRef, "PigCagePrefabRef");
    name(r.DogCagePrefabRef, "DogCagePrefabRef"), name(r.CatCagePrefabRef, "CatCagePrefabRef");
    name(r.PandaCagePrefabRef, "PandaCagePrefabRef"), name(r.CoalaCagePrefabRef, "CoalaCagePrefabRef");
    auto& u = c.UI;
    name(u.AppleIconSprite, "AppleIconSprite"), name(u.OrangeIconSprite, "OrangeIconSprite");
    name(u.BerryIconSprite, "BerryIconSprite"), name(u.PumpkinIconSprite, "PumpkinIconSprite");
    name(u.CowIconSprite, "CowIconSprite"), name(u.FoxIconSprite, "FoxIconSprite");
    name(u.RabbitIconSprite, "RabbitIconSprite"), name(u.ChickenIconSprite, "ChickenIconSprite");
    name(u.PigIconSprite, "PigIconSprite"), name(u.DogIconSprite, "DogIconSprite"), name(u.CatIconSprite, "CatIconSprite");
    name(u.PandaIconSprite, "PandaIconSprite"), name(u.CoalaIconSprite, "CoalaIconSprite");
    auto& ui = c.ResourceReceivingUI;
    name(ui.ReceiveCoinUI, "ReceiveCoinUI"), name(ui.ReceiveCrystalUI, "ReceiveCrystalUI");
    name(ui.ReceiveAppleUI, "ReceiveAppleUI"), name(ui.ReceiveOrangeUI, "ReceiveOrangeUI");
    name(ui.ReceivePumpkinUI, "ReceivePumpkinUI"), name(ui.ReceiveBerryUI, "ReceiveBerryUI");
    name(ui.ReceiveBlockUI, "ReceiveBlockUI");
    return c;
}

// Turns a null pointer into the text "null", so that a hit and a miss can be compared with the
// same string expectation and a failure prints readably.
std::string Chosen(const AssetRef* ref) { return ref ? ref->Path : "null"; }

std::string Name(ResourceType type) { return std::string(Tidewren::ResourceTypeName(type)); }

bool IsAnimal(ResourceType t) { return ResourceTypeParser::IsAnimalResource(t); }
bool IsFood(ResourceType t) { return ResourceTypeParser::IsFoodResource(t); }

// Every lookup over every resource: the entry of the same name where the
// table has one, null everywhere else.
TEST(ContentLookupTest, EachLookupAnswersItsTableAndNullOutsideIt) {
    const ContentProvider c = NamedCatalog();
    // Walks the full list of types, so a resource added to that list is checked here at once and
    // fails until the tables and the names agree.
    for (const ResourceType type : Tidewren::AllResourceTypes()) {
        const std::string n = Name(type);
        SCOPED_TRACE(n);
        // For Cow the expected text is "CowFarm"; for Apple, which is no animal, it is "null". The
        // other expectations are built from the name in the same way.
        EXPECT_EQ(Chosen(c.Farms.GetFarmPrefabByAnimalType(type)), IsAnimal(type) ? n + "Farm" : "null");
        EXPECT_EQ(Chosen(c.Animals.AnimalPrefabByResourceType(type)), IsAnimal(type) ? n + "Prefab" : "null");
        EXPECT_EQ(Chosen(c.Food.FoodCompositionByResourceType(type)), IsFood(type) ? n + "CompositionPrefab" : "null");
        EXPECT_EQ(Chosen(c.Food.FoodByResourceType(type)), IsFood(type) ? n + "Prefab" : "null");
        // This table covers the most: animals, foods, Block, Coin and Crystal all have an entry,
        // and None alone gives null.
        EXPECT_EQ(Chosen(c.SharingResources.SharingResourcePrefabByResourceType(type)),
                  type == ResourceType::None ? "null" : n + "Prefab");
        // Coin is tested first because its entry does not follow the naming pattern. Animals then
        // map to a cage and foods to a cart, as in "CowCagePrefabRef" and "AppleCartPrefabRef";
        // Block, Crystal and None have nothing.
        const std::string item = type == ResourceType::Coin ? "ChestPrefabRef"
                                 : IsAnimal(type)           ? n + "CagePrefabRef"
                                 : IsFood(type)             ? n + "CartPrefabRef"
                                                            : "null";
        EXPECT_EQ(Chosen(c.RewardedItems.GetPrefabRefByResourceType(type)), item);
        EXPECT_EQ(Chosen(c.UI.GetResourceIconSprite(type)), IsAnimal(type) || IsFood(type) ? n + "IconSprite" : "null");
        // Animals are absent from this table, although they do have icons in the one above. For
        // Coin the expected text is "ReceiveCoinUI".
        const bool indicator = type == ResourceType::Block || type == ResourceType::Coin ||
                               type == ResourceType::Crystal || IsFood(type);
        EXPECT_EQ(Chosen(c.ResourceReceivingUI.GetResourceReceivingUIByResourceType(type)),
                  indicator ? "Receive" + n + "UI" : "null");
    }
}

// Spells out the exceptions with literal values. The loop above derives its expectations from
// IsAnimal and IsFood, so a wrong answer there could shift both sides of a comparison; these lines
// do not depend on it.
TEST(ContentLookupTest, TheEdgeCasesOfTheTables) {
    const ContentProvider c = NamedCatalog();
    EXPECT_EQ(Chosen(c.RewardedItems.GetPrefabRefByResourceType(ResourceType::Coin)), "ChestPrefabRef");
    EXPECT_EQ(c.RewardedItems.GetPrefabRefByResourceType(ResourceType::Block), nullptr);
    EXPECT_EQ(c.RewardedItems.GetPrefabRefByResourceType(ResourceType::Crystal), nullptr);
    EXPECT_EQ(c.UI.GetResourceIconSprite(ResourceType::Coin), nullptr);
    for (const ResourceType animal : {ResourceType::Cow, ResourceType::Panda, ResourceType::Coala}) {
        EXPECT_EQ(c.ResourceReceivingUI.GetResourceReceivingUIByResourceType(animal), nullptr) << Name(animal);
    }
    // Numbers that name no member fall outside every table.
    const auto stray = static_cast<ResourceType>(19);
    EXPECT_EQ(c.Farms.GetFarmPrefabByAnimalType(stray), nullptr);
    EXPECT_EQ(c.SharingResources.SharingResourcePrefabByResourceType(stray), nullptr);
}

TEST(ContentLookupTest, FoodsHaveTheirOwnSwampSettingsAndEverythingElseTheGeneralOnes) {
    Tidewren::SettingsContent settings;
    settings.AppleSwampSettings.SwampDelay = 1;
    settings.OrangeSwampSettings.SwampDelay = 2;
    settings.BerrySwampSettings.SwampDelay = 3;
    settings.PumpkinSwampSettings.SwampDelay = 4;
    settings.SwampSettings.SwampDelay = 9;
    // Addresses are compared, so the function has to return a reference to the member itself. A
    // copy with equal values would not pass.
    EXPECT_EQ(&settings.SharingFoodSwampSettingsByFoodType(ResourceType::Apple), &settings.AppleSwampSettings);
    EXPECT_EQ(&settings.SharingFoodSwampSettingsByFoodType(ResourceType::Orange), &settings.OrangeSwampSettings);
    EXPECT_EQ(&settings.SharingFoodSwampSettingsByFoodType(ResourceType::Berry), &settings.BerrySwampSettings);
    EXPECT_EQ(&settings.SharingFoodSwampSettingsByFoodType(ResourceType::Pumpkin), &settings.PumpkinSwampSettings);
    // One animal, Block, None and Coin stand for the types without settings of their own. They get
    // the general settings and no error, unlike AnimalCrystalCoef further down.
    for (const ResourceType other : {ResourceType::Cow, ResourceType::Block, ResourceType::None, ResourceType::Coin}) {
        EXPECT_EQ(&settings.SharingFoodSwampSettingsByFoodType(other), &settings.SwampSettings) << Name(other);
    }
}

TEST(ContentLookupTest, EachAnimalHasItsOwnCrystalCoefficient) {
    Tidewren::FarmSettings farm;
    struct Case {
        ResourceType Type;
        // A pointer to member lets one table drive both the write and the read of each
        // coefficient, so a case cannot set one field and check another.
        float Tidewren::FarmSettings::*Field;
    };
    const Case cases[] = {
        {ResourceType::Cow, &Tidewren::FarmSettings::CowCrystalCoef},
        {ResourceType::Fox, &Tidewren::FarmSettings::FoxCrystalCoef},
        {ResourceType::Rabbit, &Tidewren::FarmSettings::RabbitCrystalCoef},
        {ResourceType::Chicken, &Tidewren::FarmSettings::ChickenCrystalCoef},
        {ResourceType::Pig, &Tidewren::FarmSettings::PigCrystalCoef},
        {ResourceType::Dog, &Tidewren::FarmSettings::DogCrystalCoef},
        {ResourceType::Cat, &Tidewren::FarmSettings::CatCrystalCoef},
        {ResourceType::Panda, &Tidewren::FarmSettings::PandaCrystalCoef},
        {ResourceType::Coala, &Tidewren::FarmSettings::CoalaCrystalCoef},
    };
    // Each field gets a different value: Cow 1.75, Fox 2.0 and so on up to Coala 3.75. Steps of
    // 0.25 are exact in a float, so plain equality is enough.
    float value = 1.5f;
    for (const auto& c : cases) farm.*c.Field = (value += 0.25f);
    // Runs only after all the fields are set. With the values all different, a lookup that returns
    // a neighbour's coefficient is caught.
    for (const auto& c : cases) EXPECT_EQ(farm.AnimalCrystalCoef(c.Type), farm.*c.Field) << Name(c.Type);
}

TEST(ContentLookupTest, ACrystalCoefficientOfANonAnimalIsTheCallersError) {
    const Tidewren::FarmSettings farm;
    // Covers foods, the types that are neither food nor animal, and 19, a number without a member.
    // All of them must throw, since there is no default coefficient to return.
    for (const ResourceType type : {ResourceType::Apple, ResourceType::None, ResourceType::Block, ResourceType::Crystal,
                                    ResourceType::Pumpkin, static_cast<ResourceType>(19)}) {
        try {
            (void)farm.AnimalCrystalCoef(type);
            // Prints the number and not the name, because 19 has no member to be named after.
            ADD_FAILURE() << "no error for " << static_cast<int>(type);
        } catch (const Tidewren::ArgumentOutOfRangeError& error) {
            // The error carries the parameter name as a separate value and also in its message, so
            // both are checked.
            EXPECT_EQ(error.ParamName(), "resourceType");
            EXPECT_NE(std::string(error.what()).find("resourceType"), std::string::npos);
        }
    }
    // Callers may catch the standard type too: ArgumentOutOfRangeError has to stay derived from
    // std::out_of_range.
    EXPECT_THROW((void)farm.AnimalCrystalCoef(ResourceType::Apple), std::out_of_range);
}

}  // namespace
