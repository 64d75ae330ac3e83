/*
 * Gives the 2D physics tests a class registry that is set up once per process and a physics module
 * that is started and stopped around each test. SetUp starts the module, then puts new settings
 * into the manager context; TearDown destroys the test's objects and settings before it stops the
 * module. Tests build objects through Create, advance the world through Step and change stored
 * values through the byte helpers. Messages sent to a recorder component pass through one handler
 * into a list shared by all recorders, which SetUp empties.
 */
#include "Runtime/Physics2D/Tests/Physics2DTestEnvironment.h"

#include <box2d/box2d.h>

#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Settings/TimeManager.h"

namespace physics2dtestenvironment_detail
{
void Record(Object* receiver, int messageIndex, MessageData& data)
{
    MessageRecorder2D& recorder = *static_cast<MessageRecorder2D*>(receiver);
    ReceivedMessage2D message;
    message.name = GetMessageHandlerTable().MessageIDToName(messageIndex);
    message.receiver = recorder.GetGameObjectPtr();
    // The receiving field is chosen by the parameter type. For any other type both stay at their
    // defaults, so a test can tell which kind arrived.
    if (data.type == kCollider2DClassID)
        message.collider = data.GetObject();
    else if (data.type == kCollision2DMessageParameter)
        message.collision = GetReceivedCollision2D(*static_cast<const Collision2DRecord*>(data.GetPointer()));
    MessageRecorder2D::Received().push_back(message);
    // Runs after the message is stored, so the callback finds it in Received(). It is handed the
    // local copy, which stays valid even if the callback clears the list.
    if (MessageRecorder2D::OnMessage())
        MessageRecorder2D::OnMessage()(recorder, message);
}

void RegisterRecorderClass()
{
    Object::RegisterClass(kMessageRecorder2DClassID, kComponentClassID, "MessageRecorder2D", sizeof(MessageRecorder2D),
                          ProduceObject<MessageRecorder2D>, false);
}

void RegisterSpriteRendererClass()
{
    // The test class takes the class ID and name of SpriteRenderer, so a lookup by either one
    // finds it.
    Object::RegisterClass(kSpriteRendererClassID, kComponentClassID, "SpriteRenderer", sizeof(TestSpriteRenderer),
                          ProduceObject<TestSpriteRenderer>, false);
}

void RegisterRectTransformClass()
{
    Object::RegisterClass(kRectTransformClassID, kTransformClassID, "RectTransform", sizeof(TestRectTransform),
                          ProduceObject<TestRectTransform>, false);
}

void InitializeRecorderClass()
{
    // All six messages share one handler, which tells them apart by index. Each is registered with
    // its own parameter kind, the type that Record then tests.
    for (const ComponentMessage* message : {&kOnTriggerEnter2D, &kOnTriggerExit2D, &kOnTriggerStay2D,
                                            &kOnCollisionEnter2D, &kOnCollisionExit2D, &kOnCollisionStay2D})
        RegisterMessageHandler(kMessageRecorder2DClassID, *message, Record, message->parameterKind);
}
}

using namespace physics2dtestenvironment_detail;

// A single list for the whole process, in order of delivery. A reference to it stays valid, but
// one to an element may not survive the next message.
std::vector<ReceivedMessage2D>& MessageRecorder2D::Received()
{
    static std::vector<ReceivedMessage2D> received;
    return received;
}

std::function<void(MessageRecorder2D&, const ReceivedMessage2D&)>& MessageRecorder2D::OnMessage()
{
    static std::function<void(MessageRecorder2D&, const ReceivedMessage2D&)> callback;
    return callback;
}

