/*
 * Follows a zone from closed, through payable, to open, and checks what it shows, asks for,
 * announces and saves. A closed zone becomes payable when an open zone that lists its id announces
 * itself; it then asks a player standing in it for the missing coins, and the last coin opens it.
 * Open zones announce themselves at construction and again in Initialize, so the order in which a
 * test makes and initializes its zones decides who hears whom. Saves hold the ids of open zones,
 * not the coins paid so far.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/render/WorldLabel.h"
#include "engine/scene/SceneObject.h"
#include "content/ZoneSaveData.h"
#include "level/handover/HandOverSpotView.h"
#include "level/zone/ZoneFixture.h"

namespace {

using Testing::FakePlayer;

class ZoneTest : public Testing::ZoneFixture {
protected:
    // A part that does not exist counts as not shown, just like one hidden by itself or by a
    // parent.
    static bool Shown(const Engine::SceneObject& zone, const char* path) {
        const Engine::SceneObject* part = zone.Find(path);
        return part != nullptr && part->IsActiveInHierarchy();
    }
    // Needs a zone whose template has the price label; neither lookup is checked before use.
    std::string Price(const Engine::SceneObject& zone) const {
        return zone.Find("CoinReceiver/Price")->GetComponent<Engine::WorldLabel>()->Text;
    }
    // A player standing in the zone: its trigger reports it each physics step.
    FakePlayer& StandIn(Tidewren::ZoneEntity& zone) { return StandPlayerAt(zone.View()->Object().Position()); }
};

TEST_F(ZoneTest, AZoneOpenInTheSaveStartsOpenAndAnnouncesItselfTwice) {
    auto save = std::make_shared<Tidewren::GameSaveData>();
    // The save lists zone 7 while its record says closed, so the open state checked below can only
    // come from the save. SaveData is set before MakeZone, which hands it to the zone at
    // construction.
    save->UnlockedZonesIDs = std::vector<std::uint64_t>{7};
    SaveData = save;
    Tidewren::ZoneEntity& zone = MakeZone(Record(7, false));
    EXPECT_FALSE(zone.IsLocked());
    EXPECT_EQ(Announced, (std::vector<std::uint64_t>{7})) << "at construction";
    zone.Initialize();
    EXPECT_EQ(Announced, (std::vector<std::uint64_t>{7, 7})) << "and once the level is built";
    zone.Initialize();
    EXPECT_EQ(Announced.size(), 2u) << "the pass runs once";
    const Engine::SceneObject& object = zone.View()->Object();
    EXPECT_TRUE(Shown(object, "Unlocked"));
    EXPECT_FALSE(Shown(object, "Locked"));
    EXPECT_FALSE(Shown(object, "CoinReceiver"));
    EXPECT_FALSE(object.Find("Lock")->GetComponent<Engine::Collider>()->IsInWorld()) << "an open zone bars nothing";
}

TEST_F(ZoneTest, TheZoneObjectCarriesTheFullUnsignedIdentity) {
    // The largest unsigned 64-bit number. Passed through a signed type it would come out as -1 in
    // the name.
    Tidewren::ZoneEntity& zone = MakeZone(Record(18446744073709551615ull, true));
    EXPECT_EQ(zone.View()->Object().Name(), "Zone_18446744073709551615");
    EXPECT_EQ(zone.View()->Object().Position(), Records.back()->Position);
}

TEST_F(ZoneTest, OnlyAZoneListedByAnOpenNeighbourBecomesPayable) {
    Tidewren::ZoneEntity& opener = MakeZone(Record(1, true, {2}));
    // Both closed zones list themselves, but only zone 2 is listed by the open zone 1. The pair
    // shows that a zone's own list does not make it payable.
    Tidewren::ZoneEntity& listed = MakeZone(Record(2, false, {2}));  // lists itself too
    Tidewren::ZoneEntity& unlisted = MakeZone(Record(3, false, {3}));
    opener.Initialize();
    const Engine::SceneObject& payable = listed.View()->Object();
    EXPECT_TRUE(Shown(payable, "CoinReceiver")) << "opened by the announcement of zone 1";
    EXPECT_TRUE(Shown(payable, "Locked"));
    EXPECT_FALSE(Shown(payable, "Unlocked"));
    EXPECT_EQ(Price(payable), "10");
    EXPECT_TRUE(payable.Find("Lock")->GetComponent<Engine::Collider>()->IsInWorld());
    EXPECT_FALSE(Shown(unlisted.View()->Object(), "CoinReceiver")) << "no open zone lists it; it cannot open itself";

    // The player stands in zone 3 at z = 32, two zone spacings from the opener, so a request could
    // only come from a zone that should not ask.
    FakePlayer& player = StandIn(unlisted);
    Loop.RunFrames(5);
    EXPECT_TRUE(player.Requests.empty()) << "an unlisted zone never asks";
}

TEST_F(ZoneTest, CoinsCountDownAndTheLastOneOpensTheZoneOnce) {
    Tidewren::ZoneEntity& opener = MakeZone(Record(1, true, {2}));
    Tidewren::ZoneEntity& zone = MakeZone(Record(2, false));
    opener.Initialize();
    // Drops the opener's own two announcements, so that the list later holds only what zone 2
    // says.
    Announced.clear();
    FakePlayer& player = StandIn(zone);
    Loop.RunFrames(2);
    ASSERT_FALSE(player.Requests.empty()) << "a player in a payable zone is asked";
    // A copy, because the list is cleared further down while this receiver is still used for the
    // last payment.
    const Tidewren::ResourceRequestInfo request = player.Requests.back();
    EXPECT_EQ(request.ResourceType, Tidewren::ResourceType::Coin);
    EXPECT_EQ(request.MaxAmount, 10) << "the coins still missing";
    EXPECT_EQ(request.ReceiverPosition, zone.View()->GetReceiverPosition());
    // Zone 2 is the second record and stands at z = 16, which puts its coin receiver at 16 - 6.2 =
    // 9.8.
    EXPECT_EQ(request.ReceiverPosition, Records.back()->Position + glm::vec3(0.0f, 0.0f, -6.2f));

    request.ResourceReceiver->ReceiveResource(Tidewren::ResourceType::Block, 5);
    EXPECT_EQ(zone.CoinsToUnlock(), 10) << "only coins count";
    request.ResourceReceiver->ReceiveResource(Tidewren::ResourceType::Coin, 4);
    EXPECT_EQ(Price(zone.View()->Object()), "6");
    EXPECT_TRUE(zone.IsLocked());
    // The list in the save is optional, so an absent one is read as empty for the comparison.
    EXPECT_EQ(Collect()->UnlockedZonesIDs.value_or(std::vector<std::uint64_t>{}), std::vector<std::uint64_t>{1})
        << "a zone still closed is not saved, nor are its coins";

    player.Requests.clear();
    Loop.RunFrames(1);
    ASSERT_FALSE(player.Requests.empty());
    EXPECT_EQ(player.Requests.back().MaxAmount, 6);
    // Seven coins for the six still missing: paying too much opens the zone just as the exact
    // amount would.
    request.ResourceReceiver->ReceiveResource(Tidewren::ResourceType::Coin, 7);
    EXPECT_FALSE(zone.IsLocked());
    EXPECT_EQ(Announced, std::vector<std::uint64_t>{2}) << "opened in play: announced once";
    ASSERT_FALSE(Haptics.Calls().empty());
    EXPECT_EQ(Haptics.Calls().back().Kind, Engine::HapticKind::HeavyImpact);
    EXPECT_TRUE(Shown(zone.View()->Object(), "Unlocked"));
    EXPECT_FALSE(Shown(zone.View()->Object(), "CoinReceiver"));
    EXPECT_EQ(Collect()->UnlockedZonesIDs, (std::vector<std::uint64_t>{1, 2}));

    player.Requests.clear();
    Loop.RunFrames(3);
    EXPECT_TRUE(player.Requests.empty()) << "an open zone asks for nothing";
}

TEST_F(ZoneTest, ACoinsPaidZoneAsksTheFullPriceAfterAReload) {
    Tidewren::ZoneEntity& opener = MakeZone(Record(1, true, {2}));
    Tidewren::ZoneConfigData& record = Record(2, false);
    Tidewren::ZoneEntity& zone = MakeZone(record);
    opener.Initialize();
    zone.View()->ReceiveResource(Tidewren::ResourceType::Coin, 9);
    const auto save = Collect();
    const auto data = zone.GetDataToSave();
    // The zone's own data knows that 10 - 9 = 1 coin is missing, but the collected save does not
    // carry this. A new zone made from the same record and that save therefore starts at 10 again.
    // The cast to a reference throws if the data is of another type.
    EXPECT_EQ(dynamic_cast<const Tidewren::ZoneSaveData&>(*data).CoinsToUnlock, 1);
    SaveData = save;
    Tidewren::ZoneEntity& again = MakeZone(record);
    EXPECT_TRUE(again.IsLocked());
    EXPECT_EQ(again.CoinsToUnlock(), 10);
}

TEST_F(ZoneTest, ALateLockedZoneSeesItsOpenerInTheSecondAnnouncement) {
    Tidewren::ZoneEntity& opener = MakeZone(Record(1, true, {3}));
    Tidewren::ZoneEntity& other = MakeZone(Record(2, true));
    // Zones 1 and 2 have already announced themselves at this point. A zone made now learns only
    // of the latest announcement, and zone 2 does not list it.
    Tidewren::ZoneEntity& late = MakeZone(Record(3, false));
    EXPECT_FALSE(Shown(late.View()->Object(), "CoinReceiver")) << "it heard only zone 2, the latest";
    // Zone 1 announces itself again, and now zone 3 exists to hear that it is listed. Zone 2's
    // second announcement follows and does not undo this, although it lists nothing.
    opener.Initialize();
    other.Initialize();
    late.Initialize();
    EXPECT_TRUE(Shown(late.View()->Object(), "CoinReceiver"));
    other.Initialize();
    EXPECT_TRUE(Shown(late.View()->Object(), "CoinReceiver")) << "later announcements do not close it";
}

TEST_F(ZoneTest, AZoneWithoutItsTemplateKeepsItsStateAndSave) {
    Tidewren::ZoneConfigData& record = Record(5, true);
    record.prefabRef.Path = "templates/zones/missing.json";
    Tidewren::ZoneEntity& zone = MakeZone(record);
    EXPECT_EQ(zone.View(), nullptr);
    EXPECT_FALSE(zone.IsLocked());
    // Exactly one error, so the failure is neither silent nor repeated for each thing the zone
    // could not build.
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "zone 5"), 1);
    EXPECT_EQ(Collect()->UnlockedZonesIDs, std::vector<std::uint64_t>{5});
}

// The zone builds no farms this session, its template having failed to
// load; every save keeps its farms' records as they were loaded, so a
// passing asset fault erases no progress. Only its own farms' records, and
// only those there were.
TEST_F(ZoneTest, AZoneWithoutItsTemplateKeepsItsFarmsSavedRecords) {
    Tidewren::ZoneConfigData& record = Record(5, true);
    record.prefabRef.Path = "templates/zones/missing.json";
    record.FarmDatas = {{.InstanceID = 51, .AnimalType = Tidewren::ResourceType::Cow},
                        {.InstanceID = 52, .AnimalType = Tidewren::ResourceType::Pig}};
    auto loaded = std::make_shared<Tidewren::GameSaveData>();
    loaded->UnlockedZonesIDs = std::vector<std::uint64_t>{5};
    // Farm 51 belongs to the zone and has a saved record, farm 52 belongs to it but has none, and
    // farm 77 is saved but not in its record. Only 51 may appear in the new save.
    loaded->FarmSaveDatas = std::map<std::uint64_t, Tidewren::FarmSaveData>{
        {51, {.Built = true, .CollectedAnimalsAmount = 4}}, {77, {.Built = true, .CollectedAnimalsAmount = 1}}};
    SaveData = loaded;
    Tidewren::ZoneEntity& zone = MakeZone(record);
    ASSERT_EQ(zone.View(), nullptr);
    EXPECT_TRUE(zone.Farms().empty());
    const std::map<std::uint64_t, Tidewren::FarmSaveData> kept{{51, {.Built = true, .CollectedAnimalsAmount = 4}}};
    // Collected twice, since handing over the kept records once must not use them up.
    for (int save = 0; save < 2; ++save) {
        const auto collected = Collect();
        EXPECT_EQ(collected->FarmSaveDatas, kept) << "save " << save;
        EXPECT_EQ(collected->UnlockedZonesIDs, std::vector<std::uint64_t>{5});
    }
}

TEST_F(ZoneTest, AZoneWithoutItsTemplateAndNoSaveWritesNoFarm) {
    Tidewren::ZoneConfigData& record = Record(6, true);
    record.prefabRef.Path = "templates/zones/missing.json";
    record.FarmDatas = {{.InstanceID = 61, .AnimalType = Tidewren::ResourceType::Cow}};
    MakeZone(record);
    // The field has to stay without a value; an empty map would already be a written one.
    EXPECT_EQ(Collect()->FarmSaveDatas, std::nullopt);
}

TEST_F(ZoneTest, DisposingTheZoneRemovesItsObject) {
    Tidewren::ZoneEntity& zone = MakeZone(Record(1, true));
    // The handle is taken before the disposal and can still be asked afterwards whether the object
    // lives, which a reference could not.
    const Engine::ObjectHandle object = zone.View()->Object().Handle();
    zone.Dispose();
    EXPECT_FALSE(object.IsAlive());
    // The asset handles are counted only after one more frame has run.
    Loop.RunFrames(1);
    EXPECT_EQ(Assets->LiveHandles(), 0u);
}

// The ring round the pad shows only while the pad does, lights while the
// player stands where the zone asks for coins, and shows the share paid.
TEST_F(ZoneTest, ThePadRingLightsWhileThePlayerPaysAndShowsTheSharePaid) {
    // The closed zone is made first, so that its ring can be seen hidden before any open zone has
    // announced itself.
    Tidewren::ZoneEntity& zone = MakeZone(Record(2, false));
    const Engine::SceneObject* receiver = zone.View()->CoinsReceiver();
    ASSERT_NE(receiver, nullptr);
    const Tidewren::HandOverSpotView* ring = Tidewren::FindHandOverSpot(*receiver);
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->Object().IsActiveInHierarchy()) << "hidden with the pad until the zone is payable";

    MakeZone(Record(1, true, {2}));  // announces itself, listing zone 2
    FakePlayer& player = StandIn(zone);
    // Long enough for the glow to finish rising; the check below wants exactly 1, not a value on
    // the way there.
    Loop.RunFrames(30);
    EXPECT_TRUE(ring->Object().IsActiveInHierarchy());
    EXPECT_TRUE(ring->IsPlayerOn());
    EXPECT_EQ(ring->Glow(), 1.0f);
    EXPECT_EQ(ring->Fill(), 0.0f);

    ASSERT_FALSE(player.Requests.empty());
    player.Requests.back().ResourceReceiver->ReceiveResource(Tidewren::ResourceType::Coin, 4);
    Loop.RunFrames(60);
    EXPECT_FLOAT_EQ(ring->Fill(), 0.4f) << "4 of the 10 coins";

    // Moves the player 30 units along z, out of the zone's trigger, so the glow has to fade while
    // the paid share stays at 4 / 10.
    player.Object().SetPosition(zone.View()->Object().Position() + glm::vec3(0.0f, 0.0f, 30.0f));
    Loop.RunFrames(30);
    EXPECT_FALSE(ring->IsPlayerOn());
    EXPECT_EQ(ring->Glow(), 0.0f);
    EXPECT_FLOAT_EQ(ring->Fill(), 0.4f) << "what is paid stays shown";
}

}  // namespace
