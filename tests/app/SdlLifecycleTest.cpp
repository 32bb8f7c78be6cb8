/*
 * Pushes events into SDL's queue, has a hidden window read them, and checks what comes of them.
 * The first test looks at a bare loop: its background and pause state and what its listeners
 * heard. The second follows a real session through background, return and termination and watches
 * for the save file. Both empty the queue before they begin, because all tests share one window
 * and its leftover events would count as their own.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/GameSession.h"
#include "engine/core/CaptureLog.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Window.h"
#include "support/TestFolder.h"

// A phone's app lifecycle reaches the game only as SDL's events: the
// window's event handling turns SDL_APP_* (and a desktop's minimising and
// focus) into the loop's background, pause and quit, and those into the
// game's saves. Events are pushed into SDL's own queue here and read by the
// window as a running app reads them.
namespace {

namespace fs = std::filesystem;

SDL_Event AppEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// SDL keeps the kind of window event in a single byte, hence the cast; all other fields stay zero.
SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

class SdlLifecycleTest : public ::testing::Test {
protected:
    // Runs once for the suite. The window is created with SuiteLog, a static that exists before
    // any test runs.
    static void SetUpTestSuite() {
        Engine::WindowSettings settings;
        settings.Width = 90;
        settings.Height = 160;
        settings.Hidden = true;
        settings.VSync = false;
        // release() hands ownership to the raw pointer, so TearDownTestSuite has to delete it.
        Window = Engine::Window::Create(settings, *SuiteLog).release();
    }
    static void TearDownTestSuite() {
        // Deleting the window here, and not at program exit, ends it while SuiteLog still exists.
        delete Window;
        Window = nullptr;
    }

    // Delivers `event` the way a frame's first phase reads SDL's queue.
    static void Deliver(const SDL_Event& event, Engine::MainLoop& loop, Engine::InputQueue* input = nullptr) {
        // SDL_PushEvent wants a pointer to a non-const event, so a copy is passed. It returns 1
        // when the event was queued, 0 when a filter dropped it and a negative number on error.
        SDL_Event copy = event;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
        Window->PollEvents(loop, input);
    }

    static inline std::unique_ptr<Engine::CaptureLog> SuiteLog = std::make_unique<Engine::CaptureLog>();
    static inline Engine::Window* Window = nullptr;
};

TEST_F(SdlLifecycleTest, SdlsEventsMoveTheLoopToTheBackgroundPauseAndQuit) {
    // The expected state after all of a case's events, along with every pause call made on the
    // way, so a doubled or missing call shows even when the final state is right.
    struct Case {
        const char* What;
        std::vector<SDL_Event> Events;
        bool InBackground;
        bool Paused;
        std::vector<bool> PauseCalls;  // what the loop's pause listeners heard, in order
        bool Quit;
    };
    const Case cases[] = {
        {"to the background", {AppEvent(SDL_APP_WILLENTERBACKGROUND)}, true, true, {true}, false},
        {"back to the foreground",
         {AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)},
         false, false, {true, false}, false},
        {"minimised", {WindowEvent(SDL_WINDOWEVENT_MINIMIZED)}, true, true, {true}, false},
        {"minimised and restored",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         false, false, {true, false}, false},
        {"focus lost", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, false, true, {true}, false},
        {"focus lost in the background: one pause",
         {AppEvent(SDL_APP_WILLENTERBACKGROUND), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          AppEvent(SDL_APP_DIDENTERFOREGROUND), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         false, false, {true, false}, false},
        {"the system ends the app", {AppEvent(SDL_APP_TERMINATING)}, false, false, {}, true},
        {"the window is closed", {AppEvent(SDL_QUIT)}, false, false, {}, true},
    };
    for (const Case& c : cases) {
        Engine::CaptureLog log;
        Engine::MainLoop loop(log);
        // Must come before the listeners are added, or events from the window's creation could
        // show up in pauseCalls.
        Window->PollEvents(loop, nullptr);  // whatever the window itself had to say
        ASSERT_FALSE(loop.IsPaused()) << c.What;
        std::vector<bool> pauseCalls;
        bool quit = false;
        // Both subscriptions are declared after the variables their callbacks write to, so they
        // are destroyed before them.
        const Engine::Subscription onPause =
            loop.GetScheduler().OnPause([&](bool paused) { pauseCalls.push_back(paused); });
        const Engine::Subscription onQuit = loop.GetScheduler().OnQuit([&] { quit = true; });
        // Each event gets a poll of its own, as if it arrived in a separate frame.
        for (const SDL_Event& event : c.Events) Deliver(event, loop);
        // Background and pause are checked apart because they can differ: losing the focus pauses
        // the loop without sending it to the background.
        EXPECT_EQ(loop.IsInBackground(), c.InBackground) << c.What;
        EXPECT_EQ(loop.IsPaused(), c.Paused) << c.What;
        EXPECT_EQ(pauseCalls, c.PauseCalls) << c.What;
        EXPECT_EQ(quit, c.Quit) << c.What;
    }
}

TEST_F(SdlLifecycleTest, TheGameSavesWhenSentToTheBackgroundAndWhenTheSystemEndsIt) {
    Heapfield::LaunchOptions options;
    options.Headless = true;
    options.DataDir = Testing::FreshTestFolder("sdl-lifecycle");
    options.ContentDir = fs::path(HEAPFIELD_SOURCE_DIR) / "content";
    Engine::CaptureLog log;
    Heapfield::GameSession session(options, Engine::AppInfo{"0.3.2"}, log);
    session.StartGame(options.ContentDir, "0.3.2");
    // Gives the game time to be built; the asserts below make sure there is something to save.
    session.Loop().RunFrames(30);
    ASSERT_NE(session.Game(), nullptr);
    ASSERT_TRUE(session.Game()->IsBuilt());
    Window->PollEvents(session.Loop(), &session.Input());
    const fs::path save = *options.DataDir / "GameSaveData.sv";
    // Removes any save made so far, so that a file found later can only come from the event just
    // delivered.
    fs::remove(save);

    Deliver(AppEvent(SDL_APP_WILLENTERBACKGROUND), session.Loop(), &session.Input());
    EXPECT_TRUE(fs::exists(save)) << "saved on the way to the background";
    EXPECT_TRUE(session.Loop().IsPaused());
    // The loop is asked for three frames while in the background, and its frame count must not
    // move.
    const auto frames = session.Loop().Time().FrameCount;
    session.Loop().RunFrames(3);
    EXPECT_EQ(session.Loop().Time().FrameCount, frames) << "nothing ticks in the background";
    // Removed again so that the return to the foreground can be shown not to write one.
    fs::remove(save);

    Deliver(AppEvent(SDL_APP_DIDENTERFOREGROUND), session.Loop(), &session.Input());
    EXPECT_FALSE(session.Loop().IsPaused());
    EXPECT_FALSE(fs::exists(save)) << "coming back does not save";
    session.Loop().RunFrames(3);
    // Exactly three more: the frames asked for in the background are not made up for.
    EXPECT_EQ(session.Loop().Time().FrameCount, frames + 3) << "play goes on";

    // The save is expected within the delivery itself, as no further frame is run before the
    // check.
    Deliver(AppEvent(SDL_APP_TERMINATING), session.Loop(), &session.Input());
    EXPECT_TRUE(fs::exists(save)) << "saved as the system ends the app";
}

}  // namespace
