/*
 * Supplies the plumbing behind the transform tests: a recorder class, its message handlers and the
 * fixture methods. A namespace-scope registrar is given the function that registers both the
 * transform and the recorder classes. Messages sent to a recorder's game object reach a free
 * function that appends text to one process-wide log, which SetUp and Record clear. TearDown cuts
 * the links between nodes before it destroys them.
 */
#include "Runtime/Objects/Tests/TransformTestSupport.h"

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Tests/ObjectModelTestEnvironment.h"

namespace transform_test_detail
{
// Carries no state of its own; its class ID is what ties it to the handlers registered below.
class TransformRecorder : public Component
{
public:
    static constexpr int kClassID = kTransformRecorderClassID;
    explicit TransformRecorder(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }
};

std::vector<std::string>& Log()
{
    // Built on the first call, so it does not depend on the order of static initialisation. Tests
    // share it and must clear it.
    static std::vector<std::string> log;
    return log;
}

void RecordMessage(Object* receiver, int messageIndex, MessageData& data)
{
    // The cast holds because this handler is registered for the recorder class, which derives from
    // Component.
    Component* component = static_cast<Component*>(receiver);
    std::string entry = std::string(component->GetName()) + ":" + GetMessageHandlerTable().MessageIDToName(messageIndex);
    if (data.type == kIntMessageParameter)
        entry += ":" + std::to_string(data.GetInt());
    Log().push_back(entry);
}

void RegisterRecorderClass()
{
    // The base must be registered before a class that names it. The transform registration makes
    // the same call, so either may come first.
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kTransformRecorderClassID, kComponentClassID, "TransformRecorder", sizeof(TransformRecorder),
                          ProduceObject<TransformRecorder>, false);
}

void RegisterRecorderHandlers()
{
    // This message carries its change flags as an int, which ends up in the entry; the other three
    // are registered with no parameter.
    RegisterMessageHandler(kTransformRecorderClassID, kOnTransformChanged, RecordMessage, kIntMessageParameter);
    RegisterMessageHandler(kTransformRecorderClassID, kOnBeforeTransformParentChanged, RecordMessage, 0);
    RegisterMessageHandler(kTransformRecorderClassID, kOnTransformParentChanged, RecordMessage, 0);
    RegisterMessageHandler(kTransformRecorderClassID, kOnTransformChildrenChanged, RecordMessage, 0);
}

void RegisterTransformTestClasses()
{
    RegisterTransformClass();
    RegisterClassCallbacks(kTransformRecorderClassID, RegisterRecorderClass, RegisterRecorderHandlers, nullptr, nullptr);
}

const ObjectModelTestClassRegistrar g_TransformTestClasses(RegisterTransformTestClasses);
}

void TransformTest::SetUp()
{
    StartObjectModelForTests();
    Received().clear();
}

void TransformTest::TearDown()
{
    // Links first, so that no destroyed transform is reachable from a living one.
    for (GameObject* gameObject : m_GameObjects)
    {
        Transform* transform = static_cast<Transform*>(gameObject->QueryTransform());
        transform->SetParent(nullptr, Transform::kLinksOnly);
    }
    // A father exists before the children made under it, so going backwards destroys children
    // first.
    for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
        DestroyTestGameObject(**it);
}

Transform& TransformTest::MakeNode(const char* name, Transform* father)
{
    GameObject& gameObject = NewTestGameObject(name);
    // Listed here so that TearDown destroys it; the returned reference is good until then.
    m_GameObjects.push_back(&gameObject);
    Component* component = AddComponent(gameObject, kTransformClassID, nullptr, nullptr);
    EXPECT_NE(nullptr, component);
    Transform& transform = *static_cast<Transform*>(component);
    if (father != nullptr)
        transform.SetParent(father, Transform::kLocalPositionStays);
    return transform;
}

void TransformTest::Record(Transform& transform)
{
    AddComponent(transform.GetGameObject(), kTransformRecorderClassID, nullptr, nullptr);
    // Adding a component may log messages. Clearing also drops entries of recorders added earlier,
    // so call Record for each node before the actions under test.
    Received().clear();
}

std::vector<std::string>& TransformTest::Received()
{
    return transform_test_detail::Log();
}
