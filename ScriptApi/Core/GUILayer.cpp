/*
 * Asks the engine which GUI element lies under a screen point and returns it with its proper type.
 */
#include "ScriptApi/Core/GUILayer.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
const InternalCall<managed::Ref<managed::Object>(managed::Object*, Vector3f*)> s_GUILayerHitTest(
    "ZelvoEngine.GUILayer::INTERNAL_CALL_HitTest(ZelvoEngine.GUILayer,ZelvoEngine.Vector3&)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::GUILayer, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUILayer")
{
    MANAGED_METHOD(HitTest);
}

namespace ZelvoEngine
{
managed::Ref<GUIElement> GUILayer::HitTest(Vector3 screenPosition)
{
    // The internal call takes a pointer, so the converted point is kept in a local until it
    // returns.
    Vector3f point = ToEngine(screenPosition);
    return managed::Cast<GUIElement>(s_GUILayerHitTest(this, &point));
}
}  // namespace ZelvoEngine
