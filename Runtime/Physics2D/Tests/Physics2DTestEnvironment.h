#pragma once
// The object model started once with the 2D physics classes and a message
// recorder component, and a fixture that gives each test a fresh 2D module
// (manager, world), the 2D settings in their context slot, and game objects
// that it destroys afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Collision2DRecord.h"
#include "TestSupport/Log/LogMessageCapture.h"

class GameObject;
class Physics2DManager;
class PolygonCollider2D;
class Physics2DSettings;
class b2World;

enum TestPhysics2DClassIDs
{
    kMessageRecorder2DClassID = 10,
};

// One message a recorder received.
struct ReceivedMessage2D
{
    std::string name;
    GameObject* receiver = nullptr;
    Object* collider = nullptr;      // trigger messages
    ReceivedCollision2D collision;   // collision messages, as the receiver sees them
};

// Records the 2D contact messages its game object receives.
class MessageRecorder2D : public Component
{
public:
    static constexpr int kClassID = kMessageRecorder2DClassID;
    explicit MessageRecorder2D(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }

    static std::vector<ReceivedMessage2D>& Received();
    // Runs after each recorded message.
    static std::function<void(MessageRecorder2D&, const ReceivedMessage2D&)>& OnMessage();
};

// Stands in for the sprite renderer (its class ID), which this build does not have.
class TestSpriteRenderer : public Component
{
public:
    static constexpr int kClassID = kSpriteRendererClassID;
    explicit TestSpriteRenderer(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    Object* sprite = nullptr;
};

// Stands in for the rect transform (its class ID), which replaces a plain transform when added.
class TestRectTransform : public Transform
{
public:
    explicit TestRectTransform(MemoryLabel label) : Transform(label) {}
    int GetClassIDVirtual() const override { return kRectTransformClassID; }
};

void StartPhysics2DForTests();

// "<game object>:<message>" for each received message, in order.
std::vector<std::string> Deliveries2D();

void ExpectNear2D(const Vector2f& expected, const Vector2f& actual, float tolerance = 1e-4f);

// The object's stored bytes, and reading them back into an object.
std::vector<uint8_t> WriteObject2D(Object& object);
bool ReadObject2D(Object& object, const std::vector<uint8_t>& bytes);

class Physics2DTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a transform and the named components.
    GameObject& Create(const char* name, std::initializer_list<const char*> components = {},
                       const Vector3f& position = Vector3f(0, 0, 0));
    template <class T>
    static T& Get(GameObject& gameObject)
    {
        return *static_cast<T*>(gameObject.QueryComponentDerivedFrom(T::kClassID));
    }
    static Transform& TransformOf(GameObject& gameObject);
    // A polygon collider on a new game object at the origin with these paths.
    PolygonCollider2D& PolygonWithPaths(const std::vector<std::vector<Vector2f>>& paths);
    // Fixed steps of the manager.
    void Step(int count = 1, float fixedDeltaTime = 0.02f);
    Physics2DManager& Manager();
    Physics2DSettings& Settings() { return *m_Settings; }
    b2World& World();

    LogMessageCapture m_Log;

private:
    Physics2DSettings* m_Settings = nullptr;
    std::vector<int> m_GameObjects;
};
