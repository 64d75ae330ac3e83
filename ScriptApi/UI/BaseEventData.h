#pragma once
// BaseEventData: what travels with every UI event, with the event system that sends it. A
// handler marks the event used to consume it.
#include "Platform/Managed/Registration.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI {

class EventSystem;

class BaseEventData : public managed::Object {
    MANAGED_CLASS(BaseEventData, managed::Object)
public:
    BaseEventData();
    explicit BaseEventData(managed::Ref<EventSystem> eventSystem);
    ~BaseEventData() override;

    managed::Ref<EventSystem> get_eventSystem() const;
    bool get_used() const { return m_Used; }
    void Reset() { m_Used = false; }
    void Use() { m_Used = true; }

private:
    managed::Ref<EventSystem> m_EventSystem;
    bool m_Used = false;
};

}  // namespace ZelvoEngine::UI
