#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "level/player/PopupFootprint.h"

namespace Tidewren {

// The received-amount pop-ups showing: what each covers, where in the world
// it started and when. Each rises straight up by Rise, eased over
// RiseSeconds as its tween is, and shows until its Lifetime is over. Seen
// through a camera at some moment, they tell whether a new pop-up may start
// somewhere: neither then nor at any moment of its rise may it come within
// Gap of one still showing, nor later while both show. The camera follows
// the player meanwhile, and pop-ups at different depths move against one
// another on the picture as it goes: it is taken to go on as it went
// between the last two looks (if they were close enough in time to tell),
// standing still otherwise. After its rise a pop-up stands still in the
// world, and only the camera moves it on the picture.
// Steady showing allocates nothing: the lists only grow when more pop-ups
// show at once than ever before.
class PopupTracks {
public:
    struct Motion {
        double RiseSeconds;
        double Lifetime;
        float Rise;
        Engine::Ease Ease;
    };
    // Window units kept free between two pop-ups.
    static constexpr float Gap = 4.0f;
    // Moments of a rise that are looked at. Between two of them a pop-up
    // moves by a small part of its height (at most twice its rise over
    // Samples, the eased speed at the start), so none passes through
    // another unseen.
    static constexpr int Samples = 32;
    // Moments looked at after the rise, while the camera goes on; between
    // two of them the camera goes a fraction of a pop-up's depth.
    static constexpr int StillMoments = 16;
    // Looks at most this far apart tell how the camera goes.
    static constexpr double LastLookSeconds = 0.5;

    // A pop-up showing, where it started and where it stands.
    struct Shown {
        ScreenBox Start;
        ScreenBox Now;
    };

    explicit PopupTracks(Motion motion) : _motion(motion) {}

    // Forgets the pop-ups whose lifetime is over at `now`, and sees the
    // others through `view` on a picture of `screen`, for what is asked
    // until the next look.
    void Look(double now, const Engine::CameraView& view, glm::vec2 screen);
    // As last seen, in the order they started (those on the picture).
    const std::vector<Shown>& Showing() const { return _shown; }
    // Whether a pop-up covering `footprint` that starts at `start` at the
    // moment looked at stays clear of every one showing while they show.
    bool IsClear(const PopupFootprint& footprint, const glm::vec3& start) const;
    // Keeps in mind a pop-up started at the moment looked at; the next look
    // sees it.
    void Add(const PopupFootprint& footprint, const glm::vec3& start);

private:
    struct Track {
        PopupFootprint Footprint;
        glm::vec3 Start;
        double StartedAt;
        // Its boxes at the last look: where in _paths, and how many.
        std::size_t Path;
        std::size_t Moments;
    };
    static glm::vec3 CameraAt(const Engine::CameraView& view);
    glm::vec3 Where(const glm::vec3& start, double seconds) const;
    std::optional<ScreenBox> BoxAt(const PopupFootprint& footprint, const glm::vec3& position, double ahead) const;

    Motion _motion;
    std::vector<Track> _tracks;
    bool _looked = false;
    glm::vec3 _camera{0.0f};
    glm::vec3 _cameraVelocity{0.0f};
    double _now = 0.0;
    Engine::CameraView _view;
    glm::vec2 _screen{0.0f};
    std::vector<Shown> _shown;
    // The boxes of the tracks at the last look, at the moments looked at,
    // track after track; the tracks seen then come first in _tracks.
    std::vector<std::optional<ScreenBox>> _paths;
    std::size_t _seen = 0;
};

}  // namespace Tidewren
