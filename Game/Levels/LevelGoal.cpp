/*
 * Runs the goal area of a level. Start caches what Update animates from: the visual's material and
 * the marker's resting position. OnGoalPartReached passes an arriving part's kind to the director
 * and, once the director says the goal is met, plays the effects, sends LevelObjectTriggered and
 * calls Finish. The reached flag stops that sequence from running a second time, while Update
 * keeps animating afterwards.
 */
#include "Game/Levels/LevelGoal.h"

#include <cmath>
#include <utility>

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/ColliderSetup.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"

MANAGED_REGISTER(Game::LevelGoal, Game::kGameImage, "", "LevelGoal")
{
    MANAGED_FIELD(reached).Private();
    MANAGED_FIELD(finished).Private();
    MANAGED_FIELD(scrollMaterial).Private();
    MANAGED_FIELD(visual);
    MANAGED_FIELD(marker);
    MANAGED_FIELD(finishParticles);
    MANAGED_FIELD(markerBasePosition).Private();
    MANAGED_FIELD(sensor).Private();
    MANAGED_METHOD(IsReached);
    MANAGED_METHOD(IsFinished);
    MANAGED_METHOD(SetMarker);
    MANAGED_METHOD(OnGoalPartReached).Virtual();
    MANAGED_METHOD(Finish);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;

namespace
{
constexpr float kScrollSpeed = 0.25f;
constexpr float kBobSpeed = 3.0f;
constexpr float kBobHeight = 0.25f;

void PlayDefault(const Ref<ZelvoEngine::GameObject>& object)
{
    if (!object)
        return;
    if (Ref<ZelvoEngine::Animation> animation = object->GetComponent<ZelvoEngine::Animation>())
        animation->Play();
}
}  // namespace

void LevelGoal::PlayFinishEffects()
{
    PlayDefault(visual);
    PlayDefault(marker);
    if (finishParticles)
        finishParticles->Stop();
}

void LevelGoal::OnGoalPartReached(Ref<PartBase> target)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (reached || !target || !director)
        return;
    // Reported before IsGoalMet is asked, so that this arrival can count towards the answer.
    director->OnPartReachedGoal(target->kind);
    if (!director->IsGoalMet())
        return;
    PlayFinishEffects();
    director->OnGoalReached();
    // Set before the event goes out, so a listener that asks IsReached gets true.
    reached = true;
    TypedEventHub<LevelObjectTriggered>::Send(LevelObjectTriggered());
    Finish();
}

void LevelGoal::Finish()
{
    finished = true;
    if (Ref<ZelvoEngine::Collider> collider = get_collider())
        collider->set_enabled(false);
    if (sensor)
        sensor->SetMode(0);
}

void LevelGoal::SetMarker(Ref<ZelvoEngine::GameObject> value)
{
    marker = std::move(value);
    if (marker)
        markerBasePosition = marker->get_transform()->get_position();
}

void LevelGoal::Start()
{
    // Without a visual or a renderer scrollMaterial stays null, and Update skips the scrolling.
    if (visual)
        if (Ref<ZelvoEngine::Renderer> renderer = visual->GetComponent<ZelvoEngine::Renderer>())
            scrollMaterial = managed::Cast<ZelvoEngine::Material>(renderer->get_material());
    if (marker)
        markerBasePosition = marker->get_transform()->get_position();
    sensor = GetComponent<ColliderSetup>();
}

void LevelGoal::Update()
{
    if (scrollMaterial)
    {
        ZelvoEngine::Vector2 offset = scrollMaterial->get_mainTextureOffset();
        offset.y -= ZelvoEngine::Time::get_deltaTime() * kScrollSpeed;
        // Wraps by one whole unit to keep the offset small: -0.99 less a step of 0.025 gives
        // -1.015, which becomes -0.015. On a repeating texture the jump does not show.
        if (offset.y < -1.0f)
            offset.y += 1.0f;
        scrollMaterial->set_mainTextureOffset(offset);
    }
    if (marker)
    {
        const float bob = std::sin(ZelvoEngine::Time::get_time() * kBobSpeed) * kBobHeight;
        // Computed from the stored base, not the current position, so the swing of 0.25 either way
        // cannot drift. A marker moved by other code is pulled back on the next frame.
        marker->get_transform()->set_position(markerBasePosition + ZelvoEngine::Vector3(0, bob, 0));
    }
}
}  // namespace Game
