/*
 * Checks how BaseDisposable takes down what it owns: registered items go in order, OnDispose
 * follows, and further calls add nothing. Probes and owners write to one shared trace, and
 * comparing the whole trace shows wrong order as well as repeats. The second half loads text
 * assets through an in-memory loader while the test steps the frame loop by hand. There the count
 * of live handles tells whether a load was released with its owner, after a failure, or when it
 * finished too late.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/MemoryAssetLoader.h"
#include "engine/assets/StandardDecoders.h"
#include "engine/async/Delay.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveTrigger.h"
#include "support/LoopFixture.h"

namespace {

using Tidewren::Tools::BaseDisposable;

// An item that writes its disposals to a trace and can be told to throw.
class Probe final : public Engine::IDisposable {
public:
    Probe(std::vector<std::string>& trace, std::string name, bool throws = false)
        : _trace(trace), _name(std::move(name)), _throws(throws) {}
    // The name is written before the throw, and the disposed flag is set only on success. A probe
    // told to throw therefore appears twice: the first call writes, clears _throws and throws, the
    // second writes and completes. Calls after that return silently.
    void Dispose() override {
        if (_disposed) return;
        _trace.push_back(_name);
        if (_throws) {
            _throws = false;
            throw std::runtime_error(_name + " failed");
        }
        _disposed = true;
    }
    std::function<void()> DuringDispose;

private:
    // Held by reference, so the trace must outlive the probe; the tests use the fixture's.
    std::vector<std::string>& _trace;
    std::string _name;
    bool _throws;
    bool _disposed = false;
};

class Owner : public BaseDisposable {
public:
    explicit Owner(std::vector<std::string>& trace) : _trace(trace) {}
    int OnDisposeCalls = 0;

protected:
    void OnDispose() override {
        // The base runs first, so the count and the trace entry are made only if it returns
        // normally.
        BaseDisposable::OnDispose();
        ++OnDisposeCalls;
        _trace.push_back("OnDispose");
    }

private:
    std::vector<std::string>& _trace;
};

class BaseDisposableTest : public Testing::LoopFixture {};

TEST_F(BaseDisposableTest, DisposesInRegistrationOrderThenRunsOnDisposeOnce) {
    Owner owner(Trace);
    // This form builds the item in place and returns a plain pointer, while the owner keeps the
    // item. The third registration hands over a finished unique_ptr instead; both kinds share one
    // order.
    Probe* first = owner.AddForDisposal<Probe>(Trace, "first");
    owner.AddForDisposal<Probe>(Trace, "second");
    owner.AddForDisposal(std::make_unique<Probe>(Trace, "third"));
    EXPECT_NE(first, nullptr);
    owner.Dispose();
    // A second walk or a second OnDispose would show as extra entries in the trace.
    owner.Dispose();
    EXPECT_EQ(Trace, (std::vector<std::string>{"first", "second", "third", "OnDispose"}));
    EXPECT_TRUE(owner.IsDisposed());
}

TEST_F(BaseDisposableTest, ItemsRegisteredDuringTheWalkOrAfterItAreDisposed) {
    Owner owner(Trace);
    struct Registrar final : Engine::IDisposable {
        Owner* Target;
        std::vector<std::string>* Log;
        explicit Registrar(Owner* target, std::vector<std::string>* log) : Target(target), Log(log) {}
        void Dispose() override {
            Log->push_back("registrar");
            // Added while the owner is walking its list, so the walk has to notice items that
            // arrive behind the current one and dispose them before OnDispose.
            Target->AddForDisposal<Probe>(*Log, "registered during walk");
            Target->Dispose();  // re-entrant: returns at once
        }
    };
    owner.AddForDisposal<Registrar>(&owner, &Trace);
    owner.Dispose();
    // No Dispose call follows, so the trace entry proves that a disposed owner disposes a late
    // item as soon as it is registered.
    owner.AddForDisposal<Probe>(Trace, "registered after");
    EXPECT_EQ(Trace, (std::vector<std::string>{"registrar", "registered during walk", "OnDispose", "registered after"}));
    EXPECT_EQ(owner.OnDisposeCalls, 1);
}

TEST_F(BaseDisposableTest, AThrowingItemStopsTheWalkAndALaterDisposeFinishesIt) {
    Owner owner(Trace);
    owner.AddForDisposal<Probe>(Trace, "first");
    owner.AddForDisposal<Probe>(Trace, "faulty", true);
    owner.AddForDisposal<Probe>(Trace, "third");
    // The exception reaches the caller with "third" untouched and OnDispose not run, which is why
    // the owner does not yet count as disposed.
    EXPECT_THROW(owner.Dispose(), std::runtime_error);
    EXPECT_FALSE(owner.IsDisposed());
    EXPECT_EQ(Trace, (std::vector<std::string>{"first", "faulty"}));
    // The faulty probe is disposed again and now succeeds, then the walk goes on to the end.
    // "first" would stay silent even if it were visited again, because of its own flag.
    owner.Dispose();
    EXPECT_TRUE(owner.IsDisposed());
    EXPECT_EQ(Trace, (std::vector<std::string>{"first", "faulty", "faulty", "third", "OnDispose"}));
}

TEST_F(BaseDisposableTest, SubscriptionsEndWithTheirOwner) {
    Tidewren::Tools::ReactiveTrigger trigger;
    int calls = 0;
    {
        Owner owner(Trace);
        owner.AddForDisposal(trigger.Subscribe([&] { ++calls; }));
        trigger.Invoke();
        owner.Dispose();
        // The owner is disposed but still exists here; the last Invoke comes after its destructor.
        // Neither may reach the listener, so of three calls one counts.
        trigger.Invoke();
    }
    trigger.Invoke();
    EXPECT_EQ(calls, 1);
}

// A released child is disposed at once but freed only at the end of the
// frame, so a trigger dispatch that still holds its listener reaches it safely.
TEST_F(BaseDisposableTest, ReleasedChildIsDisposedNowAndFreedAtTheEndOfTheFrame) {
    Tidewren::Tools::ReactiveTrigger levelCompleted;
    Owner game(Trace);
    struct Level : BaseDisposable {
        std::vector<std::string>* Log;
        explicit Level(std::vector<std::string>* log) : Log(log) {}
        // Marks the moment the memory goes, apart from the disposal that comes earlier.
        ~Level() override { Log->push_back("level freed"); }
    };
    auto* level = game.AddForDisposal<Level>(&Trace);
    // Subscribed before the level's own listener, so it hears the trigger first and releases the
    // level while that listener is still to be called.
    Engine::Subscription replaceLevel = levelCompleted.Subscribe([&] {
        Trace.push_back("replace level");
        EXPECT_TRUE(game.ReleaseChild(level, Scheduler));
        EXPECT_FALSE(game.ReleaseChild(level, Scheduler)) << "no longer registered";
    });
    // The subscription belongs to the level and ends with its disposal, yet the dispatch under way
    // still calls this listener. It reads the level, so the object must not have been freed by
    // then.
    level->AddForDisposal(levelCompleted.Subscribe([&] {
        Trace.push_back(level->IsDisposed() ? "old level hears it, disposed" : "old level hears it, alive");
    }));
    Engine::Subscription inFrame = Scheduler.EveryFrame([&] {
        if (Frame() == 1) levelCompleted.Invoke();
    });
    Engine::Subscription endOfFrame = Scheduler.EndOfFrame([&] { Trace.push_back("end of frame"); });
    Loop.RunFrames(1);
    EXPECT_EQ(Trace, (std::vector<std::string>{"replace level", "old level hears it, disposed", "end of frame",
                                               "level freed"}));
    // The level has left the game's list, so this call must not touch the freed object.
    game.Dispose();
}

class AssetOwner : public BaseDisposable {
public:
    // Gives the tests a public way to start a tracked load on an owner.
    Engine::Task<std::shared_ptr<const Engine::TextAsset>> Load(Engine::IAssetLoader& loader, std::string ref) {
        return LoadAssetAndTrackAsync<Engine::TextAsset>(loader, std::move(ref));
    }
};

class LoadAssetAndTrackTest : public Testing::LoopFixture {
protected:
    LoadAssetAndTrackTest() : Assets(Scheduler, Log, Decoders()) {
        Assets.AddFile("texts/hello.txt", "hello");
        Assets.Fail("texts/broken.txt", "disk error");
    }
    // Static, since it runs in the initialiser list before Assets exists and needs nothing from
    // the fixture.
    static Engine::AssetDecoders Decoders() {
        Engine::AssetDecoders decoders;
        Engine::RegisterStandardDecoders(decoders);
        return decoders;
    }
    Engine::MemoryAssetLoader Assets;
};

TEST_F(LoadAssetAndTrackTest, AssetStaysLoadedUntilTheOwnerIsDisposed) {
    AssetOwner owner;
    auto task = owner.Load(Assets, "texts/hello.txt");
    EXPECT_FALSE(task.IsDone()) << "a load never completes inside the call";
    Loop.RunFrames(1);
    ASSERT_TRUE(task.IsDone());
    auto asset = task.Result();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->Text, "hello");
    EXPECT_EQ(Assets.LiveHandles(), 1u);
    owner.Dispose();
    EXPECT_EQ(Assets.LiveHandles(), 0u);
    owner.Dispose();
    EXPECT_EQ(Assets.LiveHandles(), 0u) << "released exactly once";
}

// A load that fails gives the caller null and no exception; the reason is found only in the log,
// as a warning.
TEST_F(LoadAssetAndTrackTest, FailedLoadYieldsNullAndReleases) {
    AssetOwner owner;
    auto task = owner.Load(Assets, "texts/broken.txt");
    Loop.RunFrames(1);
    EXPECT_EQ(task.Result(), nullptr);
    EXPECT_EQ(Assets.LiveHandles(), 0u);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "disk error"), 1);
}

TEST_F(LoadAssetAndTrackTest, LoadFinishingAfterDisposeYieldsNullAndReleases) {
    // The owner goes at 0.1 s, well before the load ends at 0.5 s. The handle lives on until then
    // and is released on arrival, and the caller gets null in place of the text.
    Assets.SetDelay(0.5);
    AssetOwner owner;
    auto task = owner.Load(Assets, "texts/hello.txt");
    Loop.Advance(0.1);
    owner.Dispose();
    EXPECT_EQ(Assets.LiveHandles(), 1u) << "still pending";
    Loop.Advance(1.0);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), nullptr);
    EXPECT_EQ(Assets.LiveHandles(), 0u);
}

TEST_F(LoadAssetAndTrackTest, LoaderErrorPassesToTheCaller) {
    Assets.ThrowOnLoad("texts/hello.txt");
    AssetOwner owner;
    auto task = owner.Load(Assets, "texts/hello.txt");
    // Done without running a frame: the loader threw inside the call itself. Such errors come out
    // of Result(), unlike the failed load above, which gives null.
    ASSERT_TRUE(task.IsDone());
    EXPECT_THROW(task.Result(), std::runtime_error);
    auto refused = owner.Load(Assets, "../outside.txt");
    EXPECT_THROW(refused.Result(), Engine::AssetReferenceError);
}

TEST_F(LoadAssetAndTrackTest, OwnerDisposedWhileAMemberCoroutineWaitsStopsIt) {
    struct Entity : BaseDisposable {
        std::vector<std::string>* Log;
        Engine::Scheduler* Loop;
        Engine::Task<void> InitializeAsync(Engine::IAssetLoader& loader) {
            auto asset = co_await LoadAssetAndTrackAsync<Engine::TextAsset>(loader, "texts/hello.txt");
            Log->push_back(asset ? "built view" : "no view");
            co_await Engine::Delay(*Loop, 1.0);
            Log->push_back("after delay");
        }
    };
    Entity entity;
    entity.Log = &Trace;
    entity.Loop = &Scheduler;
    // The Log passed here is the fixture's logger, not the entity's trace pointer of the same
    // name. Both entity pointers are set first because the coroutine uses them.
    entity.RunAsync(entity.InitializeAsync(Assets), Log);
    Loop.RunFrames(2);
    EXPECT_EQ(Trace, (std::vector<std::string>{"built view"}));
    entity.Dispose();
    // Goes past the one second delay, so "after delay" would be in the trace if the coroutine had
    // been resumed after its owner's disposal.
    Loop.Advance(2.0);
    EXPECT_EQ(Trace, (std::vector<std::string>{"built view"}));
    EXPECT_EQ(Assets.LiveHandles(), 0u);
}

}  // namespace
