#include "ScriptApi/UI/BaseEventData.h"

MANAGED_REGISTER(ZelvoEngine::UI::BaseEventData, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "BaseEventData")
{
    MANAGED_FIELD(m_EventSystem).Private().NotSerialized();
    MANAGED_FIELD(m_Used).Private().NotSerialized();
    MANAGED_METHOD(get_eventSystem);
    MANAGED_METHOD(get_used);
    MANAGED_METHOD(Reset);
    MANAGED_METHOD(Use);
}
