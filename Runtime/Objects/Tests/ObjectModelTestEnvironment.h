#pragma once
// Starts the object model once per test run, as engine start-up would: the
// object model's classes, any classes a test file adds with
// ObjectModelTestClassRegistrar, stand-ins for every other class of the
// engine class table (so the rule tables see the real names and bases), and
// a few test classes under unused class IDs. Then the message table is built.

#include <string>
#include <vector>

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/Transform.h"
#include "TestSupport/Log/LogMessageCapture.h"

// Unused class IDs that the tests use for their own classes; 7 stays unregistered.
enum TestClassIDs
{
    kUnregisteredTestClassID = 7,
    kTestReceiverClassID = 10,      // Component; native handlers, records what it receives
    kTestReceiverChildClassID = 14, // TestReceiver subclass; overrides one handler
    kTestScriptLikeClassID = 16,    // Behaviour with a general handler, like script components
    kTestBehaviourClassID = 17,     // Behaviour in all three update passes
};

// Adds class callbacks before the object model starts (construct it as a static object).
struct ObjectModelTestClassRegistrar
{
    typedef void (*RegisterFunction)();
    explicit ObjectModelTestClassRegistrar(RegisterFunction registerClasses);
};

void StartObjectModelForTests();

// A stand-in for an engine class: a plain component, behaviour or object that
// reports the class ID it was made for.
class StandInComponent : public Component
{
public:
    StandInComponent(MemoryLabel label, int classID) : Component(label), m_ClassID(classID) {}
    int GetClassIDVirtual() const override { return m_ClassID; }

private:
    int m_ClassID;
};

class StandInBehaviour : public Behaviour
{
public:
    StandInBehaviour(MemoryLabel label, int classID) : Behaviour(label), m_ClassID(classID) {}
    int GetClassIDVirtual() const override { return m_ClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
    int m_ClassID;
};

// Stands in for the rect transform of the UI canvas: a Transform under class ID 224.
class StandInRectTransform : public Transform
{
public:
    explicit StandInRectTransform(MemoryLabel label) : Transform(label) {}
    int GetClassIDVirtual() const override { return kRectTransformClassID; }
};

// Records the messages it receives, as "<class id>:<message name>".
class TestReceiver : public Component
{
public:
    static constexpr int kClassID = kTestReceiverClassID;
    explicit TestReceiver(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }

    static std::vector<std::string>& Log();
    // Called on every received message, after it is logged.
    static void (*onMessage)(TestReceiver& receiver, int messageIndex);
    uint32_t messageMaskToReport = 0;
    uint32_t lastMaskSet = 0;
    uint32_t ComputeMessageMask() const override { return messageMaskToReport; }
    void SetMessageMask(uint32_t mask) override { lastMaskSet = mask; }
};

class TestReceiverChild : public TestReceiver
{
public:
    static constexpr int kClassID = kTestReceiverChildClassID;
    explicit TestReceiverChild(MemoryLabel label) : TestReceiver(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
};

// Records every call into a shared log as "<name>.<operation>".
class TestBehaviour : public Behaviour
{
public:
    static constexpr int kClassID = kTestBehaviourClassID;
    explicit TestBehaviour(MemoryLabel label)
        : Behaviour(label), m_UpdateNode(this), m_FixedNode(this), m_LateNode(this)
    {
    }
    ~TestBehaviour() override;
    int GetClassIDVirtual() const override { return kClassID; }

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Deactivate(DeactivateOperation operation) override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    static std::vector<std::string>& Log();

    std::string name;
    int executionOrder = 0;
    // Runs inside Update, after logging.
    void (*duringUpdate)(TestBehaviour& self) = nullptr;
    TestBehaviour* other = nullptr;

private:
    BehaviourManagerNode m_UpdateNode;
    BehaviourManagerNode m_FixedNode;
    BehaviourManagerNode m_LateNode;
};

class GameObject;
// A new inactive game object with a run-time instance ID (not yet awake).
GameObject& NewTestGameObject(const char* name);
// Creates a component of the class (through the registry) and adds it.
Component& AddTestComponent(GameObject& gameObject, int classID);
// Destroys a game object with its components, the way the tests need it.
void DestroyTestGameObject(GameObject& gameObject);
