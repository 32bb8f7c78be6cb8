#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Camera.h"
#include "level/player/PopupFootprint.h"
#include "level/player/PopupTracks.h"

namespace Engine {
class SceneObject;
class WorldLabel;
}  // namespace Engine

namespace Tidewren {

// Where received-amount pop-ups start so that none covers another while
// they show, judged on the picture (PopupFootprint's boxes, PopupTracks'
// rises). A pop-up starts at its own spot over the player when that is
// clear; else at the cheapest clear spot of a fan of five columns (the
// middle one over the player, then one and two to its left and its right,
// the widest pop-up's width and a gap apart), going up a column to just
// over a pop-up in its way, or down to just under where one started. A
// spot costs how far it is up or down the picture, a column aside SideRows
// rows more for each step, so that a burst stacks up over the player before
// it spreads. In the middle column nothing starts below the player's spot
// (it would rise over the player's face); beside it a pop-up may start
// lower, down to the side drop, and its text stays within the picture's
// sides. Spots free up as pop-ups end: after a pause the next
// one starts over the player again. Steady placing allocates nothing.
class PopupPlacer {
public:
    // What a step aside costs, in rows (a pop-up's height and a gap).
    static constexpr float SideRows = 1.5f;

    // Pop-ups in the side columns may start as far as `sideDrop` world
    // units below the player's spot.
    PopupPlacer(PopupTracks::Motion motion, float sideDrop)
        : _tracks(motion), _rise(motion.Rise), _sideDrop(sideDrop) {}

    // Where `popup` (active, at full size, at `base`, its text set) starts,
    // at game time `now`, seen through `view` on a picture of `screen`; it
    // is kept in mind until its lifetime is over. `label` (null: none) is
    // its amount label. With `base` off the picture: `base`, and nothing is
    // kept.
    glm::vec3 Place(const Engine::SceneObject& popup, const Engine::WorldLabel* label, const glm::vec3& base,
                    const Engine::CameraView& view, glm::vec2 screen, double now);

private:
    // A lift looked at: window units up the picture, and the edge it is
    // meant to bring the pop-up's box to.
    struct Lift {
        enum class Kind { Here, Floor, Over, Under };
        float Pixels;
        float Edge;
        Kind Way;
    };
    struct Choice {
        float Cost;
        glm::vec3 Spot;
    };

    // The spot up from `foot` that brings its box's edge where `lift`
    // means; none when it leaves the picture.
    std::optional<glm::vec3> Lifted(const PopupFootprint& footprint, const glm::vec3& foot, const Lift& lift,
                                    float upward, const Engine::CameraView& view, glm::vec2 screen) const;

    bool TextOnThePicture(const PopupFootprint& footprint, const glm::vec3& spot, const Engine::CameraView& view,
                          glm::vec2 screen) const;

    PopupTracks _tracks;
    float _rise;
    float _sideDrop;
    // Room reused by every placing.
    std::vector<Lift> _lifts;
};

}  // namespace Tidewren
