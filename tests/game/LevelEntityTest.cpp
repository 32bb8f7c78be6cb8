/*
 * Builds the first level from the real content folder on a simulated loop and checks what passes
 * between its parts: payments into the purse, offers and pausing, rewards, camera visits and
 * fading trees. The fixture's constructor prepares assets, content and an empty purse; a test may
 * then change the content, and Build constructs the level and runs frames until it is ready. After
 * that the tests move the player, click buttons or raise the level's own events, and run frames
 * for the effects to appear. The level holds pointers to the fixture's purse and events, so the
 * tests read results straight from the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "content/ContentLoading.h"
#include "content/ResourceTypeNames.h"
#include "engine/assets/FileAssetLoader.h"
#include "engine/assets/StandardDecoders.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "game/LevelEntity.h"
#include "level/LevelPartFixture.h"
#include "level/canopy/CanopyFadePM.h"
#include "level/canopy/CanopyView.h"
#include "level/player/PlayerResourcesPM.h"
#include "level/rewarded/ChestPopupView.h"
#include "level/rewarded/RewardedWorldSpacePopupView.h"

namespace {

using Tidewren::ResourceType;

// Level 1 of the shipped content, built whole as the game builds it, with
// the game-wide state in the test's hands.
class LevelEntityTest : public Testing::LevelPartFixture {
protected:
    LevelEntityTest() {
        const std::filesystem::path folder = std::filesystem::path(HEAPFIELD_SOURCE_DIR) / "content";
        Engine::AssetDecoders decoders;
        // Both registrations have to come before the decoders are moved into the loader on the
        // next step; afterwards this local object is spent.
        Engine::RegisterStandardDecoders(decoders);
        Engine::RegisterObjectTemplateDecoder(decoders, Registry);
        Files = std::make_unique<Engine::FileAssetLoader>(Scheduler, folder, std::move(decoders), Log);
        Services.Assets = Files.get();
        Content = Tidewren::LoadContentFolder(folder);
        // Each real type gets an entry of 0. Without one, Amount would give -1, and checks such as
        // "no berries were paid" would compare against the wrong number.
        for (const ResourceType type : Tidewren::AllResourceTypes()) {
            if (type != ResourceType::None)
                Amounts.Set(type, 0);
        }
    }
    // Level is still null if a test stops before Build. The camera test disposes the level itself,
    // so Dispose has to bear a second call from here. It runs in the destructor's body, while the
    // purse, the events and the asset loader are still alive.
    ~LevelEntityTest() override {
        if (Level)
            Level->Dispose();
    }

    // Rewarded items added to the first zone before the level is built.
    void AddRewardedItem(Tidewren::ResourceType type, glm::vec3 at) {
        // The two amounts differ on purpose in what they prove: a payment of 20 shows the
        // watched-ad path, a payment of 10 the refusal.
        Content.LevelDataChain.front().zones.front().RewardedItemsDatas.push_back({.LocalPosition = at,
                                                                                   .RewardedAmount = 20,
                                                                                   .BaseAmount = 10,
                                                                                   .ResourceType = type,
                                                                                   .Cooldown = 60});
    }
    // Sets the player down at once instead of walking there, then runs three frames so that
    // triggers and pop-ups can react before the test looks. Needs a built level.
    void PlacePlayer(const glm::vec3& at) {
        Level->Player()->View()->Object().SetPosition(at);
        Loop.RunFrames(3);
    }
    // The path is looked up below the given root. ASSERT_NE returns from this helper alone, so
    // after a missing button the calling test is marked as failed but goes on.
    static void Click(Engine::SceneObject& root, const std::string& path) {
        Engine::SceneObject* button = root.Find(path);
        ASSERT_NE(button, nullptr) << path;
        button->GetComponent<Engine::UiButton>()->Click();
    }

    // Content changes have to be made before this call. The context mostly carries pointers to
    // fixture members, which therefore have to outlive the level.
    void Build() {
        Level = std::make_unique<Tidewren::LevelEntity>(
            Tidewren::LevelEntity::Ctx{.Content = &Content,
                                       .PlayerData = Content.PlayerData,
                                       .LevelConfigData = Content.LevelDataChain.front(),
                                       .OnLevelCompleted = &OnLevelCompleted,
                                       .LevelCount = &LevelCount,
                                       .CollectSaveData = &CollectSaveData,
                                       .ResourcesAmount = &Amounts,
                                       .GameSaveData = nullptr,
                                       .LevelIndex = 0,
                                       .Crystals = nullptr,
                                       .Pools = nullptr,
                                       .Settings = &Settings,
                                       .Services = &Services});
        // Stops at the first frame in which the level reports itself built. The bound of 120
        // frames turns a build that never ends into a failed assertion instead of a hanging test.
        for (int frame = 0; frame < 120 && !Level->IsBuilt(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(Level->IsBuilt());
    }
    // A type with no entry reads as -1, which keeps it apart from an entry that holds zero.
    int Amount(ResourceType type) const { return Amounts.Get(type).value_or(-1); }

    // No data folder: the settings stay in memory.
    Tidewren::SettingsStore Settings{{.Worker = nullptr, .DataFolder = {}, .Services = &Services}};

    std::unique_ptr<Engine::FileAssetLoader> Files;
    Engine::ReactiveDictionary<ResourceType, std::int32_t> Amounts;
    Tidewren::Tools::ReactiveTrigger OnLevelCompleted;
    Engine::ReactiveProperty<std::int32_t> LevelCount{0};
    Tidewren::Tools::ReactiveEvent<std::shared_ptr<Tidewren::GameSaveData>> CollectSaveData;
    // Declared last and so destroyed first, ahead of the loader, purse and events it was given
    // pointers to.
    std::unique_ptr<Tidewren::LevelEntity> Level;
};

// The zone hands its traders' payments to the purse as trades, which the
// purse sums for a moment before crediting; a reward would be credited at
// once, one pop-up each. Wiring one in place of the other must show here.
TEST_F(LevelEntityTest, ATradersPaymentsReachThePurseAsTradesInOneBatch) {
    Build();
    ASSERT_FALSE(Level->Zones().empty());
    ASSERT_FALSE(Level->Zones().front()->Traders().empty());
    Tidewren::TraderView* trader = Level->Zones().front()->Traders().front()->View();
    ASSERT_NE(trader, nullptr);
    // Several crystals are needed, since one hand-over could not show whether payments are
    // gathered into a batch.
    Amounts.Set(ResourceType::Crystal, 4);
    // The trader's mat lies in front of it.
    Level->Player()->View()->Object().SetPosition(trader->Object().TransformPoint({0.0f, 0.0f, 1.7f}));

    std::vector<double> soldAt;
    std::vector<double> creditedAt;
    // Read after the crystals were put in, so that the test's own change is not taken for a trade.
    int crystals = Amount(ResourceType::Crystal);
    int coins = Amount(ResourceType::Coin);
    // Each frame is compared with the one before. A list gets at most one time per frame, however
    // much the amount moved in it, so the sizes count frames with a change and not units.
    for (int frame = 0; frame < 300; ++frame) {
        Loop.RunFrames(1);
        const double now = Loop.Time().TimeSeconds();
        if (Amount(ResourceType::Crystal) < crystals)
            soldAt.push_back(now);
        if (Amount(ResourceType::Coin) > coins)
            creditedAt.push_back(now);
        crystals = Amount(ResourceType::Crystal);
        coins = Amount(ResourceType::Coin);
    }
    ASSERT_GE(soldAt.size(), 2u) << "the crystals go over in several hand-overs";
    EXPECT_EQ(Amount(ResourceType::Crystal), 0);
    ASSERT_FALSE(creditedAt.empty()) << "the trader paid";
    // The small allowance absorbs rounding when two clock readings are subtracted; a credit
    // exactly at the delay still passes.
    EXPECT_GE(creditedAt.front() - soldAt.front(), Tidewren::PlayerResourcesPM::TradedCreditDelay - 1e-9)
        << "a trade is credited once the batch closes, not the moment it is paid";
    // Crediting each hand-over by itself would make the lists equally long, for example 4 against
    // 4, and fail here. Batching gives fewer credits than sales.
    EXPECT_LT(creditedAt.size(), soldAt.size()) << "hand-overs close together are credited together";
}

TEST_F(LevelEntityTest, AChestMetPausesTheLevelAndItsRefusalPaysTheBaseCoins) {
    // A coin reward is built as a chest and is listed under Chests, whereas food and animal
    // rewards appear under OfferItems.
    AddRewardedItem(ResourceType::Coin, {4.0f, 0.0f, -4.0f});
    Build();
    const auto& chests = Level->Zones().front()->Chests();
    ASSERT_EQ(chests.size(), 1u);
    ASSERT_NE(chests.front()->View(), nullptr);
    ASSERT_NE(Level->ChestPopup()->View(), nullptr);
    EXPECT_FALSE(Level->ChestPopup()->View()->IsShown());
    const int coins = Amount(ResourceType::Coin);

    // Standing on the chest is enough to open the pop-up; no click is needed. The pause is checked
    // together with it, as the refusal below has to undo both.
    PlacePlayer(chests.front()->View()->Object().Position());
    EXPECT_TRUE(Level->ChestPopup()->View()->IsShown());
    EXPECT_EQ(Level->LevelStateValue(), Tidewren::LevelState::LevelPaused);

    Click(Level->ChestPopup()->View()->Object(), "Popup/Window/RefuseButton");
    const double refusedAt = Loop.Time().TimeSeconds();
    EXPECT_FALSE(Level->ChestPopup()->View()->IsShown());
    EXPECT_EQ(Level->LevelStateValue(), Tidewren::LevelState::LevelInProcess);
    // Zero means "not paid yet" and also keeps the loop going. The loop ends at the first change
    // in coins, so the time noted is that of the payment's first frame. If nothing is paid, the
    // amount check below fails.
    double paidAt = 0.0;
    for (int frame = 0; frame < 180 && paidAt == 0.0; ++frame) {
        Loop.RunFrames(1);
        if (Amount(ResourceType::Coin) != coins)
            paidAt = Loop.Time().TimeSeconds();
    }
    EXPECT_EQ(Amount(ResourceType::Coin), coins + 10) << "the chest's BaseAmount";
    // Payment is noticed at frame ends only, so the reading can be late by up to a frame. At 60
    // frames a second that is about 0.017 s, just inside the 0.02 allowed.
    EXPECT_NEAR(paidAt - refusedAt, Tidewren::RewardedItemPM::RewardAfterOpen, 0.02);
}

// Each cart has its own offer above it; the level never pauses for one.
TEST_F(LevelEntityTest, TwoCartsSideBySideEachOfferOnlyThemselves) {
    AddRewardedItem(ResourceType::Apple, {4.0f, 0.0f, -4.0f});
    AddRewardedItem(ResourceType::Berry, {8.0f, 0.0f, -4.0f});
    Build();
    const auto& carts = Level->Zones().front()->OfferItems();
    ASSERT_EQ(carts.size(), 2u);
    for (const auto* cart : carts) {
        ASSERT_NE(cart->View(), nullptr);
        ASSERT_NE(cart->Popup()->View(), nullptr);
        EXPECT_FALSE(cart->Popup()->View()->IsShown());
    }
    // Keeps the items that ask for an ad in order, so the test can tell both how many requests one
    // click raised and which cart raised them.
    std::vector<Tidewren::IRewardedTrigger*> asked;
    auto asking = Level->CallRewardedAd().SubscribeWithSkip(
        [&asked](Tidewren::IRewardedTrigger* const& item) { asked.push_back(item); });

    // The carts stand 4 units apart, so a player on the first has to be outside the reach of the
    // second.
    PlacePlayer(carts[0]->View()->Object().Position());
    EXPECT_TRUE(carts[0]->Popup()->View()->IsShown());
    EXPECT_FALSE(carts[1]->Popup()->View()->IsShown()) << "another cart's offer stays hidden";
    EXPECT_EQ(Level->LevelStateValue(), Tidewren::LevelState::LevelInProcess);

    Click(carts[0]->Popup()->View()->Object(), "Body/Button");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], carts[0]->PM());
    EXPECT_EQ(carts[0]->PM()->AdPlacement(), "Food");

    // Moves straight from one cart to the other: within the same few frames the first offer has to
    // close and the second to open.
    PlacePlayer(carts[1]->View()->Object().Position());
    EXPECT_FALSE(carts[0]->Popup()->View()->IsShown()) << "walking away hides the offer";
    EXPECT_TRUE(carts[1]->Popup()->View()->IsShown());

    const int apples = Amount(ResourceType::Apple);
    // The test plays the ad service's part and names the first cart while the player stands at the
    // second. The reward has to follow the item passed in, not the player's position.
    Level->OnRewardedAdWatched().Invoke(carts[0]->PM());
    Loop.Advance(2.6);
    EXPECT_EQ(Amount(ResourceType::Apple), apples + 20) << "the watched cart pays its RewardedAmount";
    EXPECT_EQ(Amount(ResourceType::Berry), 0);
    // Closing the ad is a separate event that follows the reward. The level was never paused for a
    // cart, so its state has to be the same afterwards.
    Level->OnRewardedHidden().Invoke();
    EXPECT_EQ(Level->LevelStateValue(), Tidewren::LevelState::LevelInProcess);
}

TEST_F(LevelEntityTest, ACageGivesItsAnimalsToThePurseAndTheTrail) {
    AddRewardedItem(ResourceType::Cow, {4.0f, 0.0f, -4.0f});
    Build();
    // Animal cages share the OfferItems list with food carts; here the ad placement tells them
    // apart.
    const auto& cages = Level->Zones().front()->OfferItems();
    ASSERT_EQ(cages.size(), 1u);
    ASSERT_NE(cages[0]->PM(), nullptr);
    EXPECT_EQ(cages[0]->PM()->AdPlacement(), "Animals");
    // The player has neither come near the cage nor clicked, so the event by itself has to be
    // enough to pay out.
    Level->OnRewardedAdWatched().Invoke(cages[0]->PM());
    Loop.Advance(3.0);
    EXPECT_EQ(Amount(ResourceType::Cow), 20);
    // The purse has to hold all 20 cows, but the trail is asked only for some, so the number of
    // animals shown may differ from the number owned.
    EXPECT_GT(Level->Player()->Trail()->AnimalCount(), 0u) << "the cows follow the player";
}

TEST_F(LevelEntityTest, AnItemWithoutItsTemplateMakesNoPopupAndOffersNothing) {
    AddRewardedItem(ResourceType::Pumpkin, {4.0f, 0.0f, -4.0f});
    // Changed before Build, so that the level meets the bad path while it is being built. Build
    // still has to finish: one item that fails to load must not hold up the rest.
    Content.RewardedItems.PumpkinCartPrefabRef.Path = "templates/rewarded/missing.json";
    Build();
    const auto& carts = Level->Zones().front()->OfferItems();
    // The item keeps its place in the list although its view, pop-up and PM are null, so code that
    // walks OfferItems has to check them.
    ASSERT_EQ(carts.size(), 1u);
    EXPECT_EQ(carts[0]->View(), nullptr);
    EXPECT_EQ(carts[0]->Popup(), nullptr);
    EXPECT_EQ(carts[0]->PM(), nullptr);
    EXPECT_TRUE(Log.Contains(
        "food cart of Pumpkin: its template \"templates/rewarded/missing.json\" could not be loaded"));
}

// Level 1 paid through in play: the camera shows the clover zone, then the
// ship that the last zone brings (which stands for that zone), and the level
// going away in the middle of the ship's visit takes the visit with it.
TEST_F(LevelEntityTest, TheCameraShowsWhatOpensInPlayUntilTheLevelGoes) {
    Build();
    ASSERT_NE(Level->Camera()->View(), nullptr);
    const Tidewren::CameraReveals* reveals = Level->Camera()->View()->Reveals();
    ASSERT_NE(reveals, nullptr);
    EXPECT_FALSE(reveals->IsShowing()) << "the meadow, open from the start, is shown nothing";
    const std::vector<Tidewren::ZoneEntity*>& zones = Level->Zones();
    ASSERT_EQ(zones.size(), 3u);
    ASSERT_TRUE(zones[2]->Config().LastZone);

    // Pays the whole price in one call. The zone is expected to open within that call, as no frame
    // runs before the next check.
    zones[1]->View()->ReceiveResource(ResourceType::Coin, zones[1]->CoinsToUnlock());
    ASSERT_FALSE(zones[1]->IsLocked());
    EXPECT_TRUE(reveals->IsShowing());
    // Half a second leaves the first visit still under way, so what opens next has to wait its
    // turn instead of being shown at once.
    Loop.Advance(0.5);
    zones[2]->View()->ReceiveResource(ResourceType::Coin, zones[2]->CoinsToUnlock());
    ASSERT_FALSE(zones[2]->IsLocked());
    ASSERT_TRUE(Level->Ship()->View()->IsShown());
    // Two things have just opened, the last zone and the ship, yet one visit is waiting, because
    // the ship's visit covers both. The visit being shown is not counted.
    EXPECT_EQ(reveals->Waiting(), 1u) << "the ship, after the clover zone";

    const Engine::FollowCameraRig& rig = *Level->Camera()->View()->Rig();
    const glm::vec3 ship = Level->GetCtx().LevelConfigData.ShipConfigData.Position;
    bool atClover = false;
    bool atShip = false;
    for (int frame = 0; frame < 6 * 60 && !atShip; ++frame) {
        Loop.RunFrames(1);
        // A weight of exactly 1 means the camera is wholly on the framed point; frames in which it
        // is still blending towards it do not count.
        const bool full = rig.Framed().Weight == 1.0f;
        // Remembered once true, since the camera has left the clover zone by the time it reaches
        // the ship. The ship's flag needs no memory, because the loop ends on it.
        atClover = atClover || (full && glm::length(rig.Framed().Point - zones[1]->Config().Position) < 1e-3f);
        atShip = full && glm::length(rig.Framed().Point - ship) < 1e-3f;
    }
    EXPECT_TRUE(atClover);
    ASSERT_TRUE(atShip);
    EXPECT_TRUE(reveals->IsShowing());

    // Disposed with the visit still showing. The frames that follow would run any tween left
    // behind, and the count has to be zero. The view, rig and reveals pointers are not used after
    // this.
    Level->Dispose();
    Loop.RunFrames(3);
    EXPECT_EQ(Tweens.ActiveCount(), 0u) << "nothing of the visit runs on";
}

// The shipped level's trees, the scenery's and the zones' fruit trees alike,
// fade while the player walks behind one, seen through the level's own
// follow camera.
TEST_F(LevelEntityTest, ATreeTheCameraSeesThePlayerThroughFadesUntilThePlayerWalksOn) {
    Build();
    std::vector<Tidewren::CanopyView*> crowns;
    // Gathers the crowns of every root in the world into one list, which the counts below rely on.
    for (std::size_t i = 0; i < World.RootCount(); ++i) World.Root(i).GetComponentsInChildren(crowns, true);
    std::size_t fruitTrees = 0;
    for (const auto& zone : Content.LevelDataChain.front().zones) {
        for (const auto& plant : zone.PlantsDatas) {
            // Apple and orange plants are the ones that grow as trees with a crown; other plants
            // add nothing. Counting from the content keeps the test valid when trees are added to
            // the level.
            fruitTrees += plant.FoodType == ResourceType::Apple || plant.FoodType == ResourceType::Orange ? 1 : 0;
        }
    }
    ASSERT_GT(fruitTrees, 0u);
    EXPECT_GT(crowns.size(), fruitTrees) << "the scenery has trees of its own";
    ASSERT_NE(Level->CanopyFade(), nullptr);
    // The fader has to know exactly the crowns found in the scene: a lower number would mean trees
    // that never fade.
    EXPECT_EQ(Level->CanopyFade()->CanopyCount(), crowns.size());

    // The first zone's first tree, and the player just past it, seen from
    // behind: the camera looks over the crown.
    const glm::vec3 tree = Content.LevelDataChain.front().zones.front().PlantsDatas.front().LocalPosition;
    // Compares x and z only, because the crown's centre lies above the foot of the tree. Half a
    // unit allows for a crown that is slightly off its trunk.
    const auto crown = std::find_if(crowns.begin(), crowns.end(), [&](const Tidewren::CanopyView* c) {
        return glm::distance(glm::vec2(c->Bounds().Centre.x, c->Bounds().Centre.z), glm::vec2(tree.x, tree.z)) < 0.5f;
    });
    ASSERT_NE(crown, crowns.end());
    PlacePlayer(tree + glm::vec3(0.0f, 0.0f, 1.8f));
    // Gives the camera time to follow and the fade time to end; the exact comparison would fail on
    // an alpha still on its way.
    Loop.Advance(1.5);
    EXPECT_FLOAT_EQ((*crown)->Alpha(), Tidewren::CanopyFadePM::FadedAlpha);
    PlacePlayer(tree + glm::vec3(0.0f, 0.0f, -3.0f));
    Loop.Advance(1.5);
    EXPECT_FLOAT_EQ((*crown)->Alpha(), 1.0f) << "in front of it now";
}

}  // namespace
