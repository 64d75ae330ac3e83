/*
 * Shows a reward token from a prefab that is loaded on first use and kept in a static. Create
 * either instantiates the token directly or lets the coroutine host run CreateLater, and both ways
 * end in CreateNow. Each token then plays a random collect sound in Start, and Update ages, lifts
 * and scales it until its lifetime runs out and it destroys its own object.
 */
#include "Game/Levels/RisingPopup.h"

#include <cmath>

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Services/CoroutineHost.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Mathf.h"

MANAGED_REGISTER(Game::RisingPopup, Game::kGameImage, "", "RisingPopup")
{
    MANAGED_FIELD(lifetime);
    MANAGED_FIELD(riseSpeed);
    MANAGED_STATIC_FIELD(prefab);
    MANAGED_METHOD(Create);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(CreateLater).Private();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

Ref<ZelvoEngine::GameObject> RisingPopup::prefab;

void RisingPopup::Create(float x, float y, float z, float delay)
{
    // A failed load leaves the static null, so the next call tries again.
    if (!prefab)
        prefab = managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Resources::Load(managed::String::FromUtf8(kPrefabName)));
    if (!prefab)
        return;
    // The delay runs on the coroutine host because no popup exists yet that could run it.
    if (delay > kImmediateDelay)
        CoroutineHost::Get()->StartCoroutine(CreateLater(x, y, z, delay));
    else
        CreateNow(x, y, z);
}

void RisingPopup::CreateNow(float x, float y, float z)
{
    // Checked again because CreateLater gets here after its delay, when the static may no longer
    // hold a live prefab.
    if (prefab)
        ZelvoEngine::Object::Instantiate(prefab.Get(), Vector3(x, y, z), ZelvoEngine::Quaternion::get_identity());
}

managed::IEnumerator RisingPopup::CreateLater(float x, float y, float z, float delay)
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(delay);
    CreateNow(x, y, z);
}

void RisingPopup::Start()
{
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (sounds && player && sounds->collectSounds && sounds->collectSounds->get_Count() > 0)
        player->PlayRandomAtPosition(SoundLibrary::Choices(sounds->collectSounds), 0, 0, 0);
}

void RisingPopup::Update()
{
    // Level data may give a token no sensible life: it goes at once.
    if (!std::isfinite(lifetime))
        lifetime = 0;
    const float dt = ZelvoEngine::Time::get_deltaTime();
    lifetime -= dt;
    Ref<ZelvoEngine::Transform> transform = get_transform();
    // A rise speed that is not finite leaves the token where it is instead of spoiling its
    // position.
    if (std::isfinite(riseSpeed))
        transform->set_position(transform->get_position() + Vector3::get_up() * (riseSpeed * dt));
    // The doubled lifetime is clamped to 1, so the token keeps full size down to 0.5 seconds. At
    // 0.25 seconds the factor is 0.5 and the scale 0.505; at 0 it is kSmallestScale.
    transform->set_localScale(Vector3::Lerp(Vector3::get_one() * kSmallestScale, Vector3::get_one(),
                                            ZelvoEngine::Mathf::Clamp01(lifetime * 2)));
    if (lifetime <= 0)
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
}
}  // namespace Game
