/*
 * Builds the targets and indicators arrays once, at equal length, and then walks the indicators
 * each frame, each of them holding its own target. A slot whose clone could not be made stays null
 * and a retired indicator keeps its slot, so an index means the same target for the whole scene.
 */
#include "Game/Menus/OffscreenIndicatorManager.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/IndicatorTarget.h"
#include "Game/Menus/OffscreenIndicator.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"

MANAGED_REGISTER(Game::OffscreenIndicatorManager, Game::kGameImage, "", "OffscreenIndicatorManager")
{
    MANAGED_FIELD(indicatorPrefab);
    MANAGED_FIELD(targets);
    MANAGED_FIELD(indicators);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

void OffscreenIndicatorManager::Start()
{
    Ref<Transform> own = get_transform();
    // Counting down keeps the remaining indices valid should the child count shrink during the
    // loop. It has to run before the clones below are parented here, or they would go too.
    for (int32_t i = own->get_childCount() - 1; i >= 0; --i)
        ZelvoEngine::Object::Destroy(own->GetChild(i)->get_gameObject().Get());
    targets = ZelvoEngine::Object::FindObjectsOfType<IndicatorTarget>();
    if (!targets)
        targets = managed::Array<Ref<IndicatorTarget>>::New(0);
    indicators = managed::Array<Ref<OffscreenIndicator>>::New(targets->GetLength());
    // Both arrays already exist by now, so without a prefab Update just passes over null slots.
    if (!indicatorPrefab)
        return;
    // Clones are spaced 0.1 apart in depth: target 0 starts at z = -98, target 5 at -97.5.
    for (int32_t i = 0; i < targets->GetLength(); ++i)
    {
        // The default rotation: four zero components, which the engine takes as the identity.
        Ref<ZelvoEngine::GameObject> clone = managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(
            indicatorPrefab.Get(), Vector3(0, 15, static_cast<float>(i) * 0.1f - 98), ZelvoEngine::Quaternion()));
        Ref<OffscreenIndicator> indicator = clone ? clone->GetComponent<OffscreenIndicator>() : nullptr;
        if (!indicator)
            continue;
        indicator->set_Target(targets->Data()[i]);
        clone->get_transform()->set_parent(own);
        indicators->Data()[i] = indicator;
    }
}

void OffscreenIndicatorManager::Update()
{
    if (!indicators)
        return;
    for (int32_t i = 0; i < indicators->GetLength(); ++i)
    {
        Ref<OffscreenIndicator> indicator = indicators->Data()[i];
        if (!ZelvoEngine::Object::op_Implicit(indicator.Get()) || indicator->retired)
            continue;
        if (indicator->IsTargetVisible())
            indicator->HideIfShown();
        else
            indicator->ShowOrRetire();
    }
}
}  // namespace Game
