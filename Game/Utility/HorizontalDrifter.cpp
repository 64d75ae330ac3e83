/*
 * Start checks the settings, then each Update moves the object along its own right axis and wraps
 * the resulting world x. The band's centre is read from the parent every frame, so the band
 * follows a moving parent; without a parent it is world x = 0.
 */
#include "Game/Utility/HorizontalDrifter.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SettingCheck.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::HorizontalDrifter, Game::kGameImage, "", "HorizontalDrifter")
{
    MANAGED_FIELD(speed);
    MANAGED_FIELD(bound);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(Wrap);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

void HorizontalDrifter::CheckSettings()
{
    speed = CheckSetting(speed, -kFastest, kFastest, 10.0f, "speed", this);
    bound = CheckSetting(bound, 0.0f, kWidestBand, 100.0f, "bound", this);
}

void HorizontalDrifter::Start() { CheckSettings(); }

float HorizontalDrifter::Wrap(float x, float centre, float band, float direction)
{
    // Multiplying by direction (1 or -1) lets one test serve both ways: with centre 0 and band
    // 100, x = 103 moving right becomes -100, and x = -103 moving left becomes 100.
    if ((x - centre) * direction > band)
        x = centre - band * direction;
    // An object found behind the rear edge is put at the front edge.
    if ((x - centre) * direction < -band)
        x = centre + band * direction;
    return x;
}

void HorizontalDrifter::Update()
{
    Ref<ZelvoEngine::Transform> own = get_transform();
    Ref<ZelvoEngine::Transform> parent = own->get_parent();
    const float centre = parent ? parent->get_position().x : 0.0f;
    Vector3 p = own->get_position() + own->get_right() * (speed * ZelvoEngine::Time::get_deltaTime());
    p.x = Wrap(p.x, centre, bound, Direction());
    own->set_position(p);
}
}  // namespace Game
