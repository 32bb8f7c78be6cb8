/*
 * Steps through a timeline by game time and feeds it to the routes as stick overrides and button
 * clicks. _next marks the first line not yet played, and PlayFrame moves it forward up to the
 * clock. DropPointerEvents works on the queue alone and needs no replayer.
 */
#include "engine/input/InputReplayer.h"

#include <string>
#include <vector>

#include "engine/input/InputQueue.h"
#include "engine/input/InputRoutes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRoot.h"

namespace Engine {

InputReplayer::InputReplayer(InputTimeline timeline, InputRoutes& routes, UiRoot& root,
                             const FrameTime& clock)
    : _timeline(std::move(timeline)), _routes(routes), _root(root), _clock(clock) {
    _routes.SetStickOverride(glm::vec2(0.0f));
}

InputReplayer::~InputReplayer() { _routes.SetStickOverride(std::nullopt); }

void InputReplayer::DropPointerEvents(InputQueue& queue) {
    std::vector<InputEvent> kept;
    for (const InputEvent& event : queue.Events()) {
        const bool key = event.Type == InputEvent::Kind::KeyDown || event.Type == InputEvent::Kind::KeyUp;
        if (key) kept.push_back(event);
    }
    if (kept.size() == queue.Events().size()) return;
    queue.Clear();
    for (InputEvent& event : kept) queue.Push(std::move(event));
}

void InputReplayer::PlayFrame() {
    const auto& entries = _timeline.Entries();
    // Catches up after a long frame: with lines at ticks 10, 20 and 30 and the clock at 20, a
    // fresh replayer plays the first two and _next becomes 2.
    while (_next < entries.size() && entries[_next].Time <= _clock.Time) {
        // Advanced before the line is applied, so a click that finds no button is not tried again.
        const TimelineEntry& entry = entries[_next++];
        if (entry.Type == TimelineEntry::Kind::Stick) {
            _routes.SetStickOverride(entry.Stick);
            continue;
        }
        // What earlier lines (or this frame's phase so far) did to the tree
        // counts, as it did for the tap that was recorded.
        _root.Layout();
        if (!_routes.ClickButton(_root, entry.Button)) {
            _root.Object().GetScene().Log().Warning("replay: no shown button \"" + entry.Button +
                                                    "\" to click at " + std::to_string(TicksToSeconds(entry.Time)) +
                                                    " s");
        }
    }
}

}  // namespace Engine
