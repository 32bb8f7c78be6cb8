#include "level/effects/PieceBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Opacity.h"
#include "engine/scene/PrimitiveMesh.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Tidewren {

namespace {

// Successive pieces turn by the golden angle, so any number of them spreads
// evenly around without lining up.
constexpr float GoldenAngle = 2.39996323f;

// The fractional part of i times an irrational step: a spread in [0, 1)
// that never repeats.
float Spread(int i, float step) {
    const float value = static_cast<float>(i) * step;
    return value - std::floor(value);
}

// Each piece flies turned its own way.
glm::quat Tumble(int i) {
    return Engine::EulerDegreesToRotation(
        {static_cast<float>((i * 37) % 360), static_cast<float>((i * 71) % 360), static_cast<float>((i * 53) % 360)});
}

Engine::MeshDesc PieceMesh(int i, const PieceBurstSettings& settings) {
    Engine::MeshDesc mesh;
    if (i % 2 == 0) {
        mesh.Shape = Engine::MeshShape::Box;
        mesh.Size = glm::vec3(settings.PieceSize);
    } else {
        mesh.Shape = Engine::MeshShape::Cylinder;
        mesh.Radius = settings.PieceSize * 0.6f;
        mesh.Height = settings.PieceSize * 0.2f;
    }
    if (!settings.Colors.empty()) mesh.Color = settings.Colors[static_cast<std::size_t>(i) % settings.Colors.size()];
    // Shadows of flying pieces would only speckle the ground.
    mesh.CastsShadow = false;
    return mesh;
}

}  // namespace

PieceBurst::PieceBurst(Engine::SceneObject& parent, const glm::vec3& at, const PieceBurstSettings& settings)
    : _settings(settings) {
    Engine::Scene& scene = parent.GetScene();
    Engine::SceneObject& root = scene.CreateObject("PieceBurst", &parent);
    root.SetLocalPosition(at);
    for (int i = 0; i < settings.Pieces; ++i) {
        Engine::SceneObject& piece = scene.CreateObject("Piece", &root);
        piece.AddComponent<Engine::PrimitiveMesh>(PieceMesh(i, settings));
        piece.AddComponent<Engine::Opacity>(1.0f);
    }
    root.SetActive(false);
    _root = root.Handle();
}

void PieceBurst::Throw(Engine::TweenRunner& tweens) {
    Engine::SceneObject* root = _root.Get();
    if (root == nullptr) return;
    tweens.Kill(*root);
    const double seconds = std::max(_settings.Seconds, 0.0);
    for (std::size_t child = 0; child < root->ChildCount(); ++child) {
        Engine::SceneObject& piece = root->Child(child);
        tweens.Kill(piece);
        const int i = static_cast<int>(child);
        auto* opacity = piece.GetComponent<Engine::Opacity>();
        if (opacity == nullptr) continue;
        opacity->SetAlpha(1.0f);
        piece.SetLocalPosition(glm::vec3(0.0f));
        piece.SetLocalRotation(Tumble(i));
        const float angle = static_cast<float>(i) * GoldenAngle;
        // Steps unrelated to the golden angle's, so that the reach and the
        // height do not grow with the turn (which would draw a spiral).
        const float distance = _settings.Reach * (0.25f + 0.75f * Spread(i, 0.7548777f));
        const glm::vec3 landing(std::cos(angle) * distance, 0.05f, std::sin(angle) * distance);
        const float height = _settings.Height * (0.55f + 0.45f * Spread(i, 0.5698403f));
        const double flight = seconds * (0.7 + 0.3 * static_cast<double>(Spread(i, 0.4142136f)));
        tweens.LocalJump(piece, landing, height, 1, flight).SetEase(Engine::Ease::Linear);
        tweens.Fade(piece, *opacity, 0.0f, flight * 0.4).SetDelay(flight * 0.6);
    }
    root->SetActive(true);
    const Engine::ObjectHandle handle = _root;
    tweens.Sequence()
        .AppendInterval(seconds)
        .AppendCallback([handle] {
            if (Engine::SceneObject* burst = handle.Get()) burst->SetActive(false);
        })
        .LinkTo(*root);
}

}  // namespace Tidewren
