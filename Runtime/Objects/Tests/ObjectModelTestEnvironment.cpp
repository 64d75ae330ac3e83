#include "Runtime/Objects/Tests/ObjectModelTestEnvironment.h"

#include <array>
#include <utility>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/Tests/EngineClassTable.h"

namespace testenvironment_detail
{
// A function-local static, because registrars are static objects in other source files and the
// order in which those are constructed is not fixed. The list comes into being with the first
// push_back, however early that is.
std::vector<ObjectModelTestClassRegistrar::RegisterFunction>& Registrars()
{
    static std::vector<ObjectModelTestClassRegistrar::RegisterFunction> registrars;
    return registrars;
}

// Climbs the base class IDs of the table, so it works before the derivation bitset exists. A class
// counts as derived from itself, and -1 ends the chain.
bool DerivesInTable(int classID, int baseID)
{
    while (classID != -1)
    {
        if (classID == baseID)
            return true;
        // Stays -1 when the ID has no row, which ends the walk instead of looping on the same ID.
        int next = -1;
        for (const ClassTableRow& row : kEngineClassTable)
            if (row.classID == classID)
                next = row.baseClassID;
        classID = next;
    }
    return false;
}

// One factory per class ID: the factory signature carries no class ID.
template <int ID>
Object* ProduceStandInObject(MemoryLabel label, ObjectCreationMode)
{
    void* block = AllocateObjectMemory(sizeof(StandInBehaviour), alignof(StandInBehaviour), label);
    if (DerivesInTable(ID, kBehaviourClassID))
        return new (block) StandInBehaviour(label, ID);
    return new (block) StandInComponent(label, ID);
}

// Expands the indices 0, 1, 2 and so on into one factory instance each, so element N makes objects
// that report class ID N.
template <size_t... IDs>
constexpr std::array<ObjectFactory, sizeof...(IDs)> MakeStandInFactories(std::index_sequence<IDs...>)
{
    return {{&ProduceStandInObject<static_cast<int>(IDs)>...}};
}

// Indexed directly by class ID, so an ID used here has to be below kClassCount.
const std::array<ObjectFactory, kClassCount> kStandInFactories =
    MakeStandInFactories(std::make_index_sequence<kClassCount>());

void RegisterStandIns()
{
    // Bases before subclasses: repeat until nothing more can be registered.
    bool progress = true;
    while (progress)
    {
        progress = false;
        for (const ClassTableRow& row : kEngineClassTable)
        {
            // Real and test classes keep their own record. The check also ends the loop: without
            // it every pass would register something and progress would never stay false.
            if (Object::GetTypeRecord(row.classID) != nullptr)
                continue;
            // A row listed before its base is passed over now and picked up by a later pass. If
            // the base never appears, the row stays unregistered and the loop still ends.
            if (row.baseClassID != -1 && Object::GetTypeRecord(row.baseClassID) == nullptr)
                continue;
            // Only components can stand in; other concrete classes are registered abstract.
            bool isComponent = DerivesInTable(row.classID, kComponentClassID);
            bool concrete = !row.isAbstract && isComponent;
            Object::RegisterClass(row.classID, row.baseClassID, row.name, sizeof(StandInBehaviour),
                                  concrete ? kStandInFactories[row.classID] : nullptr, row.isAbstract);
            progress = true;
        }
    }
}

template <class T>
Object* ProduceTestObject(MemoryLabel label, ObjectCreationMode)
{
    return NewObjectOfClass<T>(label);
}

void RegisterTestClasses()
{
    Object::RegisterClass(kRectTransformClassID, kTransformClassID, "RectTransform", sizeof(StandInRectTransform),
                          ProduceTestObject<StandInRectTransform>, false);
    Object::RegisterClass(kTestReceiverClassID, kComponentClassID, "TestReceiver", sizeof(TestReceiver),
                          ProduceTestObject<TestReceiver>, false);
    Object::RegisterClass(kTestReceiverChildClassID, kTestReceiverClassID, "TestReceiverChild",
                          sizeof(TestReceiverChild), ProduceTestObject<TestReceiverChild>, false);
    Object::RegisterClass(kTestScriptLikeClassID, kBehaviourClassID, "TestScriptLike", sizeof(StandInBehaviour),
                          kStandInFactories[kTestScriptLikeClassID], false);
    Object::RegisterClass(kTestBehaviourClassID, kBehaviourClassID, "TestBehaviour", sizeof(TestBehaviour),
                          ProduceTestObject<TestBehaviour>, false);
}

// The class ID is the receiver's own, while the prefix tells which handler ran. A
// TestReceiverChild that goes through the inherited handler logs "14:" and the message name, and
// through its override "14:child-" and the name.
void LogReceived(Object* receiver, int messageIndex, const char* prefix)
{
    std::string entry = std::to_string(receiver->GetClassIDVirtual()) + ":" + prefix +
                        GetMessageHandlerTable().MessageIDToName(messageIndex);
    TestReceiver::Log().push_back(entry);
    // The class check protects the cast, since script-like receivers also come through here and
    // are not TestReceivers.
    if (TestReceiver::onMessage && receiver->IsDerivedFrom(kTestReceiverClassID))
        TestReceiver::onMessage(*static_cast<TestReceiver*>(receiver), messageIndex);
}

void ReceiverHandler(Object* receiver, int messageIndex, MessageData&)
{
    LogReceived(receiver, messageIndex, "");
}

void ChildOverrideHandler(Object* receiver, int messageIndex, MessageData&)
{
    LogReceived(receiver, messageIndex, "child-");
}

void ScriptLikeHandler(Object* receiver, int messageIndex, MessageData&)
{
    LogReceived(receiver, messageIndex, "script-");
}

// Accepts each message, so the general handler of the script-like class is never passed over.
bool ScriptLikeCanHandle(Object*, int, MessageData&)
{
    return true;
}

void RegisterTestHandlers()
{
    RegisterMessageHandler(kTestReceiverClassID, kOnLayersChanged, ReceiverHandler, 0);
    RegisterMessageHandler(kTestReceiverClassID, kOnDidAddComponent, ReceiverHandler, kComponentClassID);
    RegisterMessageHandler(kTestReceiverClassID, kOnTransformChanged, ReceiverHandler, kIntMessageParameter);
    RegisterMessageHandler(kTestReceiverClassID, kOnTriggerEnter, ReceiverHandler, kColliderClassID);
    // A mismatching parameter class: logged at build time and never dispatched.
    RegisterMessageHandler(kTestReceiverClassID, kOnCollisionEnter, ReceiverHandler, kColliderClassID);
    RegisterMessageHandler(kTestReceiverChildClassID, kOnTriggerEnter, ChildOverrideHandler, 0);
    RegisterAllMessagesHandler(kTestScriptLikeClassID, ScriptLikeHandler, ScriptLikeCanHandle);
}

}

