#pragma once
// The engine with its scripting side and 3D physics, started once per process
// the way the player starts them (the physics module's record registers its
// classes and internal calls), and a fixture that gives each test a fresh
// physics kit, a physics manager, a script manager over the engine assembly and
// the test scripts, and game objects it destroys afterwards.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Math/Vector3f.h"
#include "TestSupport/Log/LogMessageCapture.h"

class GameObject;
class MonoBehaviour;
class MonoManager;
class Object;
class PhysicsManager;
class Transform;

namespace scriptphysicstest
{
inline constexpr const char* kTestScriptAssembly = "PhysicsTestScripts.dll";

enum class Kit
{
    kFake,
    kBullet,
};

class ScriptPhysicsTest : public ::testing::Test
{
protected:
    explicit ScriptPhysicsTest(Kit kit) : m_Kit(kit) {}
    void SetUp() override;
    void TearDown() override;

    // An active game object with a transform and the named engine components.
    GameObject& Create(const char* name, std::initializer_list<const char*> components = {},
                       const Vector3f& position = Vector3f(0, 0, 0));
    // A script component of the class on the game object, awoken as when added.
    MonoBehaviour& AddScript(GameObject& gameObject, managed::Class* scriptClass);
    template <class T>
    static T& Get(GameObject& gameObject)
    {
        return *static_cast<T*>(Component(gameObject, T::kClassID));
    }
    // The script wrapper of the game object's component of that engine class.
    template <class T>
    static managed::Ref<T> Script(GameObject& gameObject, int classID)
    {
        return managed::Cast<T>(Wrapper(Component(gameObject, classID)));
    }
    static Object* Component(GameObject& gameObject, int classID);
    static managed::Ref<managed::Object> Wrapper(Object* object);
    static Transform& TransformOf(GameObject& gameObject);
    // Fixed steps as the player loop runs them: behaviours first, then physics.
    void Step(int count = 1, float fixedDeltaTime = 0.02f);
    PhysicsManager& Manager() { return *m_Manager; }

    LogMessageCapture m_Log;

private:
    Kit m_Kit;
    PhysicsManager* m_Manager = nullptr;
    MonoManager* m_ScriptManager = nullptr;
    std::vector<int> m_GameObjects;
};

class FakeKitScriptTest : public ScriptPhysicsTest
{
protected:
    FakeKitScriptTest() : ScriptPhysicsTest(Kit::kFake) {}
};

class BulletKitScriptTest : public ScriptPhysicsTest
{
protected:
    BulletKitScriptTest() : ScriptPhysicsTest(Kit::kBullet) {}
};

// Runs the body as script code runs: a script exception comes back as the
// exception object (null when none was thrown).
template <class F>
managed::Ref<managed::Exception> CatchScriptException(F&& body)
{
    try
    {
        body();
    }
    catch (const managed::ManagedException& thrown)
    {
        return thrown.GetException();
    }
    return {};
}
}  // namespace scriptphysicstest
