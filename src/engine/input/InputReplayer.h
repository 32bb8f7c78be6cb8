#pragma once

#include <cstddef>

#include "engine/input/InputTimeline.h"
#include "engine/time/FrameTime.h"

namespace Engine {

class InputQueue;
class InputRoutes;
class UiRoot;

// Plays a recorded timeline back through `routes`: from construction on the
// stick override is set (zero until the first stick line), so no finger or
// key steers; each frame, every line whose time has come (t <= the frame's
// game time, read from `clock`, both in whole ticks) is applied in order:
// a stick line sets the override, a click line clicks the first shown
// button of that name below `root` (InputRoutes::ClickButton, laid out just
// before), and a click that finds none is a warning in the scene's log.
// On the simulated clock at the recorded frame rate every line lands on the
// frame it was recorded in. Destroying the replayer gives the stick back.
//
// The routes, the root and the clock must outlive the replayer.
class InputReplayer {
public:
    InputReplayer(InputTimeline timeline, InputRoutes& routes, UiRoot& root, const FrameTime& clock);
    InputReplayer(const InputReplayer&) = delete;
    InputReplayer& operator=(const InputReplayer&) = delete;
    ~InputReplayer();

    // Phase 1, before the UI handles the queue: the player's pointers go
    // nowhere during a replay. Keys stay (F3, the window's own keys; the
    // joysticks ignore them while overridden).
    static void DropPointerEvents(InputQueue& queue);
    // Phase 1, once a frame: applies the lines that are due.
    void PlayFrame();

    std::size_t PlayedCount() const { return _next; }
    bool IsFinished() const { return _next == _timeline.Entries().size(); }

private:
    InputTimeline _timeline;
    InputRoutes& _routes;
    UiRoot& _root;
    const FrameTime& _clock;
    std::size_t _next = 0;
};

}  // namespace Engine
