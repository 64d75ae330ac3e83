#pragma once
// ScrollListBuilder: places a list's items one after another under the scroller's content, records
// a snap point per item, stretches the content's box collider over them and raises the scroller's
// maximum as the list grows past its visible length.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class BoxCollider;
}

namespace Game
{
class DragScroller;

class ScrollListBuilder : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ScrollListBuilder, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> Items =
        managed::New<managed::List<managed::Ref<ZelvoEngine::GameObject>>>();
    ZelvoEngine::Vector3 Origin;
    ZelvoEngine::Vector3 NextPos;
    managed::Ref<DragScroller> Scroller;
    managed::Ref<ZelvoEngine::BoxCollider> Bounds;
    float StepY = 1;
    float StepX = 1;
    float ViewLength = 1;

    void Awake();
    void AddItem(managed::Ref<ZelvoEngine::GameObject> item);
    void Clear();
};
}  // namespace Game
