#pragma once
// OffscreenIndicatorManager: at start-up gives every indicator target of the scene an indicator of
// its own (targets made later get none), then each frame hides the indicators whose targets are in
// view and shows (or retires) the others.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class IndicatorTarget;
class OffscreenIndicator;

class OffscreenIndicatorManager : public BaseBehaviour
{
    MANAGED_CLASS(OffscreenIndicatorManager, BaseBehaviour)
public:
    managed::Ref<ZelvoEngine::GameObject> indicatorPrefab;
    managed::Ref<managed::Array<managed::Ref<IndicatorTarget>>> targets;
    managed::Ref<managed::Array<managed::Ref<OffscreenIndicator>>> indicators;

    void Start();
    void Update();
};
}  // namespace Game
