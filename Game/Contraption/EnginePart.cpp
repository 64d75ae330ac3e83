#include "Game/Contraption/EnginePart.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Vector2.h"

MANAGED_REGISTER(Game::EnginePart, Game::kGameImage, "", "EnginePart")
{
    MANAGED_FIELD(isOn).Private();
    MANAGED_FIELD(shakeTarget).Private();
    MANAGED_FIELD(shakeBasePosition).Private();
    MANAGED_FIELD(isBroken).Private();
    MANAGED_METHOD(LoopPitch);
}

namespace Game
{
bool EnginePart::IsStructural() { return static_cast<bool>(holder); }

void EnginePart::OnContraptionStart()
{
    if (contraption)
        contraption->liveCountedParts += 1;
    managed::Ref<ZelvoEngine::Transform> transform = get_transform();
    if (transform->get_childCount() > 0)
    {
        shakeTarget = transform->GetChild(0);
        shakeBasePosition = shakeTarget->get_localPosition();
    }
}

void EnginePart::SetOn(bool on) { isOn = on && !isBroken; }

void EnginePart::Toggle()
{
    if (contraption && contraption->ToggleGroupEngines(groupIndex) > 0)
        return;
    SetOn(!isOn);
}

void EnginePart::UpdatePart()
{
    if (!isOn || !shakeTarget || !(ZelvoEngine::Time::get_deltaTime() > 0))
        return;
    ZelvoEngine::Vector2 offset;
    ZelvoEngine::Random::GetRandomUnitCircle(offset);
    const ZelvoEngine::Vector3 base = shakeBasePosition;
    shakeTarget->set_localPosition(ZelvoEngine::Vector3(base.x + 0.1f * offset.x, base.y + 0.1f * offset.y, base.z));
}

void EnginePart::OnReleasedFromHolder()
{
    isBroken = true;
    if (isOn)
        SetOn(false);
    if (contraption)
        contraption->liveCountedParts -= 1;
    FitColliders(true);
}

float EnginePart::LoopPitch(int32_t liveEngines)
{
    return ZelvoEngine::Mathf::Clamp(static_cast<float>(liveEngines) * 0.1f + 0.8f, 0.0f, 1.0f);
}
}  // namespace Game
