#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/GameSession.h"
#include "engine/core/CaptureLog.h"
#include "game/GameEntity.h"
#include "support/TestFolder.h"

namespace Testing {

// A headless session of the shipped game, as `heapfield --headless` makes
// it, in a data folder of the test's; Start again after Stop is the next
// start of the game. Each frame's input phase is a window's: the queue is
// cleared, the frame's poll (the test's stand-in for the window's events:
// lifecycle calls on the loop, input pushed to the queue, in their order)
// runs, then the UI takes the queue.
class ShippedGameFixture : public ::testing::Test {
protected:
    static constexpr float Width = 540.0f;
    static constexpr float Height = 960.0f;

    explicit ShippedGameFixture(const std::string& folder) : Folder(FreshTestFolder(folder)) {}
    ~ShippedGameFixture() override { Stop(); }

    void Start() {
        Stop();
        Options.Headless = true;
        Options.DataDir = Folder;
        Options.ContentDir = std::filesystem::path(HEAPFIELD_SOURCE_DIR) / "content";
        Session = std::make_unique<Heapfield::GameSession>(Options, Engine::AppInfo{"0.3.2"}, Log);
        Session->StartGame(Options.ContentDir, "0.3.2");
        Session->Loop().Hooks().PollInput = [this] {
            Session->Input().Clear();
            if (Poll) std::exchange(Poll, nullptr)(*Session);
            Session->ProcessInput(glm::vec2(Width, Height));
        };
    }
    // A quit, as the game quits.
    void Stop() {
        if (!Session) return;
        Session->Loop().Quit();
        Session.reset();
    }
    // One frame whose poll is `poll`.
    void Frame(std::function<void(Heapfield::GameSession&)> poll) {
        Poll = std::move(poll);
        Session->Loop().RunFrames(1);
    }
    void RunUntilBuilt() {
        for (int frame = 0; frame < 120 && !(Level() && Level()->IsBuilt()); ++frame) Session->Loop().RunFrames(1);
        ASSERT_TRUE(Level() && Level()->IsBuilt());
    }

    Tidewren::GameEntity& Game() const { return *Session->Game(); }
    Tidewren::LevelEntity* Level() const { return Session->Game() ? Game().CurrentLevel() : nullptr; }

    std::filesystem::path Folder;
    Heapfield::LaunchOptions Options;
    Engine::CaptureLog Log;
    std::unique_ptr<Heapfield::GameSession> Session;
    std::function<void(Heapfield::GameSession&)> Poll;
};

}  // namespace Testing
