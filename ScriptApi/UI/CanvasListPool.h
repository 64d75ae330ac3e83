#pragma once
// The pool of lists of canvases that UI code fills with canvas lookups: get a list, fill it, use
// it, release it once. A released list comes back empty.
#include "Platform/Managed/List.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/UI/InstancePool.h"

namespace ZelvoEngine::UI
{
class CanvasListPool final : public managed::Object
{
    MANAGED_CLASS(CanvasListPool, managed::Object)
public:
    using CanvasList = managed::List<managed::Ref<Canvas>>;

    static managed::Ref<CanvasList> Get();
    static void Release(managed::Ref<CanvasList> list);
    static InstancePool<CanvasList>& Pool();
};
}  // namespace ZelvoEngine::UI
