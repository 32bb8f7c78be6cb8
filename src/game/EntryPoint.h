#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "game/GameEntity.h"

namespace Tidewren {

// The scene component that starts the game: it creates the one GameEntity
// when it is added and disposes it when its object is destroyed.
class EntryPoint final : public Engine::Component {
public:
    explicit EntryPoint(GameEntity::Ctx ctx) : _ctx(std::move(ctx)) {}

    GameEntity* Game() const { return _gameEntity.get(); }

    // Replaces the running game with one made from `ctx`: the old one is
    // disposed at once and freed at the end of the frame, as a replaced
    // level is, so that what it still calls in this frame finds it disposed.
    void Restart(GameEntity::Ctx ctx) {
        _ctx = std::move(ctx);
        if (_gameEntity) {
            _gameEntity->Dispose();
            _ctx.Services->Scheduler->DeleteAtEndOfFrame(std::move(_gameEntity));
        }
        CreateGameEntity();
    }

protected:
    void OnAdded() override { CreateGameEntity(); }
    void OnDestroy() override {
        if (_gameEntity) _gameEntity->Dispose();
    }

private:
    void CreateGameEntity() { _gameEntity = std::make_unique<GameEntity>(_ctx); }

    GameEntity::Ctx _ctx;
    std::unique_ptr<GameEntity> _gameEntity;
};

}  // namespace Tidewren