using namespace testenvironment_detail;

ObjectModelTestClassRegistrar::ObjectModelTestClassRegistrar(RegisterFunction registerClasses)
{
    // Only queues the function. StartObjectModelForTests runs the queue once, so a registrar
    // constructed after that has no effect.
    Registrars().push_back(registerClasses);
}

void StartObjectModelForTests()
{
    // Class registration is global to the process, so each fixture may call this freely and only
    // the first call does the work.
    static bool started = false;
    if (started)
        return;
    started = true;

    SetMainThreadID();
    RegisterObjectModelClasses();
    for (auto registerClasses : Registrars())
        registerClasses();
    CallClassRegisterCallbacks();
    RegisterTestClasses();
    RegisterStandIns();
    // Needs the finished hierarchy, so it follows the last registration.
    BuildDerivedFromBitset();

    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    // Handlers are added after the table is created and before it is built, because building turns
    // what was registered into the table used for dispatch.
    RegisterTestHandlers();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
}

// ---- test classes ----

std::vector<std::string>& TestReceiver::Log()
{
    // Shared by all receivers, the child class included, and kept from one test to the next until
    // someone clears it.
    static std::vector<std::string> log;
    return log;
}

void (*TestReceiver::onMessage)(TestReceiver& receiver, int messageIndex) = nullptr;

std::vector<std::string>& TestBehaviour::Log()
{
    static std::vector<std::string> log;
    return log;
}

TestBehaviour::~TestBehaviour() = default;

void TestBehaviour::Update()
{
    // The entry is written before the hook runs, and nothing touches the object after it, so a
    // hook may even destroy this behaviour.
    Log().push_back(name + ".Update");
    if (duringUpdate)
        duringUpdate(*this);
}

void TestBehaviour::FixedUpdate()
{
    Log().push_back(name + ".FixedUpdate");
}

void TestBehaviour::LateUpdate()
{
    Log().push_back(name + ".LateUpdate");
}

// Each manager gets a node of its own, so the behaviour can sit in all three at once.
// RemoveFromManager has to mirror this list.
void TestBehaviour::AddToManager()
{
    GetBehaviourManager().AddBehaviour(m_UpdateNode, executionOrder);
    GetFixedBehaviourManager().AddBehaviour(m_FixedNode, executionOrder);
    GetLateBehaviourManager().AddBehaviour(m_LateNode, executionOrder);
}

void TestBehaviour::RemoveFromManager()
{
    GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedNode);
    GetLateBehaviourManager().RemoveBehaviour(m_LateNode);
}

void TestBehaviour::Deactivate(DeactivateOperation operation)
{
    Log().push_back(name + ".Deactivate");
    Behaviour::Deactivate(operation);
}

void TestBehaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // The mode is logged as its number: a behaviour named "a" that wakes with mode 3 logs
    // "a.Awake3".
    Log().push_back(name + ".Awake" + std::to_string(static_cast<int>(mode)));
    Behaviour::AwakeFromLoad(mode);
}

// ---- helpers ----

GameObject& NewTestGameObject(const char* name)
{
    // Instance ID 0 asks for a fresh run-time ID.
    GameObject* gameObject = static_cast<GameObject*>(
        Object::CreateByClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->SetName(name);
    return *gameObject;
}

Component& AddTestComponent(GameObject& gameObject, int classID)
{
    // The cast is unchecked, so classID must name a registered, concrete component class.
    Component* component =
        static_cast<Component*>(Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.AddComponentInternal(component);
    return *component;
}

void DestroyTestGameObject(GameObject& gameObject)
{
    // Deactivation and the destroy notice come first, while the components are still attached.
    gameObject.Deactivate(kWillDestroyGameObjectDeactivate);
    gameObject.WillDestroyGameObject();
    while (gameObject.GetComponentCount() > 0)
    {
        // Takes index 0 each time because the list shrinks. The component is detached before it is
        // destroyed, so the game object never lists a dead one.
        Component* component = gameObject.GetComponentPtrAtIndex(0);
        gameObject.RemoveComponentAtIndex(0);
        DestroySingleObject(component);
    }
    DestroySingleObject(&gameObject);
}
