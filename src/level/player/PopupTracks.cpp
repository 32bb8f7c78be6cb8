/*
 * Predicts the picture boxes of the pop-ups showing and tests a candidate start against them. Look
 * has to come first: it drops ended tracks, estimates how the camera moves, and stores the view,
 * the time and a sampled run of boxes for the tracks that remain. IsClear and Add then work from
 * that stored moment, not from a time of their own. A track added after a look has no boxes yet,
 * so IsClear passes it over until the next Look.
 */
#include "level/player/PopupTracks.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace Tidewren {

// The clamp holds a pop-up at its start before time 0 and at the top once risen. With a Rise of 2,
// an eased value of 0.75 lifts it 1.5 units. A RiseSeconds of 0 counts as already risen, which
// avoids the division.
glm::vec3 PopupTracks::Where(const glm::vec3& start, double seconds) const {
    const double progress = _motion.RiseSeconds > 0.0 ? seconds / _motion.RiseSeconds : 1.0;
    const float eased = Engine::Evaluate(_motion.Ease, static_cast<float>(std::clamp(progress, 0.0, 1.0)));
    return start + glm::vec3(0.0f, _motion.Rise * eased, 0.0f);
}

// The view matrix takes world to camera space, so the last column of its inverse is the camera's
// place in the world.
glm::vec3 PopupTracks::CameraAt(const Engine::CameraView& view) {
    return glm::vec3(glm::inverse(view.View)[3]);
}

void PopupTracks::Look(double now, const Engine::CameraView& view, glm::vec2 screen) {
    std::erase_if(_tracks, [&](const Track& track) { return now >= track.StartedAt + _motion.Lifetime; });
    const glm::vec3 camera = CameraAt(view);
    const double since = now - _now;
    // This must be worked out before _camera and _now are overwritten below. A camera that went
    // 0.3 units in 0.1 s gets 3 units per second; a second look at the same time gives zero
    // instead of dividing by zero.
    _cameraVelocity = _looked && since > 0.0 && since <= LastLookSeconds
                          ? (camera - _camera) / static_cast<float>(since)
                          : glm::vec3(0.0f);
    _looked = true;
    _camera = camera;
    _now = now;
    _view = view;
    _screen = screen;
    _shown.clear();
    _paths.clear();
    for (Track& track : _tracks) {
        // Risen, it stands still in the world: with the camera standing
        // still too, its box then stands for every moment after.
        track.Path = _paths.size();
        for (int sample = 0; sample <= Samples; ++sample) {
            const double ahead = _motion.RiseSeconds * sample / Samples;
            const double risen = now + ahead - track.StartedAt;
            _paths.push_back(BoxAt(track.Footprint, Where(track.Start, risen), ahead));
            if (risen >= _motion.RiseSeconds && _cameraVelocity == glm::vec3(0.0f)) break;
        }
        // At least one box is pushed before the loop can break, so Moments is 1 or more, which the
        // `Moments - 1` in IsClear relies on. The first box, at `ahead` 0, is where the pop-up
        // stands now.
        track.Moments = _paths.size() - track.Path;
        const std::optional<ScreenBox> start = track.Footprint.At(track.Start, view, screen);
        const std::optional<ScreenBox>& standing = _paths[track.Path];
        if (start && standing) _shown.push_back({*start, *standing});
    }
    _seen = _tracks.size();
}

// The camera goes on as it goes now: a point seen `ahead` seconds on is
// seen as the point as far the other way is now.
std::optional<ScreenBox> PopupTracks::BoxAt(const PopupFootprint& footprint, const glm::vec3& position,
                                            double ahead) const {
    return footprint.At(position - _cameraVelocity * static_cast<float>(ahead), _view, _screen);
}

bool PopupTracks::IsClear(const PopupFootprint& footprint, const glm::vec3& start) const {
    const glm::vec2 gap(Gap);
    for (int sample = 0; sample <= Samples; ++sample) {
        const double ahead = _motion.RiseSeconds * sample / Samples;
        const double time = _now + ahead;
        const std::optional<ScreenBox> box = BoxAt(footprint, Where(start, ahead), ahead);
        // A candidate needs a box at every sampled moment, while a showing pop-up without one is
        // merely skipped.
        if (!box) return false;
        for (std::size_t i = 0; i < _seen; ++i) {
            const Track& track = _tracks[i];
            if (time >= track.StartedAt + _motion.Lifetime) continue;
            // A run cut short repeats its last box: with Moments 5, sample 20 reads box 4.
            const std::optional<ScreenBox>& other =
                _paths[track.Path + std::min(static_cast<std::size_t>(sample), track.Moments - 1)];
            if (other && box->Overlaps(*other, gap)) return false;
        }
    }
    // Both risen, neither moves in the world; the camera may go on while
    // they show.
    if (_cameraVelocity == glm::vec3(0.0f)) return true;
    const glm::vec3 risen = Where(start, _motion.RiseSeconds);
    for (int moment = 1; moment <= StillMoments; ++moment) {
        // Moment 0 is left out because the last rise sample covered it. With a rise of 0.25 s and
        // a lifetime of 1.1 s the steps are about 0.053 s, ending at 1.1 s.
        const double ahead =
            _motion.RiseSeconds + (_motion.Lifetime - _motion.RiseSeconds) * moment / StillMoments;
        const std::optional<ScreenBox> box = BoxAt(footprint, risen, ahead);
        if (!box) return false;
        for (std::size_t i = 0; i < _seen; ++i) {
            const Track& track = _tracks[i];
            if (_now + ahead >= track.StartedAt + _motion.Lifetime) continue;
            const std::optional<ScreenBox> other =
                BoxAt(track.Footprint, Where(track.Start, _motion.RiseSeconds), ahead);
            if (other && box->Overlaps(*other, gap)) return false;
        }
    }
    return true;
}

// The start time is that of the last Look, so Look has to be called for the moment the pop-up
// starts.
void PopupTracks::Add(const PopupFootprint& footprint, const glm::vec3& start) {
    _tracks.push_back({.Footprint = footprint, .Start = start, .StartedAt = _now, .Path = 0, .Moments = 0});
}

}  // namespace Tidewren
