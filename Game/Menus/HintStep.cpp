/*
 * Implements the steps that a sequence plays on its hand. Start resets or performs the step,
 * Update advances the timed ones, and IsDone reports the shared done flag. The pointer must be set
 * before Start, because the steps use it unchecked.
 */
#include "Game/Menus/HintStep.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/SplinePath.h"
#include "Game/Utility/Easing.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::HintStep, Game::kGameImage, "", "HintStep")
{
    builder.Abstract();
    MANAGED_FIELD(pointer);
    MANAGED_FIELD(done);
    MANAGED_METHOD(Start).Virtual();
    MANAGED_METHOD(Update).Virtual();
    MANAGED_METHOD(IsDone).Virtual();
}

MANAGED_REGISTER(Game::HintMoveStep, Game::kGameImage, "", "HintMoveStep")
{
    builder.Sealed();
    MANAGED_FIELD(duration);
    MANAGED_FIELD(elapsed);
    MANAGED_FIELD(path);
    MANAGED_METHOD(Start).Virtual();
    MANAGED_METHOD(Update).Virtual();
}

MANAGED_REGISTER(Game::HintWaitStep, Game::kGameImage, "", "HintWaitStep")
{
    builder.Sealed();
    MANAGED_FIELD(duration);
    MANAGED_FIELD(elapsed);
    MANAGED_METHOD(Start).Virtual();
    MANAGED_METHOD(Update).Virtual();
}

MANAGED_REGISTER(Game::HintPressStep, Game::kGameImage, "", "HintPressStep")
{
    builder.Sealed();
    MANAGED_METHOD(Start).Virtual();
}

MANAGED_REGISTER(Game::HintReleaseStep, Game::kGameImage, "", "HintReleaseStep")
{
    builder.Sealed();
    MANAGED_METHOD(Start).Virtual();
}

MANAGED_REGISTER(Game::HintHideStep, Game::kGameImage, "", "HintHideStep")
{
    builder.Sealed();
    MANAGED_METHOD(Start).Virtual();
}

namespace Game
{
void HintStep::Start() {}
void HintStep::Update() {}
bool HintStep::IsDone() { return done; }

managed::Ref<HintMoveStep> HintMoveStep::Along(std::initializer_list<ZelvoEngine::Vector3> points, float seconds)
{
    managed::Ref<Path> path = managed::New<Path>();
    for (const ZelvoEngine::Vector3& point : points)
        path->Add(point);
    return managed::New<HintMoveStep>(path, seconds);
}

void HintMoveStep::Start()
{
    // Time and flag are reset here, so the same step can be played again after a restart.
    elapsed = 0;
    done = false;
    // The hand is put at the path's first point before it is shown, so it does not appear at its
    // old place.
    if (path && path->get_Count() > 0)
        pointer->SetPosition(path->get_Item(0));
    pointer->SetVisible(true);
}

void HintMoveStep::Update()
{
    elapsed += ZelvoEngine::Time::get_deltaTime();
    // Checked before the path is, so a step without points still ends after its duration.
    if (elapsed >= duration)
        done = true;
    if (!path || path->get_Count() == 0)
        return;
    // At a quarter of the duration a quadratic ease gives 0.125; its mean with the linear 0.25 is
    // 0.1875, so the hand starts less slowly than with the ease alone.
    const float eased = Easing::EaseInOutQuad(elapsed, 0, 1, duration);
    const float t = eased * 0.5f + (elapsed / duration) * 0.5f;
    pointer->SetPosition(SplinePath::Evaluate(path, t));
}

void HintWaitStep::Start()
{
    done = false;
    elapsed = 0;
}

void HintWaitStep::Update()
{
    elapsed += ZelvoEngine::Time::get_deltaTime();
    if (elapsed > duration)
        done = true;
}

void HintPressStep::Start()
{
    // The inherited Update does nothing, so done has to be set here or the sequence would never
    // move on.
    pointer->Press();
    done = true;
}

void HintReleaseStep::Start()
{
    pointer->Release();
    done = true;
}

void HintHideStep::Start()
{
    // The hand stays hidden until a later move step shows it again.
    pointer->SetVisible(false);
    done = true;
}
}  // namespace Game
