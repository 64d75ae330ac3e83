/*
 * Registers the interface's single method, with Camera fully defined for its signature.
 */
#include "ScriptApi/Rendering/ICanvasRaycastFilter.h"

#include "ScriptApi/Core/Camera.h"

MANAGED_REGISTER(ZelvoEngine::ICanvasRaycastFilter, ZelvoEngine::kEngineImage, "ZelvoEngine", "ICanvasRaycastFilter")
{
    MANAGED_METHOD(IsRaycastLocationValid);
}
