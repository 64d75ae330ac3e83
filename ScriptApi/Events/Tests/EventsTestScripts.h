#pragma once
// Script classes of the event tests (assembly "EventsTestScripts.dll") and a fixture with the
// scripting engine and the engine's calls: listeners are script components on game objects, so
// that they are live engine objects that a test can destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Events/ScriptEvent.h"
#include "TestSupport/Log/LogMessageCapture.h"

class GameObject;

namespace eventstest {
inline constexpr const char* kTestScriptAssembly = "EventsTestScripts.dll";

// What the listeners heard, as "<name>.<method>(<argument>)".
std::vector<std::string>& Heard();

class ListenerBase : public ZelvoEngine::MonoBehaviour {
    MANAGED_CLASS(ListenerBase, ZelvoEngine::MonoBehaviour)
public:
    void TakeInt(int32_t value);
    void FromBase();
};

class Listener : public ListenerBase {
    MANAGED_CLASS(Listener, ListenerBase)
public:
    managed::Ref<managed::String> label;
    int32_t tally = 0;

    void Tally(float value);  // counts without allocating
    void Ping();
    void Pong();
    void TakeFloat(float value);
    void TakeInt(managed::Ref<managed::Object> value);  // hides the base's int32 method
    void TakeBool(bool value);
    void TakeString(managed::Ref<managed::String> value);
    void TakeObject(managed::Ref<managed::Object> value);  // not an int32 parameter
    void TakeEngineObject(managed::Ref<ZelvoEngine::Object> value);
    void TakeTransform(managed::Ref<ZelvoEngine::Transform> value);
    void TakeGameObject(managed::Ref<ZelvoEngine::GameObject> value);
    void TakeColor(ZelvoEngine::Color value);
    void TakeTwo(managed::Ref<managed::String> first, managed::Ref<managed::String> second);
    void Fail();
    static void StaticPing();

private:
    void Hidden();
    void Record(const std::string& call);
};

// A float event as a control declares it, and a behaviour that holds events as stored fields.
class FloatEvent : public ZelvoEngine::ScriptEvent<float> {
    MANAGED_CLASS(FloatEvent, ZelvoEngine::ScriptEvent<float>)
};

class EventHolder : public ZelvoEngine::MonoBehaviour {
    MANAGED_CLASS(EventHolder, ZelvoEngine::MonoBehaviour)
public:
    void Construct();  // the events, as field initializers make them

    managed::Ref<ZelvoEngine::ScriptEvent<>> onPress;
    managed::Ref<FloatEvent> onValue;
};

class EventsTest : public ::testing::Test {
protected:
    EventsTest();
    ~EventsTest() override;

    // A game object with a Listener component; its script instance.
    managed::Ref<Listener> MakeListener(const char* name);
    managed::Ref<EventHolder> MakeHolder(const char* name);
    void Destroy(ZelvoEngine::Object& proxy);

    // A stored call appended to the event's group, with its fields set as scene data sets them.
    struct Stored {
        managed::Object* target = nullptr;
        const char* method = "";
        int32_t mode = 1;
        int32_t state = 2;
        managed::Object* objectValue = nullptr;
        const char* objectTypeName = nullptr;
        int32_t intValue = 0;
        float floatValue = 0;
        const char* stringValue = nullptr;
        bool boolValue = false;
    };
    static managed::Ref<ZelvoEngine::StoredCall> AddStored(ZelvoEngine::ScriptEventBase& event, const Stored& stored);

    LogMessageCapture m_Log;

private:
    std::vector<int> m_Made;
};

// Sets a registered field (public or not) by name, as the engine's loading of stored fields does.
void SetField(managed::Object& object, const char* name, managed::Object* value);
}  // namespace eventstest
