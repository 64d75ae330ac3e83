#pragma once
// The object model started once with the physics classes and a message
// recorder component, and a fixture that gives each test a fresh physics kit
// (the recording fake or Bullet), a physics manager in its context slot, and
// game objects that it destroys afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Physics/CollisionRecord.h"
#include "TestSupport/Log/LogMessageCapture.h"

class GameObject;
class Mesh;
class PhysicsManager;
class Transform;

enum TestPhysicsClassIDs
{
    kMessageRecorderClassID = 10,
};

// One message a recorder received.
struct ReceivedMessage
{
    std::string name;
    GameObject* receiver = nullptr;
    Object* collider = nullptr;      // trigger messages, "OnControllerColliderHit"
    float value = 0.0f;              // "OnJointBreak"; the move length of "OnControllerColliderHit"
    Vector3f vector;                 // "OnDidVelocityChange"; the hit normal of "OnControllerColliderHit"
    ReceivedCollision collision;     // collision messages, as the receiver sees them
};

// Records the physics messages its game object receives and reports a
// message mask of its choosing.
class MessageRecorder : public Component
{
public:
    static constexpr int kClassID = kMessageRecorderClassID;
    explicit MessageRecorder(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
    uint32_t ComputeMessageMask() const override { return messageMask; }

    static std::vector<ReceivedMessage>& Received();
    // Runs after each recorded message.
    static std::function<void(MessageRecorder&, const ReceivedMessage&)>& OnMessage();
    std::vector<std::string> Names() const;

    uint32_t messageMask = 0;
};

void StartPhysicsForTests();

void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f);
void ExpectNear(const physics3d::Vec3& expected, const physics3d::Vec3& actual, float tolerance = 1e-5f);

// The object's stored bytes, and reading them back into an object.
std::vector<uint8_t> WriteObject(Object& object);
void ReadObject(Object& object, const std::vector<uint8_t>& bytes);

enum class TestKit
{
    kFake,
    kBullet,
};

class PhysicsTest : public ::testing::Test
{
protected:
    explicit PhysicsTest(TestKit kit) : m_Kit(kit) {}
    void SetUp() override;
    void TearDown() override;

    // An active game object with a transform and the named components.
    GameObject& Create(const char* name, std::initializer_list<const char*> components = {});
    template <class T>
    static T& Get(GameObject& gameObject)
    {
        return *static_cast<T*>(gameObject.QueryComponentDerivedFrom(T::kClassID));
    }
    static Transform& TransformOf(GameObject& gameObject);
    // Fixed steps as the player loop runs them: behaviours first, then physics.
    void Step(int count = 1, float fixedDeltaTime = 0.02f);
    PhysicsManager& Manager() { return *m_Manager; }
    physics3d::FakePhysicsSDK& FakeSDK();
    physics3d::FakeScene& FakeMainScene();
    physics3d::FakeCooking& FakeCooker();
    // A mesh of these positions with one submesh of the indices, destroyed
    // after the test (unless the test destroyed it).
    Mesh& MakeMesh(const std::vector<Vector3f>& positions, const std::vector<uint16_t>& indices,
                   int topology = 0);
    // Calls recorded by the fake from now on.
    std::vector<std::string> CallsMatching(const std::string& text);
    void ClearCalls();

    LogMessageCapture m_Log;

private:
    TestKit m_Kit;
    PhysicsManager* m_Manager = nullptr;
    std::vector<int> m_GameObjects;
    std::vector<int> m_Meshes;
};

class FakeKitTest : public PhysicsTest
{
protected:
    FakeKitTest() : PhysicsTest(TestKit::kFake) {}
};

class BulletKitTest : public PhysicsTest
{
protected:
    BulletKitTest() : PhysicsTest(TestKit::kBullet) {}
};
