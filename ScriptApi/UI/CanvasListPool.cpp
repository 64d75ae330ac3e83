/*
 * Hands out canvas lists from one shared pool, which the first Get or Release creates. Both calls
 * forward to it.
 */
#include "ScriptApi/UI/CanvasListPool.h"

MANAGED_REGISTER(ZelvoEngine::UI::CanvasListPool, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "CanvasListPool")
{
    builder.Sealed();
    MANAGED_METHOD(Get);
    MANAGED_METHOD(Release);
}

namespace ZelvoEngine::UI
{
namespace
{
void ClearCanvasList(managed::Ref<CanvasListPool::CanvasList> list) { list->Clear(); }
}  // namespace

InstancePool<CanvasListPool::CanvasList>& CanvasListPool::Pool()
{
    // The first action is left empty and the second clears the list, so a pooled list doesn't hold
    // on to the canvases of its last user.
    static managed::Ref<InstancePool<CanvasList>> s_Pool = managed::New<InstancePool<CanvasList>>(
        managed::Ref<InstancePool<CanvasList>::Action>(), InstancePool<CanvasList>::Action::FromFunction(&ClearCanvasList));
    return *s_Pool;
}

managed::Ref<CanvasListPool::CanvasList> CanvasListPool::Get() { return Pool().Get(); }
void CanvasListPool::Release(managed::Ref<CanvasList> list) { Pool().Release(std::move(list)); }
}  // namespace ZelvoEngine::UI
