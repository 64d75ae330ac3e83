#pragma once
// Script-level classes of these tests (assembly "ScriptingCallsTestScripts.dll") and the fixture that
// starts the scripting side with them and this library's calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "TestSupport/Log/LogMessageCapture.h"

class Object;
class Component;
class GameObject;
class Transform;
class MonoManager;

namespace callstest
{
inline constexpr const char* kTestScriptAssembly = "ScriptingCallsTestScripts.dll";

// What the receivers saw, as "<game object name>.<method>(<value>)".
std::vector<std::string>& Received();

// Records "Ping" messages; with s_DestroyOnPing set it destroys its own game object at once.
class Receiver : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Receiver, ZelvoEngine::MonoBehaviour)
public:
    void Ping(managed::Ref<managed::Object> value);
    static bool s_DestroyOnPing;
};

// A receiver of another class (searches by script class tell them apart).
class OtherReceiver : public Receiver
{
    MANAGED_CLASS(OtherReceiver, Receiver)
};

// Engine classes for the shortcut getters: "Camera" and a class derived from it, "Renderer" and one
// derived from it.
enum
{
    kDerivedCameraClassID = 177,
    kDerivedRendererClassID = 178,
};

managed::Image* OpenTestScriptAssembly();

// The scripting engine with the engine's script classes and the test scripts, this library's calls
// registered, the log captured; destroys the game objects it made.
class CallsTest : public ::testing::Test
{
protected:
    CallsTest();
    ~CallsTest() override;

    // An active game object with a Transform (and a parent when given).
    GameObject& Make(const char* name, GameObject* parent = nullptr);
    Transform& TransformOf(GameObject& gameObject);
    managed::Object* Wrap(::Object* object);
    managed::Object* Type(managed::Class* klass);
    managed::Ref<managed::String> Text(const char* text);
    // Adds a script component of the class; its script instance.
    managed::Object* AddScript(GameObject& gameObject, managed::Class* klass);

    LogMessageCapture m_Log;
    std::vector<int> m_Made;
};

// The exception message `body` raises, with its class name in front ("ZelvoException: ...");
// empty when it raises none.
template <class Body>
std::string Raised(Body body)
{
    try
    {
        body();
    }
    catch (const managed::ManagedException& thrown)
    {
        return thrown.GetException()->GetClass()->GetName() + std::string(": ") +
               thrown.GetException()->get_Message()->ToUtf8();
    }
    return {};
}
}  // namespace callstest
