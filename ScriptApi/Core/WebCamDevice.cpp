#include "ScriptApi/Core/WebCamDevice.h"

#include "ScriptApi/Core/Object.h"

MANAGED_REGISTER(ZelvoEngine::WebCamDevice, ZelvoEngine::kEngineImage, "ZelvoEngine", "WebCamDevice")
{
    MANAGED_FIELD(deviceName);
    MANAGED_FIELD(deviceFlags);
    MANAGED_METHOD(get_name);
    MANAGED_METHOD(get_isFrontCamera);
}
