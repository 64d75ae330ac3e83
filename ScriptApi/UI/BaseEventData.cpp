/*
 * Registers the base event data class and defines the members that handle its event system
 * reference here, where EventSystem is a complete type; the header only declares it.
 */
#include "ScriptApi/UI/BaseEventData.h"

#include "ScriptApi/UI/EventSystem.h"

MANAGED_REGISTER(ZelvoEngine::UI::BaseEventData, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "BaseEventData")
{
    MANAGED_FIELD(m_EventSystem).Private().NotSerialized();
    MANAGED_FIELD(m_Used).Private().NotSerialized();
    MANAGED_METHOD(get_eventSystem);
    MANAGED_METHOD(get_used);
    MANAGED_METHOD(Reset);
    MANAGED_METHOD(Use);
}

namespace ZelvoEngine::UI {

BaseEventData::BaseEventData() = default;

BaseEventData::BaseEventData(managed::Ref<EventSystem> eventSystem) : m_EventSystem(std::move(eventSystem)) {}

BaseEventData::~BaseEventData() = default;

managed::Ref<EventSystem> BaseEventData::get_eventSystem() const { return m_EventSystem; }

}  // namespace ZelvoEngine::UI
