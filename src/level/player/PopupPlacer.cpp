#include "level/player/PopupPlacer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tidewren {

namespace {

// The fan's columns, in steps to the right of the player's, in the order
// they are tried.
constexpr std::array<int, 5> Columns{0, -1, 1, -2, 2};
// Window units a pop-up keeps, beyond the gap, from one it goes over or
// under, and how near its edge must come to where it is meant to be.
constexpr float Slack = 0.5f;
constexpr float Near = 0.1f;
// World units a spot may fall short of the lowest it may start at, for the
// rounding of the way back from the picture.
constexpr float Low = 1e-3f;
constexpr int SettleSteps = 4;
// Fewer window units than this per world unit: the picture does not tell
// that way apart (a camera looking along it).
constexpr float Flat = 1e-3f;
constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 Across{1.0f, 0.0f, 0.0f};

bool ApartAcross(const ScreenBox& a, const ScreenBox& b) {
    return a.Min.x >= b.Max.x + PopupTracks::Gap || b.Min.x >= a.Max.x + PopupTracks::Gap;
}

// Window units up the picture per world unit up from `at`.
float UpwardAt(const glm::vec3& at, const Engine::CameraView& view, glm::vec2 screen) {
    return view.WorldToScreen(at, screen).y - view.WorldToScreen(at + Up, screen).y;
}

}  // namespace

// Where it starts and where it ends its rise (which leans outwards on
// the picture's sides).
bool PopupPlacer::TextOnThePicture(const PopupFootprint& footprint, const glm::vec3& spot,
                                   const Engine::CameraView& view, glm::vec2 screen) const {
    for (const glm::vec3& at : {spot, spot + Up * _rise}) {
        const std::optional<ScreenBox> text = footprint.TextAt(at, view, screen);
        if (text && (text->Min.x < 0.0f || text->Max.x > screen.x)) return false;
    }
    return true;
}

// The picture is not linear in the world (higher up is nearer the camera,
// and larger), so the edge is brought home in a few steps along the local
// slope.
std::optional<glm::vec3> PopupPlacer::Lifted(const PopupFootprint& footprint, const glm::vec3& foot, const Lift& lift,
                                             float upward, const Engine::CameraView& view, glm::vec2 screen) const {
    if (lift.Way == Lift::Kind::Floor) return foot - Up * _sideDrop;
    glm::vec3 spot = foot + Up * (lift.Pixels / upward);
    for (int step = 0; lift.Way != Lift::Kind::Here && step < SettleSteps; ++step) {
        const std::optional<ScreenBox> box = footprint.At(spot, view, screen);
        if (!box) return std::nullopt;
        const float miss = (lift.Way == Lift::Kind::Over ? box->Max.y : box->Min.y) - lift.Edge;
        if (std::abs(miss) < Near) break;
        const float slope = UpwardAt(spot, view, screen);
        if (slope < Flat) return std::nullopt;
        spot += Up * (miss / slope);
    }
    return spot;
}

// Columns go along the world's x and lifts up its y, which the game's
// camera shows across and upright; the steps between columns are worked
// out on the picture at the player, and every spot is judged by its own
// box.
glm::vec3 PopupPlacer::Place(const Engine::SceneObject& popup, const Engine::WorldLabel* label, const glm::vec3& base,
                             const Engine::CameraView& view, glm::vec2 screen, double now) {
    const PopupFootprint footprint = PopupFootprint::Of(popup, label);
    _tracks.Look(now, view, screen);
    const std::optional<ScreenBox> baseBox = footprint.At(base, view, screen);
    if (!baseBox) return base;
    const float upward = UpwardAt(base, view, screen);
    const float across = view.WorldToScreen(base + Across, screen).x - view.WorldToScreen(base, screen).x;
    if (upward < Flat) return base;

    float widest = baseBox->Width();
    for (const PopupTracks::Shown& shown : _tracks.Showing()) widest = std::max(widest, shown.Now.Width());
    const float columnStep = std::abs(across) >= Flat ? (widest + PopupTracks::Gap) / across : 0.0f;
    const float row = baseBox->Height() + PopupTracks::Gap;

    std::optional<Choice> best;
    std::optional<glm::vec3> highest;  // the middle column, over every pop-up in it
    for (const int column : Columns) {
        if (column != 0 && columnStep == 0.0f) continue;
        const glm::vec3 foot = base + Across * (static_cast<float>(column) * columnStep);
        const std::optional<ScreenBox> footBox = footprint.At(foot, view, screen);
        if (!footBox) continue;
        const float sideCost = static_cast<float>(std::abs(column)) * SideRows * row;
        const float lowest = column == 0 ? foot.y : foot.y - _sideDrop;
        _lifts.assign(1, Lift{.Pixels = 0.0f, .Edge = 0.0f, .Way = Lift::Kind::Here});
        if (column != 0 && _sideDrop > 0.0f) {
            _lifts.push_back({.Pixels = -_sideDrop * upward, .Edge = 0.0f, .Way = Lift::Kind::Floor});
        }
        for (const PopupTracks::Shown& shown : _tracks.Showing()) {
            if (ApartAcross(shown.Now, *footBox) && ApartAcross(shown.Start, *footBox)) continue;
            const float over = shown.Now.Min.y - PopupTracks::Gap - Slack;
            _lifts.push_back({.Pixels = footBox->Max.y - over, .Edge = over, .Way = Lift::Kind::Over});
            const float under = shown.Start.Max.y + PopupTracks::Gap + Slack;
            _lifts.push_back({.Pixels = footBox->Min.y - under, .Edge = under, .Way = Lift::Kind::Under});
        }
        std::sort(_lifts.begin(), _lifts.end(),
                  [](const Lift& a, const Lift& b) { return std::abs(a.Pixels) < std::abs(b.Pixels); });
        for (const Lift& lift : _lifts) {
            const float cost = std::abs(lift.Pixels) + sideCost;
            if (best && cost >= best->Cost) break;
            const std::optional<glm::vec3> spot = Lifted(footprint, foot, lift, upward, view, screen);
            if (!spot || spot->y < lowest - Low) continue;
            if (column != 0 && !TextOnThePicture(footprint, *spot, view, screen)) continue;
            if (_tracks.IsClear(footprint, *spot)) {
                best = Choice{.Cost = cost, .Spot = *spot};
                break;
            }
            if (column == 0 && (!highest || spot->y > highest->y)) highest = spot;
        }
    }
    // None clear (pop-ups moving against one another as the camera goes
    // may leave none): the highest looked at in the middle column, over
    // every pop-up in its way.
    const std::optional<glm::vec3> chosen = best ? std::optional<glm::vec3>(best->Spot) : highest;
    if (!chosen) return base;
    _tracks.Add(footprint, *chosen);
    return *chosen;
}

}  // namespace Tidewren
