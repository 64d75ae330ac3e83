/*
 * Launch stores the motion and sets the flag that lets Update move the piece; once the lifetime is
 * used up, Update clears the flag and destroys the object.
 */
#include "Game/Contraption/FlyingDebris.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::FlyingDebris, Game::kGameImage, "", "FlyingDebris")
{
    MANAGED_FIELD(velocity).Private();
    MANAGED_FIELD(lifetime).Private();
    MANAGED_FIELD(spinRate).Private();
    MANAGED_FIELD(isLaunched).Private();
    MANAGED_METHOD(Launch);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

void FlyingDebris::Launch(float vx, float vy, float vz, float spin, float seconds)
{
    velocity = Vector3(vx, vy, vz);
    spinRate = spin;
    lifetime = seconds;
    isLaunched = true;
    // The flight is already set up here, so a missing library, clip or player costs only the
    // sound.
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = sounds && sounds->debrisLaunch ? SoundPlayer::get_Instance() : nullptr;
    if (!player)
        return;
    const Vector3 at = get_transform()->get_position();
    player->PlayAtPosition(sounds->debrisLaunch, at.x, at.y, at.z);
}

void FlyingDebris::Update()
{
    if (!isLaunched)
        return;
    const float dt = ZelvoEngine::Time::get_deltaTime();
    Ref<ZelvoEngine::Transform> transform = get_transform();
    // Velocity changes before position, so the new speed already counts in this frame: from rest
    // with dt 0.02, velocity y becomes -0.1962 and the piece drops 0.003924.
    velocity = velocity + Vector3::get_down() * (9.81f * dt);
    transform->set_position(transform->get_position() + velocity * dt);
    transform->set_rotation(transform->get_rotation() *
                            ZelvoEngine::Quaternion::AngleAxis(spinRate * dt, Vector3::get_forward()));
    lifetime -= dt;
    if (lifetime <= 0)
    {
        // Destroy takes effect at the end of the frame; the cleared flag keeps the piece still
        // until then.
        isLaunched = false;
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
    }
}
}  // namespace Game
