/*
 * Takes a swamp target's pieces through spawn, shake, burst and flight, driven by the
 * subscriptions made in SetCtx. SpawnComposition reuses or makes a composition and bounces it in,
 * the accumulating flag starts and stops the shake, and PlaySwamp schedules a flight for each
 * piece that ends in Arrive. A shared Burst record counts the pieces down, so an old burst can
 * finish while a newer composition is shown. _generation likewise keeps an old burst's completion
 * away from a newer spawn.
 */
#include "level/swamp/SwampableView.h"

#include "content/ContentProvider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Tidewren {

void SwampableView::SetCtx(Ctx ctxToSet) {
    _ctx = std::move(ctxToSet);
    _bound = true;
    OnBound();
    Engine::SceneObject& object = Object();
    object.TieToLifetime(
        _ctx.SwampIsAccumulating->Subscribe([this](const bool& state) { OnAccumulatingSwampStateChange(state); }));
    object.TieToLifetime(_ctx.StartSwamp->Subscribe([this] { PlaySwamp(); }));
    object.TieToLifetime(_ctx.Spawn->Subscribe([this] { SpawnComposition(); }));
}

void SwampableView::ApplySwamp() {
    // Before SetCtx the trigger pointer is still null, so an early call is dropped.
    if (_bound) _ctx.ApplySwamp->Invoke();
}

void SwampableView::SpawnComposition() {
    // A composition that never burst has nothing on its way and goes now; a
    // burst one goes when its last piece arrives.
    if (!_compositionBurst) PutAway(_itemsComposition);
    // Cleared even while the old composition is flying: its Burst keeps its own handle, and a new
    // shake or burst must not touch it.
    _itemsComposition = Engine::ObjectHandle();
    _compositionBurst = false;
    // A completion still pending from an earlier burst now carries an older number, and
    // CompleteSwamp ignores it.
    ++_generation;
    std::size_t pieces = 0;
    if (Engine::SceneObject* composition = TakeComposition(pieces)) {
        _itemsComposition = composition->Handle();
        for (std::size_t i = 0; i < pieces && _ctx.Services->Tweens != nullptr; ++i) {
            Engine::SceneObject& piece = composition->Child(i);
            // The scale is read before the piece is shrunk to zero, as it is the tween's end
            // value. Without a tween runner the loop is skipped and the pieces stand at full size
            // at once.
            const glm::vec3 scale = piece.LocalScale();
            piece.SetLocalScale(glm::vec3(0.0f));
            _ctx.Services->Tweens->Scale(piece, scale, BounceInSeconds).SetEase(Engine::Ease::OutElastic);
        }
    }
    InitShakingParameters(pieces);
    _swamped = false;
    OnSpawn();
}