void StartPhysics2DForTests()
{
    static bool started = false;
    // Classes may be registered only once per process, so later calls return here and each fixture
    // can call this freely.
    if (started)
        return;
    started = true;
    SetMainThreadID();
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterTimeManagerClass();
    RegisterPhysics2DClasses();
    // Only the recorder has an init callback, because it alone registers message handlers.
    RegisterClassCallbacks(kMessageRecorder2DClassID, RegisterRecorderClass, InitializeRecorderClass, nullptr,
                           nullptr);
    RegisterClassCallbacks(kSpriteRendererClassID, RegisterSpriteRendererClass, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(kRectTransformClassID, RegisterRectTransformClass, nullptr, nullptr, nullptr);
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    // The table must exist before the init callbacks, which add handlers to it, and is built only
    // after they have all run.
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    // Each test starts the module afresh.
    CleanupPhysics2DModule();
}

// Gives entries such as "ground:OnCollisionEnter2D". Names are read from the receivers now and not
// at delivery, so the receivers must still exist.
std::vector<std::string> Deliveries2D()
{
    std::vector<std::string> deliveries;
    for (const ReceivedMessage2D& message : MessageRecorder2D::Received())
        deliveries.push_back(std::string(message.receiver->GetName()) + ":" + message.name);
    return deliveries;
}

void ExpectNear2D(const Vector2f& expected, const Vector2f& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

std::vector<uint8_t> WriteObject2D(Object& object)
{
    std::vector<uint8_t> bytes;
    // Writing and reading pass the same last argument, 0, so that the bytes of one fit the other.
    WriteObjectToVector(object, bytes, 0);
    return bytes;
}

bool ReadObject2D(Object& object, const std::vector<uint8_t>& bytes)
{
    return ReadObjectFromVector(object, bytes, 0);
}

void Physics2DTest::SetUp()
{
    StartPhysics2DForTests();
    MessageRecorder2D::Received().clear();
    MessageRecorder2D::OnMessage() = nullptr;
    InitializePhysics2DModule();
    m_Settings = static_cast<Physics2DSettings*>(CreateManagerFromCode(kPhysics2DSettingsClassID));
    SetManagerInContext(ManagerContext::kPhysics2DSettings, m_Settings);
    // Cleared last, so that anything logged while starting does not count towards a test's own
    // messages.
    m_Log.Clear();
}

void Physics2DTest::TearDown()
{
    // Dropped before anything is destroyed: a callback may have captured locals of the test body,
    // which are gone by now, and destruction can still send messages.
    MessageRecorder2D::OnMessage() = nullptr;
    // IDs are kept instead of pointers because a test may have destroyed some of its objects;
    // those IDs give null and are skipped.
    for (int instanceID : m_GameObjects)
        if (Object* object = Object::IDToPointer(instanceID))
        {
            GameObject& gameObject = *static_cast<GameObject*>(object);
            Transform* transform = static_cast<Transform*>(gameObject.QueryTransform());
            // Children go with their root.
            if (transform == nullptr || transform->GetParent() == nullptr)
                DestroyGameObjectHierarchy(gameObject);
        }
    m_GameObjects.clear();
    // The context lets go of the settings before they are destroyed, and the module stops last
    // because the objects' bodies live in its world.
    SetManagerInContext(ManagerContext::kPhysics2DSettings, nullptr);
    DestroySingleObject(m_Settings);
    m_Settings = nullptr;
    CleanupPhysics2DModule();
}

GameObject& Physics2DTest::Create(const char* name, std::initializer_list<const char*> components,
                                  const Vector3f& position)
{
    GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform"});
    // The position is set before the components are added, so that a body or collider is made in
    // the right place. Components are added in the order listed.
    TransformOf(gameObject).SetPosition(position);
    for (const char* component : components)
    {
        std::string error;
        EXPECT_NE(AddComponentByName(gameObject, component, &error), nullptr) << error;
    }
    m_GameObjects.push_back(gameObject.GetInstanceID());
    return gameObject;
}

Transform& Physics2DTest::TransformOf(GameObject& gameObject)
{
    return *static_cast<Transform*>(gameObject.QueryTransform());
}

PolygonCollider2D& Physics2DTest::PolygonWithPaths(const std::vector<std::vector<Vector2f>>& paths)
{
    GameObject& gameObject = Create("polygon", {"PolygonCollider2D"});
    PolygonCollider2D& collider = Get<PolygonCollider2D>(gameObject);
    collider.GetPolygon().SetPathCount(static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i)
        collider.GetPolygon().SetPath(static_cast<int>(i), paths[i].data(), static_cast<int>(paths[i].size()));
    // The paths were written straight into the polygon data, so the collider has to be awakened to
    // make its shapes from them.
    collider.AwakeFromLoad(kDefaultAwakeFromLoad);
    return collider;
}

void Physics2DTest::Step(int count, float fixedDeltaTime)
{
    // Steps the manager directly, not through the player loop hook, so no time manager is needed.
    // A count of zero does nothing.
    for (int i = 0; i < count; ++i)
        Manager().Step(fixedDeltaTime);
}

Physics2DManager& Physics2DTest::Manager()
{
    return *GetPhysics2DManager();
}

// Valid only while the module runs: after CleanupPhysics2DModule there is no world, and a restart
// makes another one.
b2World& Physics2DTest::World()
{
    return *GetPhysics2DWorld();
}
