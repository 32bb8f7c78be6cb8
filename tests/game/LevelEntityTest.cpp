#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/ContentLoading.h"
#include "content/ResourceTypeNames.h"
#include "engine/assets/FileAssetLoader.h"
#include "engine/assets/StandardDecoders.h"
#include "engine/scene/SceneObject.h"
#include "game/LevelEntity.h"
#include "level/LevelPartFixture.h"
#include "level/player/PlayerResourcesPM.h"

namespace {

using Tidewren::ResourceType;

// Level 1 of the shipped content, built whole as the game builds it, with
// the game-wide state in the test's hands.
class LevelEntityTest : public Testing::LevelPartFixture {
protected:
    LevelEntityTest() {
        const std::filesystem::path folder = std::filesystem::path(HEAPFIELD_SOURCE_DIR) / "content";
        Engine::AssetDecoders decoders;
        Engine::RegisterStandardDecoders(decoders);
        Engine::RegisterObjectTemplateDecoder(decoders, Registry);
        Files = std::make_unique<Engine::FileAssetLoader>(Scheduler, folder, std::move(decoders), Log);
        Services.Assets = Files.get();
        Content = Tidewren::LoadContentFolder(folder);
        for (const ResourceType type : Tidewren::AllResourceTypes()) {
            if (type != ResourceType::None) Amounts.Set(type, 0);
        }
    }
    ~LevelEntityTest() override {
        if (Level) Level->Dispose();
    }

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
                                       .Services = &Services});
        for (int frame = 0; frame < 120 && !Level->IsBuilt(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(Level->IsBuilt());
    }
    int Amount(ResourceType type) const { return Amounts.Get(type).value_or(-1); }

    std::unique_ptr<Engine::FileAssetLoader> Files;
    Engine::ReactiveDictionary<ResourceType, std::int32_t> Amounts;
    Tidewren::Tools::ReactiveTrigger OnLevelCompleted;
    Engine::ReactiveProperty<std::int32_t> LevelCount{0};
    Tidewren::Tools::ReactiveEvent<std::shared_ptr<Tidewren::GameSaveData>> CollectSaveData;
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
    Amounts.Set(ResourceType::Crystal, 4);
    // The trader's mat lies in front of it.
    Level->Player()->View()->Object().SetPosition(trader->Object().TransformPoint({0.0f, 0.0f, 1.7f}));

    std::vector<double> soldAt;
    std::vector<double> creditedAt;
    int crystals = Amount(ResourceType::Crystal);
    int coins = Amount(ResourceType::Coin);
    for (int frame = 0; frame < 300; ++frame) {
        Loop.RunFrames(1);
        const double now = Loop.Time().TimeSeconds();
        if (Amount(ResourceType::Crystal) < crystals) soldAt.push_back(now);
        if (Amount(ResourceType::Coin) > coins) creditedAt.push_back(now);
        crystals = Amount(ResourceType::Crystal);
        coins = Amount(ResourceType::Coin);
    }
    ASSERT_GE(soldAt.size(), 2u) << "the crystals go over in several hand-overs";
    EXPECT_EQ(Amount(ResourceType::Crystal), 0);
    ASSERT_FALSE(creditedAt.empty()) << "the trader paid";
    EXPECT_GE(creditedAt.front() - soldAt.front(), Tidewren::PlayerResourcesPM::TradedCreditDelay - 1e-9)
        << "a trade is credited once the batch closes, not the moment it is paid";
    EXPECT_LT(creditedAt.size(), soldAt.size()) << "hand-overs close together are credited together";
}

}  // namespace