// One put away and still whole comes back as made; one that lost a part is
// destroyed; without any a new one is made.
Engine::SceneObject* SwampableView::TakeComposition(std::size_t& pieces) {
    if (!_ctx.ResourceCompositionPrefab || _ctx.Services->Instantiator == nullptr) return nullptr;
    for (std::size_t i = 0; i < _compositions.size(); ++i) {
        Composition& kept = _compositions[i];
        if (kept.Shown) continue;
        Engine::SceneObject* object = kept.Object.Get();
        if (object == nullptr || !kept.Pristine.Restore(*object)) {
            if (object != nullptr) object->Destroy();
            _compositions.erase(_compositions.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moves the next entry into this slot, so the index steps back to meet it.
            // At 0 the unsigned value wraps, and the loop's increment brings it back to 0.
            --i;
            continue;
        }
        kept.Shown = true;
        // PutAway switched the root off, so it gets back the active state the template gives it.
        object->SetActive(_ctx.ResourceCompositionPrefab->Root.Active);
        pieces = kept.Pieces;
        return object;
    }
    Engine::SceneObject& made = _ctx.Services->Instantiator->Instantiate(*_ctx.ResourceCompositionPrefab, &Object());
    pieces = made.ChildCount();
    OnCompositionMade(made);
    // The PristineTree is taken after OnCompositionMade and before SpawnComposition shrinks the
    // pieces, so a restore brings back both the additions and the full scales.
    _compositions.push_back(
        {.Object = made.Handle(), .Pristine = Tools::PristineTree(made), .Pieces = pieces, .Shown = true});
    return &made;
}

namespace {

// The bounce, shake and flight tweens run on the pieces, so the walk covers the children as well
// as the root.
void KillTweens(Engine::TweenRunner& tweens, const Engine::SceneObject& object) {
    tweens.Kill(object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) KillTweens(tweens, object.Child(i));
}

}  // namespace

void SwampableView::PutAway(const Engine::ObjectHandle& composition) {
    // The argument may be _itemsComposition itself, which is cleared below, so the handle is
    // resolved once and the pointer used from here on.
    Engine::SceneObject* object = composition.Get();
    if (object == nullptr) return;
    for (Composition& kept : _compositions) {
        if (kept.Object.Get() != object) continue;
        if (_ctx.Services->Tweens != nullptr) KillTweens(*_ctx.Services->Tweens, *object);
        object->EndTied();
        object->SetActive(false);
        kept.Shown = false;
        // A burst that lands before the respawn leaves its composition current. Clearing the
        // handle makes StartShaking and PlaySwamp find nothing until the next spawn.
        if (_itemsComposition.Get() == object) _itemsComposition = Engine::ObjectHandle();
        return;
    }
}

void SwampableView::InitShakingParameters(std::size_t pieces) {
    const SwampSettings& settings = _ctx.SwampSettings;
    // With SwampDelay 0.5, SwampDuration 0.5 and 3 pieces, the ramp lasts 2 s, which is 20 shakes.
    // A ShakeStrength of 1 then gives steps of 0.05, from 0.05 on the first shake to about 1 on
    // the last.
    _loopsCount = static_cast<float>(
        (settings.SwampDelay + settings.SwampDuration * static_cast<float>(pieces)) / IncreaseShakeStrengthTimeStep);
    _increaseShakeStrengthStep = _loopsCount > 0.0f ? settings.ShakeStrength / _loopsCount : 0.0f;
    _currentShakeStrength = _increaseShakeStrengthStep;
}

void SwampableView::OnAccumulatingSwampStateChange(bool state) {
    // Stopping first keeps a repeated true from stacking a second set of sequences on the pieces.
    StopShaking();
    if (state) StartShaking();
}

void SwampableView::StartShaking() {
    Engine::SceneObject* composition = _itemsComposition.Get();
    if (composition == nullptr || _ctx.Services->Tweens == nullptr) return;
    const Engine::ShakeOptions options{0.0f, 90.0f, false, true};
    for (std::size_t i = 0; i < composition->ChildCount(); ++i) {
        Engine::SceneObject& piece = composition->Child(i);
        Engine::SequenceHandle sequence = _ctx.Services->Tweens->Sequence();
        for (int k = 0; static_cast<float>(k) < _loopsCount; ++k) {
            sequence.Append(
                _ctx.Services->Tweens->ShakePosition(piece, IncreaseShakeStrengthTimeStep, _currentShakeStrength, options));
            _currentShakeStrength += _increaseShakeStrengthStep;
        }
        // Each piece has its own full ramp; without this reset the next piece would go on from the
        // peak of the one before.
        _currentShakeStrength = _increaseShakeStrengthStep;
        _shakingTweeners.push_back(sequence);
    }
}

void SwampableView::StopShaking() {
    for (Engine::SequenceHandle& sequence : _shakingTweeners) sequence.Kill();
    _shakingTweeners.clear();
    _currentShakeStrength = _increaseShakeStrengthStep;
}

// With 3 pieces, an interval of 0.25 s and no final piece, flights start at 0, 0.25 and 0.5 s.
// With a final piece the third starts at FinalSwampDelay + 0.75 s instead.
void SwampableView::PlaySwamp() {
    const SwampSettings& settings = _ctx.SwampSettings;
    const bool hasFinalPiece = _ctx.FinalResourceType != ResourceType::None;
    Engine::SceneObject* composition = _itemsComposition.Get();
    const std::size_t n = composition != nullptr ? composition->ChildCount() : 0;
    const double interval = settings.SwampInterval;
    if (composition != nullptr && n > 0) {
        _compositionBurst = true;
        ++_compositionsInFlight;
        // One count shared by the callbacks of all this burst's flights, apart from the member
        // state that a respawn resets.
        auto burst = std::make_shared<Burst>(Burst{composition->Handle(), _generation, n});
        Engine::Scheduler& scheduler = Object().GetScene().GetScheduler();
        for (std::size_t i = 0; i < n; ++i) {
            Engine::ObjectHandle piece = composition->Child(i).Handle();
            if (i + 1 == n && hasFinalPiece) {
                const double delay = settings.FinalSwampDelay + interval * static_cast<double>(n);
                composition->TieToLifetime(
                    scheduler.After(delay, [this, burst, piece] { PlayFinalSwamp(burst, piece); }));
                continue;
            }
            auto fly = [this, burst, piece] {
                if (Engine::SceneObject* target = piece.Get()) {
                    TweenToPlayer(*target, [this, burst, piece] { Arrive(burst, piece, _ctx.ResourceType); });
                }
            };
            if (i == 0) {
                fly();
            } else {
                composition->TieToLifetime(scheduler.After(interval * static_cast<double>(i), std::move(fly)));
            }
        }
    }
    // Also runs without a composition or pieces: n is then 0, and the target still becomes swamped
    // after SwampDuration, plus FinalSwampDelay if a final type is set.
    double completion = settings.SwampDuration + interval * static_cast<double>(n);
    if (hasFinalPiece) completion += settings.FinalSwampDelay;
    const std::uint32_t generation = _generation;
    _completionTimer =
        Object().GetScene().GetScheduler().After(completion, [this, generation] { CompleteSwamp(generation); });
}

void SwampableView::PlayFinalSwamp(const std::shared_ptr<Burst>& burst, const Engine::ObjectHandle& piece) {
    if (Engine::SceneObject* target = piece.Get()) {
        TweenToPlayer(*target, [this, burst, piece] { Arrive(burst, piece, _ctx.FinalResourceType); });
    }
}

// The flight aims at where the player stands when the piece leaves; without
// a player the piece lands where it is, and is still credited.
void SwampableView::TweenToPlayer(Engine::SceneObject& piece, std::function<void()> arrival) {
    const Engine::SceneObject* player = _ctx.PlayerTransform ? _ctx.PlayerTransform->Value().Get() : nullptr;
    const glm::vec3 target = player != nullptr ? player->Position() : piece.Position();
    if (_ctx.Services->Tweens == nullptr) {
        // Without a tween runner the arrival runs inside this call, so the piece is credited the
        // moment it would have left.
        arrival();
        return;
    }
    const SwampSettings& settings = _ctx.SwampSettings;
    const double seconds = settings.SwampDuration;
    _ctx.Services->Tweens->LookAt(piece, target, TurnToPlayerSeconds);
    _ctx.Services->Tweens->ScaleX(piece, settings.SwampCompressionX, seconds).SetEase(settings.EaseType);
    _ctx.Services->Tweens->ScaleY(piece, settings.SwampCompressionY, seconds).SetEase(settings.EaseType);
    _ctx.Services->Tweens->ScaleZ(piece, settings.SwampCompressionZ, seconds).SetEase(settings.EaseType);
    _ctx.Services->Tweens->Move(piece, target, seconds).SetEase(settings.EaseType).OnComplete(std::move(arrival));
}

void SwampableView::Arrive(const std::shared_ptr<Burst>& burst, const Engine::ObjectHandle& piece,
                           Tidewren::ResourceType type) {
    if (Engine::SceneObject* arrived = piece.Get()) arrived->SetActive(false);
    _ctx.OnResourceSwamped->Invoke(type);
    // Each piece raises its resource, but only the last puts the composition away: with three
    // pieces the count goes 2, 1, 0.
    if (--burst->PiecesLeft > 0) return;
    --_compositionsInFlight;
    PutAway(burst->Composition);
}

void SwampableView::CompleteSwamp(std::uint32_t generation) {
    if (generation != _generation) return;  // the target has respawned since this burst
    OnSwampCompleted();
}

// Forgets the shake sequences without killing them, unlike StopShaking. An override must call this
// one, as nothing else sets _swamped to true.
void SwampableView::OnSwampCompleted() {
    _swamped = true;
    _shakingTweeners.clear();
    _currentShakeStrength = _increaseShakeStrengthStep;
}

}  // namespace Tidewren
