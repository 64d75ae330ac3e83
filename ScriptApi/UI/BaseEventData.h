#pragma once
// BaseEventData: what travels with every UI event. A handler marks the event used to consume it.
// The owning event system is held as its behaviour until the event system class lands.
#include "Platform/Managed/Registration.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI {

class BaseEventData : public managed::Object {
    MANAGED_CLASS(BaseEventData, managed::Object)
public:
    BaseEventData() = default;
    explicit BaseEventData(managed::Ref<UIBehaviour> eventSystem) : m_EventSystem(std::move(eventSystem)) {}

    managed::Ref<UIBehaviour> get_eventSystem() const { return m_EventSystem; }
    bool get_used() const { return m_Used; }
    void Reset() { m_Used = false; }
    void Use() { m_Used = true; }

private:
    managed::Ref<UIBehaviour> m_EventSystem;
    bool m_Used = false;
};

}  // namespace ZelvoEngine::UI
