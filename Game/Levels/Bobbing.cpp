#include "Game/Levels/Bobbing.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"

MANAGED_REGISTER(Game::Bobbing, Game::kGameImage, "", "Bobbing")
{
    MANAGED_FIELD(amplitude);
    MANAGED_FIELD(frequency);
    MANAGED_FIELD(origin).Private();
    MANAGED_FIELD(elapsed).Private();
    MANAGED_FIELD(cachedTransform).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}

namespace Game
{
namespace
{
// The engine's test for a vector equal to zero.
constexpr float kZeroSquared = 9.9999994e-11f;
}  // namespace

void Bobbing::Start()
{
    cachedTransform = get_transform();
    origin = ZelvoEngine::Vector3(0, 0, 0);
    elapsed = 0;
}

void Bobbing::Update()
{
    if (!cachedTransform)
        cachedTransform = get_transform();
    // The first frame takes the place the object was put at, whoever moved it before.
    if (origin.get_sqrMagnitude() < kZeroSquared)
        origin = cachedTransform->get_position();
    if (get_enabled())
        cachedTransform->set_position(origin + amplitude * ZelvoEngine::Mathf::Sin((elapsed - 5) * frequency));
    elapsed += ZelvoEngine::Time::get_deltaTime();
}
}  // namespace Game
