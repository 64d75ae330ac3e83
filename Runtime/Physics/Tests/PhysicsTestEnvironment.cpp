/*
 * Sets up the object model once per process and gives each test its own kit, physics manager and
 * empty message list. SetUp installs the fake or the Bullet factories and has to run before
 * anything touches the manager or the scene; TearDown takes objects down first and the kit last.
 * Step runs the fixed behaviours and then the manager, whose messages reach recorder components
 * and end up in one static list shared by all of them. The accessors for the fake kit, and the
 * call log helpers built on them, cast without a check, so they hold only when the fake factories
 * are in use.
 */
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Platform/Physics3D/Cooking.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/ControllerHitReport.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace physicstestenvironment_detail
{
// The one handler behind the messages registered below. It copies what the message points to into
// a ReceivedMessage, because the pointed-to data belongs to the sender and a test looks at it only
// after the step.
void Record(Object* receiver, int messageIndex, MessageData& data)
{
    MessageRecorder& recorder = *static_cast<MessageRecorder*>(receiver);
    ReceivedMessage message;
    message.name = GetMessageHandlerTable().MessageIDToName(messageIndex);
    message.receiver = recorder.GetGameObjectPtr();
    // The parameter kind decides which field is filled; the others keep their defaults, so a test
    // should read only the field that fits the message.
    switch (data.type)
    {
    case kColliderClassID:
        message.collider = data.GetObject();
        break;
    case kFloatMessageParameter:
        message.value = data.GetFloat();
        break;
    case kVector3PointerMessageParameter:
        message.vector = *static_cast<const Vector3f*>(data.GetPointer());
        break;
    case kCollisionMessageParameter:
        message.collision = GetReceivedCollision(*static_cast<const CollisionRecord*>(data.GetPointer()));
        break;
    case kControllerColliderHitMessageParameter:
    {
        const auto& hit = *static_cast<const ControllerHitRecord*>(data.GetPointer());
        // The hit names its collider by ID, which is resolved now, while the message is being
        // handled.
        message.collider = Object::IDToPointer(hit.colliderInstanceID);
        message.vector = hit.normal;
        message.value = hit.moveLength;
        break;
    }
    default:
        break;
    }
    // Stored before the callback runs, so the callback finds its own message in the list. It is
    // handed the local copy, not the list's element, which would move if the callback caused
    // further messages and the list grew.
    MessageRecorder::Received().push_back(message);
    if (MessageRecorder::OnMessage())
        MessageRecorder::OnMessage()(recorder, message);
}

void RegisterRecorderClass()
{
    Object::RegisterClass(kMessageRecorderClassID, kComponentClassID, "MessageRecorder", sizeof(MessageRecorder),
                          ProduceObject<MessageRecorder>, false);
}

void InitializeRecorderClass()
{
    // Only messages named here are recorded; another one would reach the game object without
    // leaving a trace in the list. Each is registered with its own parameter kind, which Record
    // switches on.
    for (const ComponentMessage* message :
         {&kOnTriggerEnter, &kOnTriggerExit, &kOnTriggerStay, &kOnCollisionEnter, &kOnCollisionExit,
          &kOnCollisionStay, &kOnJointBreak, &kOnDidVelocityChange, &kOnControllerColliderHit})
        RegisterMessageHandler(kMessageRecorderClassID, *message, Record, message->parameterKind);
}
}

using namespace physicstestenvironment_detail;

// A static inside the function, so recorders on different objects write to one list and the order
// between receivers is kept. New messages can move the elements, so pointers into it last only
// until the next one.
std::vector<ReceivedMessage>& MessageRecorder::Received()
{
    static std::vector<ReceivedMessage> received;
    return received;
}

std::function<void(MessageRecorder&, const ReceivedMessage&)>& MessageRecorder::OnMessage()
{
    static std::function<void(MessageRecorder&, const ReceivedMessage&)> callback;
    return callback;
}

// Class registration is process-wide and must not be repeated, so later calls return at once.
void StartPhysicsForTests()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetMainThreadID();
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterMeshClasses();
    RegisterPhysicsClasses();
    RegisterTimeManagerClass();
    RegisterClassCallbacks(kMessageRecorderClassID, RegisterRecorderClass, InitializeRecorderClass, nullptr, nullptr);
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    // The table has to exist before the class init callbacks, since InitializeRecorderClass adds
    // its handlers to it, and it can be built only after they have all run.
    CreateMessageHandlerTable();
    // Start-up makes the kit with whatever factory is installed; each test makes its own.
    physics3d::SetPhysicsSDKFactory(physics3d::FakePhysicsSDK::Create);
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    // The init callbacks have just made a kit; it is removed again so that each SetUp starts from
    // none.
    PhysicsManager::CleanupClass();
    physics3d::SetPhysicsSDKFactory(nullptr);
}

