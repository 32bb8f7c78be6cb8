#pragma once

namespace Tidewren {
class GameEntity;
}

namespace Heapfield {

// Whether a window's frame has a picture of the game to show. Before the
// first level's build and between the end of one level and the loading
// screen of the next, the scene holds nothing of the game, and drawing it
// would flash the bare ground between two screens; such a frame is not
// drawn, and the window keeps showing its last picture. The hold lasts at
// most MaxHeldFrames in a row, so that a game that never shows anything
// still has its window drawn.
class PictureHold {
public:
    static constexpr int MaxHeldFrames = 30;

    // Called once per frame, before drawing it.
    bool ShouldDraw(const Tidewren::GameEntity* game);

private:
    int _held = 0;
};

// A built level, or one whose loading screen is up.
bool GameHasPicture(const Tidewren::GameEntity* game);

}  // namespace Heapfield
