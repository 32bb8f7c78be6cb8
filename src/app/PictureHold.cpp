/*
 * Counts the frames in a row that lack a game picture and refuses them until one returns or the
 * count is used up.
 */
#include "app/PictureHold.h"

#include "game/GameEntity.h"
#include "game/LevelEntity.h"

namespace Heapfield {

bool GameHasPicture(const Tidewren::GameEntity* game) {
    const Tidewren::LevelEntity* level = game != nullptr && game->IsBuilt() ? game->CurrentLevel() : nullptr;
    return level != nullptr && (level->IsBuilt() || level->ShowsLoadingScreen());
}

bool PictureHold::ShouldDraw(const Tidewren::GameEntity* game) {
    if (GameHasPicture(game)) {
        _held = 0;
        return true;
    }
    // The count stays at its limit here, so later frames also draw until a picture resets it.
    if (_held >= MaxHeldFrames) return true;
    ++_held;
    return false;
}

}  // namespace Heapfield