void PhysicsTest::SetUp()
{
    StartPhysicsForTests();
    MessageRecorder::Received().clear();
    MessageRecorder::OnMessage() = nullptr;
    // Both factories must be in place before InitializeClass, which makes the kit and the cooking
    // from them.
    physics3d::SetPhysicsSDKFactory(m_Kit == TestKit::kFake ? physics3d::FakePhysicsSDK::Create
                                                            : physics3d::CreateBulletPhysicsSDK);
    physics3d::SetCookingFactory(m_Kit == TestKit::kFake ? physics3d::FakeCooking::Create
                                                         : physics3d::CreateBulletCooking);
    PhysicsManager::InitializeClass();
    m_Manager = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
    SetManagerInContext(ManagerContext::kPhysicsManager, m_Manager);
    // Cleared last, so start-up messages cannot satisfy or spoil what a test expects of the log.
    m_Log.Clear();
}

void PhysicsTest::TearDown()
{
    // The callback may hold references to locals of a test that has ended, and destroying objects
    // could still send messages.
    MessageRecorder::OnMessage() = nullptr;
    // IDs are kept instead of pointers because a test may already have destroyed some of these
    // objects; the lookup then gives null and the entry is skipped.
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
    // Meshes go after the game objects, so no collider is left using one.
    for (int instanceID : m_Meshes)
        if (Object* mesh = Object::IDToPointer(instanceID))
            DestroySingleObject(mesh);
    m_Meshes.clear();
    DestroySingleObject(m_Manager);
    m_Manager = nullptr;
    PhysicsManager::CleanupClass();
    physics3d::SetPhysicsSDKFactory(nullptr);
    physics3d::SetCookingFactory(nullptr);
}

// Components are added in the order given, after the Transform. A failed one is reported with its
// error text, but the object is still returned and listed for TearDown.
GameObject& PhysicsTest::Create(const char* name, std::initializer_list<const char*> components)
{
    GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform"});
    for (const char* component : components)
    {
        std::string error;
        EXPECT_NE(AddComponentByName(gameObject, component, &error), nullptr) << error;
    }
    m_GameObjects.push_back(gameObject.GetInstanceID());
    return gameObject;
}

Transform& PhysicsTest::TransformOf(GameObject& gameObject)
{
    return *static_cast<Transform*>(gameObject.QueryTransform());
}

void PhysicsTest::Step(int count, float fixedDeltaTime)
{
    for (int i = 0; i < count; ++i)
    {
        // Behaviours go first, so forces they apply are part of this same step and not the next.
        GetFixedBehaviourManager().Update();
        m_Manager->FixedUpdate(fixedDeltaTime);
    }
}

physics3d::FakePhysicsSDK& PhysicsTest::FakeSDK()
{
    return *static_cast<physics3d::FakePhysicsSDK*>(GetPhysicsSDK());
}

physics3d::FakeScene& PhysicsTest::FakeMainScene()
{
    return *static_cast<physics3d::FakeScene*>(GetPhysicsScene());
}

physics3d::FakeCooking& PhysicsTest::FakeCooker()
{
    return *static_cast<physics3d::FakeCooking*>(GetPhysicsCooking());
}

Mesh& PhysicsTest::MakeMesh(const std::vector<Vector3f>& positions, const std::vector<uint16_t>& indices,
                            int topology)
{
    Mesh* mesh = CreateMeshObject();
    mesh->SetVertices(positions.data(), positions.size());
    EXPECT_TRUE(mesh->SetTriangles(indices.data(), static_cast<uint32_t>(indices.size()), 0, topology,
                                   kSetTriangles16BitIndices));
    // Noted for TearDown, which destroys the mesh; callers only borrow the reference.
    m_Meshes.push_back(mesh->GetInstanceID());
    return *mesh;
}

std::vector<std::string> PhysicsTest::CallsMatching(const std::string& text)
{
    return FakeSDK().Log().Matching(text);
}

void PhysicsTest::ClearCalls()
{
    FakeSDK().Log().Clear();
}

// Picks this game object's messages out of the shared list, in order of arrival, since the last
// clear.
std::vector<std::string> MessageRecorder::Names() const
{
    std::vector<std::string> names;
    for (const ReceivedMessage& message : Received())
        if (message.receiver == GetGameObjectPtr())
            names.push_back(message.name);
    return names;
}

std::vector<uint8_t> WriteObject(Object& object)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().Init(sink);
    object.TransferWrite(transfer);
    // Writes go through a cache, so the tail would be missing from the bytes without this call.
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// The bytes are read purely in field order, so they have to come from WriteObject on an object of
// the same class.
void ReadObject(Object& object, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    object.TransferRead(transfer);
}

// Compares component by component, so the distance between the two points may be somewhat more
// than the tolerance.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

void ExpectNear(const physics3d::Vec3& expected, const physics3d::Vec3& actual, float tolerance)
{
    ExpectNear(FromKit(expected), FromKit(actual), tolerance);
}
