// Searches, tags, layers, component lookups, lists and message delivery, checked on the engine's state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/Tests/CallResolution.h"
#include "Runtime/ScriptingCalls/Tests/CallsTestScripts.h"
#include "ScriptApi/Core/ComponentClasses.h"
#include "ScriptApi/Core/Transform.h"

namespace gameobjectcallstests_detail
{
using namespace callstest;
using ObjectRef = managed::Ref<managed::Object>;
using StringRef = managed::Ref<managed::String>;
using ArrayRef = managed::Ref<managed::ArrayBase>;

// Tag values that the fixture registers under the names Enemy and Lonely. No object ever gets the
// second one, so it stands for a defined tag without matches.
constexpr int kEnemyTag = 20101;
constexpr int kLonelyTag = 20102;

// A private field of a script-level list, found by name as script code's reflection would.
template <class T>
T& ListField(managed::Object* list, const char* name)
{
    const managed::Field* field = ScriptingClassGetField(ScriptingObjectGetClass(list), name);
    EXPECT_NE(field, nullptr) << name;
    // The offset counts bytes from the start of the object, hence the step through char*. T must
    // be the field's real type. The result refers to the field itself, so a reference kept by the
    // caller shows later changes.
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(list) + ScriptingFieldGetOffset(field));
}

::Object* Native(const ObjectRef& wrapper)
{
    // Turns a wrapper back into the engine object so that results can be compared by address. A
    // search that found nothing comes out as nullptr.
    return static_cast<::Object*>(ScriptingWrapperToCachedPtr(wrapper.Get()));
}

// Adds the test tags and two shortcuts for path searches to the shared fixture.
class GameObjectCallsTest : public CallsTest
{
protected:
    GameObjectCallsTest()
    {
        // The fixture is built anew for each test but the tag table is global, so the static
        // initializer registers the tags once, during the first test.
        static bool s_Tags = [] {
            RegisterDefaultTagsAndLayers();
            RegisterDefaultTag(kEnemyTag, "Enemy");
            RegisterDefaultTag(kLonelyTag, "Lonely");
            return true;
        }();
        (void)s_Tags;
    }

    ObjectRef Find(const char* path)
    {
        // Resolved at the first use and kept in a static for the later calls.
        static auto* find = ResolveCall<ObjectRef(managed::String*)>("ZelvoEngine.GameObject::Find(System.String)");
        return find(Text(path).Get());
    }
    // Searches from the transform of the given object and returns a Transform wrapper, whereas
    // Find returns a GameObject; expected values have to be of the matching kind.
    ObjectRef FindBelow(GameObject& gameObject, const char* path)
    {
        static auto* find =
            ResolveCall<ObjectRef(managed::Object*, managed::String*)>("ZelvoEngine.Transform::Find(System.String)");
        return find(Wrap(&TransformOf(gameObject)), Text(path).Get());
    }
};

// One tree serves both path searches: by Find over the whole scene and by Transform.Find from a
// starting point. Similar names, twins and an inactive object make the wrong matches possible.
TEST_F(GameObjectCallsTest, PathSearchesFollowTheRules)
{
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    GameObject& grandchild = Make("Grand", &child);
    GameObject& sibling = Make("Sibling", &root);
    GameObject& nested = Make("Nested");
    GameObject& deepChild = Make("Child", &nested);
    GameObject& hidden = Make("Hidden", &root);
    // "Child" is the beginning of this name and "Chil" of both, so comparing only the beginning of
    // a name would give false matches.
    Make("Childish", &root);
    // Two children of one name: only the second holds "Leaf".
    GameObject& twinA = Make("Twin", &root);
    GameObject& twinB = Make("Twin", &root);
    GameObject& leaf = Make("Leaf", &twinB);
    hidden.SetActive(false);
    // Nested now lies at Root/Sibling/Nested, no longer at the top. "Nested/Child" must still be
    // found, since a path without a leading slash may start at an object further down.
    TransformOf(nested).SetParent(&TransformOf(sibling), Transform::kLocalPositionStays);

    struct Case
    {
        const char* path;
        ::Object* expected;
    };
    // A leading slash ties the path to the top level, so "/Child" finds nothing. Names must match
    // in full: "Roo" does not find Root. The inactive object is missed by its name and by its full
    // path.
    const Case scene[] = {
        {"", nullptr},           {"/", nullptr},           {"Root", &root},        {"/Root", &root},
        {"/Child", nullptr},     {"Root/Child/Grand", &grandchild}, {"Nested/Child", &deepChild},
        {"Roo", nullptr},        {"Root/Hidden", nullptr}, {"Hidden", nullptr},    {"Root/Twin/Leaf", &leaf},
        {"Root/Chil", nullptr},
    };
    for (const Case& c : scene)
        EXPECT_EQ(Native(Find(c.path)), c.expected) << '"' << c.path << '"';

    // Paths are read from Child: an empty one gives Child itself and ".." its parent. "../Twin"
    // gives the first twin, but "../Twin/Leaf" has to go on to the second, as the first has no
    // Leaf. "../../.." climbs past the top and finds nothing.
    const Case below[] = {
        {"", &TransformOf(child)},
        {"..", &TransformOf(root)},
        {"../Sibling", &TransformOf(sibling)},
        {"Grand", &TransformOf(grandchild)},
        {"Gran", nullptr},
        {"../Twin", &TransformOf(twinA)},
        {"../Twin/Leaf", &TransformOf(leaf)},
        {"/Root/Child", &TransformOf(child)},
        {"../../..", nullptr},
    };
    for (const Case& c : below)
        EXPECT_EQ(Native(FindBelow(child, c.path)), c.expected) << '"' << c.path << '"';
}

// The objects at both depths exist, so a null for the longer path comes from the limit and not
// from a missing child.
TEST_F(GameObjectCallsTest, PathLookupsStopAtTheNestingLimit)
{
    // A chain deeper than the limit: each step nests one lookup.
    GameObject* current = &Make("Link");
    // Keeps hold of the first link, because `current` moves down with each step and the searches
    // start at the top.
    GameObject& top = *current;
    std::string path;
    for (int i = 0; i < 2100; ++i)
    {
        current = &Make("Link", current);
        // The first step adds 4 characters and each later one 5, so n steps take 5n - 1. The first
        // 1990 steps are therefore the first 9949 characters, which is where the shorter path is
        // cut.
        path += i == 0 ? "Link" : "/Link";
    }
    // 1990 steps stay within the limit; 2100 go past it.
    EXPECT_NE(Native(FindBelow(top, path.substr(0, 5 * 1990 - 1).c_str())), nullptr);
    // Past the limit the search answers with null and does not raise.
    EXPECT_EQ(Native(FindBelow(top, path.c_str())), nullptr);
}

// Separates three cases that are easily mixed up: a defined tag with objects, a defined tag
// without any, which gives null, and an undefined name, which raises.
TEST_F(GameObjectCallsTest, TagsFindEarliestFirstAndUndefinedNamesRaise)
{
    GameObject& first = Make("First");
    GameObject& second = Make("Second");
    GameObject& inactive = Make("Inactive");
    Make("Untagged");
    auto* setTag = ResolveCall<void(managed::Object*, managed::String*)>("ZelvoEngine.GameObject::set_tag(System.String)");
    // Second is tagged before First although it was made later, so the results below show that the
    // order of tagging counts and not the order of creation.
    for (GameObject* gameObject : {&second, &first, &inactive})
        setTag(Wrap(gameObject), Text("Enemy").Get());
    // Deactivated after it was tagged: it keeps its tag but drops out of the searches, so two
    // objects are expected and not three.
    inactive.SetActive(false);
    EXPECT_EQ(first.GetTag(), kEnemyTag);

    auto* findOne = ResolveCall<ObjectRef(managed::String*)>("ZelvoEngine.GameObject::FindGameObjectWithTag(System.String)");
    auto* findAll = ResolveCall<ArrayRef(managed::String*)>("ZelvoEngine.GameObject::FindGameObjectsWithTag(System.String)");
    EXPECT_EQ(Native(findOne(Text("Enemy").Get())), &second);
    ArrayRef all = findAll(Text("Enemy").Get());
    ASSERT_EQ(ScriptingArrayLength(all.Get()), 2);
    EXPECT_EQ(ScriptingWrapperToCachedPtr(ScriptingArrayGetObject(all.Get(), 0)), &second);
    EXPECT_EQ(ScriptingWrapperToCachedPtr(ScriptingArrayGetObject(all.Get(), 1)), &first);
    EXPECT_TRUE(findOne(Text("Lonely").Get()).IsNull());
    // The untagged value is never searched.
    EXPECT_TRUE(findOne(Text("Untagged").Get()).IsNull());

    auto* compare = ResolveCall<bool(managed::Object*, managed::String*)>(
        "ZelvoEngine.GameObject::CompareTag(System.String)");
    EXPECT_TRUE(compare(Wrap(&first), Text("Enemy").Get()));
    EXPECT_FALSE(compare(Wrap(&first), Text("Lonely").Get()));
    // An unknown name raises even in a comparison, where plain false might be expected; false is
    // kept for defined tags that differ.
    EXPECT_EQ(Raised([&] { compare(Wrap(&first), Text("Nope").Get()); }), "ZelvoException: Tag: Nope is not defined!");
    EXPECT_EQ(Raised([&] { findOne(Text("Nope").Get()); }), "ZelvoException: Tag: Nope is not defined!");

    auto* getTag = ResolveCall<StringRef(managed::Object*)>("ZelvoEngine.GameObject::get_tag()");
    EXPECT_EQ(ScriptingStringToCpp(getTag(Wrap(&first)).Get()), "Enemy");
    // Set by number on the engine object, which avoids the name lookup in set_tag. No name is
    // registered here for 31999, so reading the tag as a name raises.
    first.SetTag(31999);
    EXPECT_EQ(Raised([&] { getTag(Wrap(&first)); }), "ZelvoException: GameObject has undefined tag!");
}

// A refused layer leaves the old value and logs a message but raises nothing.
TEST_F(GameObjectCallsTest, LayersOutsideTheRangeAreRefusedAndStaticIsAlwaysFalse)
{
    GameObject& gameObject = Make("Layered");
    auto* setLayer = ResolveCall<void(managed::Object*, int32_t)>("ZelvoEngine.GameObject::set_layer(System.Int32)");
    auto* getLayer = ResolveCall<int32_t(managed::Object*)>("ZelvoEngine.GameObject::get_layer()");
    // The highest layer allowed. It differs from both bad values and stays in place as the value
    // that a refused call must not change.
    setLayer(Wrap(&gameObject), 31);
    // 32 is one above the range and -1 one below. The log is cleared in each pass so that a
    // message from the first cannot satisfy the second.
    for (int32_t bad : {32, -1})
    {
        m_Log.Clear();
        setLayer(Wrap(&gameObject), bad);
        EXPECT_EQ(getLayer(Wrap(&gameObject)), 31);
        EXPECT_TRUE(m_Log.Contains("The layer needs to be in the range [0...31]"));
    }

    auto* isStatic = ResolveCall<bool(managed::Object*)>("ZelvoEngine.GameObject::get_isStatic()");
    auto* setStatic = ResolveCall<void(managed::Object*, bool)>("ZelvoEngine.GameObject::set_isStatic(System.Boolean)");
    // The setter accepts true without an error, and the getter still answers false.
    setStatic(Wrap(&gameObject), true);
    EXPECT_FALSE(isStatic(Wrap(&gameObject)));
    // The reference keeps the managed wrapper alive past the destruction of its game object.
    // Although the answer is false for any live object, the getter still has to raise once the
    // object is gone.
    managed::Ref<managed::Object> held(Wrap(&gameObject));
    DestroyObjectHighLevel(&gameObject, false);
    EXPECT_EQ(Raised([&] { isStatic(held.Get()); }), "NullReferenceException: ");
}

// Two failures with different exceptions: a live component without a game object is reported as
// not attached, a destroyed one as a null reference.
TEST_F(GameObjectCallsTest, ComponentCallsRefuseADetachedOrDestroyedComponent)
{
    auto* getTransform =
        ResolveCall<ObjectRef(managed::Object*)>("ZelvoEngine.Component::InternalGetTransform()");
    auto* getComponent = ResolveCall<ObjectRef(managed::Object*, managed::Object*)>(
        "ZelvoEngine.Component::GetComponent(System.Type)");
    managed::Object* transformType = Type(ZelvoEngine::Transform::StaticClass());

    // A transform made on its own belongs to no game object.
    ::Object* detached = Object::CreateByClassID(kTransformClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(detached, nullptr);
    ObjectRef detachedWrapper(Wrap(detached));
    const char* kNotAttached = "ZelvoException: The component is not attached to any game object!";
    EXPECT_EQ(Raised([&] { getTransform(detachedWrapper.Get()); }), kNotAttached);
    // Even the component's own type is refused, so the attachment is checked before the search
    // starts.
    EXPECT_EQ(Raised([&] { getComponent(detachedWrapper.Get(), transformType); }), kNotAttached);
    // The wrapper outlives the engine object. The same call now gives the null reference, so being
    // destroyed is noticed before being detached.
    DestroySingleObject(detached);
    EXPECT_EQ(Raised([&] { getTransform(detachedWrapper.Get()); }), "NullReferenceException: ");

    // An attached one answers until its game object is destroyed.
    GameObject& gameObject = Make("Holder");
    ObjectRef attached(Wrap(&TransformOf(gameObject)));
    // Compares the managed objects and not the engine ones: the call hands back the very wrapper
    // that already exists.
    EXPECT_EQ(getTransform(attached.Get()).Get(), attached.Get());
    EXPECT_EQ(getComponent(attached.Get(), transformType).Get(), attached.Get());
    // Destroying the game object takes its transform along, so the wrapper held here loses its
    // engine object as well.
    DestroyObjectHighLevel(&gameObject, false);
    EXPECT_EQ(Raised([&] { getComponent(attached.Get(), transformType); }), "NullReferenceException: ");
}

// The tree is Root with children A and B, and A1 below A. A is inactive and makes A1 inactive with
// it. Each search is checked for which components it gives and in which order.
TEST_F(GameObjectCallsTest, ComponentSearchesVisitInOrderAndFillLists)
{
    GameObject& root = Make("Root");
    GameObject& a = Make("A", &root);
    GameObject& a1 = Make("A1", &a);
    GameObject& b = Make("B", &root);
    managed::Object* onRoot = AddScript(root, Receiver::StaticClass());
    // Added before the script on A, so the result order cannot come from the order of adding. A
    // search for Receiver also returns this OtherReceiver, so kinds match and not just the exact
    // class.
    managed::Object* onA1 = AddScript(a1, OtherReceiver::StaticClass());
    managed::Object* onA = AddScript(a, Receiver::StaticClass());
    managed::Object* onB = AddScript(b, Receiver::StaticClass());
    a.SetActive(false);

    auto* getComponent = ResolveCall<ObjectRef(managed::Object*, managed::Object*)>(
        "ZelvoEngine.GameObject::GetComponent(System.Type)");
    // Inactive objects are searched by the single search.
    EXPECT_EQ(getComponent(Wrap(&a), Type(Receiver::StaticClass())).Get(), onA);
    // The match works in one direction: A holds a plain Receiver, which does not count as an
    // OtherReceiver.
    EXPECT_TRUE(getComponent(Wrap(&a), Type(OtherReceiver::StaticClass())).IsNull());
    EXPECT_EQ(Raised([&] { getComponent(Wrap(&a), nullptr); }), "ArgumentException: Type cannot be null.");

    // As the results below show, the second flag extends the search beyond the object itself, the
    // third includes inactive objects, and the fourth goes up through the parents instead of down
    // through the children.
    auto* getComponents = ResolveCall<ArrayRef(managed::Object*, managed::Object*, bool, bool, bool, bool)>(
        "ZelvoEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,System.Boolean)");
    auto elements = [](const ArrayRef& array) {
        std::vector<managed::Object*> out;
        for (int i = 0; i < ScriptingArrayLength(array.Get()); ++i)
            out.push_back(ScriptingArrayGetObject(array.Get(), i));
        return out;
    };
    using List = std::vector<managed::Object*>;
    managed::Object* receiverType = Type(Receiver::StaticClass());
    // A1 comes before B, so each child's subtree is finished before the next child; a search level
    // by level would give A, B, A1.
    EXPECT_EQ(elements(getComponents(Wrap(&root), receiverType, true, true, true, false)), (List{onRoot, onA, onA1, onB}));
    // Children of a skipped object are visited, and skipped themselves while inactive in hierarchy.
    EXPECT_EQ(elements(getComponents(Wrap(&root), receiverType, true, true, false, false)), (List{onRoot, onB}));
    // Upwards the order starts at the object itself and ends at the top.
    EXPECT_EQ(elements(getComponents(Wrap(&a1), receiverType, true, true, true, true)), (List{onA1, onA, onRoot}));
    EXPECT_EQ(elements(getComponents(Wrap(&root), receiverType, true, false, true, false)), (List{onRoot}));

    // The list form: a longer backing array keeps its length with nulls after the matches.
    auto* forList = ResolveCall<void(managed::Object*, managed::Object*, managed::Object*, bool, bool, bool, managed::Object*)>(
        "ZelvoEngine.GameObject::GetComponentsForListInternal(System.Type,System.Type,System.Boolean,System.Boolean,"
        "System.Boolean,System.Object)");
    auto list = managed::New<managed::List<managed::Ref<ZelvoEngine::Component>>>();
    // The nulls are there to make the backing array longer than the four matches. They are
    // replaced, so the count falls from 6 to 4.
    for (int i = 0; i < 6; ++i)
        list->Add(nullptr);
    // Read from the list and not assumed, since the list decides how far it grows; it is at least
    // 6.
    const int capacity = ScriptingArrayLength(ListField<managed::ArrayBase*>(list.Get(), "m_Items"));
    // The version is copied, to keep its value from before the call, while `items` below is a
    // reference and would show a replaced array.
    int32_t version = ListField<int32_t>(list.Get(), "m_Version");
    managed::ArrayBase*& items = ListField<managed::ArrayBase*>(list.Get(), "m_Items");
    // The type searched for and the list's element type are passed separately: Receiver objects go
    // into a list of Component.
    forList(Wrap(&root), receiverType, Type(ZelvoEngine::Component::StaticClass()), true, true, false, list.Get());
    ASSERT_EQ(list->get_Count(), 4);
    EXPECT_EQ(ScriptingArrayLength(items), capacity);
    // The version goes up by one for the whole fill, not by one for each element.
    EXPECT_EQ(ListField<int32_t>(list.Get(), "m_Version"), version + 1);
    EXPECT_EQ(list->get_Item(3).Get(), onB);
    // Index 4 is the first slot after the matches; the next check takes the last one. Both held
    // nulls from the start or were overwritten with them.
    EXPECT_EQ(ScriptingArrayGetObject(items, 4), nullptr);
    EXPECT_EQ(ScriptingArrayGetObject(items, capacity - 1), nullptr);
    // A shorter one is replaced by one of exactly the matches' length.
    auto shortList = managed::New<managed::List<managed::Ref<ZelvoEngine::Component>>>();
    forList(Wrap(&root), receiverType, Type(ZelvoEngine::Component::StaticClass()), true, true, false, shortList.Get());
    EXPECT_EQ(ScriptingArrayLength(ListField<managed::ArrayBase*>(shortList.Get(), "m_Items")), 4);
    EXPECT_EQ(shortList->get_Item(0).Get(), onRoot);
    EXPECT_EQ(Raised([&] { forList(Wrap(&root), receiverType, receiverType, true, true, false, nullptr); }),
              "ArgumentException: The results list cannot be null");

    // Lists of other classes in turn, and an object that is no list between them: each is filled
    // through its own class's fields.
    auto typed = managed::New<managed::List<managed::Ref<Receiver>>>();
    // With the first flag false only B itself is searched, so there is one match, and the list's
    // class differs from that of the two before.
    forList(Wrap(&b), receiverType, receiverType, false, true, false, typed.Get());
    ASSERT_EQ(typed->get_Count(), 1);
    EXPECT_EQ(typed->get_Item(0).Get(), onB);
    // A game object wrapper is not null but is no list either; it is refused with the same message
    // as null.
    EXPECT_EQ(Raised([&] { forList(Wrap(&b), receiverType, receiverType, false, true, false, Wrap(&b)); }),
              "ArgumentException: The results list cannot be null");
    forList(Wrap(&a1), Type(OtherReceiver::StaticClass()), Type(ZelvoEngine::Component::StaticClass()), false, true, false,
            shortList.Get());
    ASSERT_EQ(shortList->get_Count(), 1);
    EXPECT_EQ(shortList->get_Item(0).Get(), onA1);
    // Back to the list used two fills ago. It held one element and now needs four, so its array
    // has to grow again.
    forList(Wrap(&root), receiverType, receiverType, true, true, false, typed.Get());
    EXPECT_EQ(typed->get_Count(), 4);
}

// Received() gathers a line for each message that arrives, in order. It is shared, so it is
// cleared between the checks.
TEST_F(GameObjectCallsTest, MessagesReachActiveReceiversAndStopWhenTheObjectDies)
{
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    GameObject& grandchild = Make("Grand", &child);
    GameObject& sleeper = Make("Sleeper", &root);
    for (GameObject* gameObject : {&root, &child, &grandchild, &sleeper})
        AddScript(*gameObject, Receiver::StaticClass());
    // A second receiver on Child, which is why Child appears twice in the expected lists.
    AddScript(child, OtherReceiver::StaticClass());
    sleeper.SetActive(false);

    auto* send = ResolveCall<void(managed::Object*, managed::String*, managed::Object*, int32_t)>(
        "ZelvoEngine.GameObject::SendMessage(System.String,System.Object,ZelvoEngine.SendMessageOptions)");
    auto* upwards = ResolveCall<void(managed::Object*, managed::String*, managed::Object*, int32_t)>(
        "ZelvoEngine.GameObject::SendMessageUpwards(System.String,System.Object,ZelvoEngine.SendMessageOptions)");
    auto* broadcast = ResolveCall<void(managed::Object*, managed::String*, managed::Object*, int32_t)>(
        "ZelvoEngine.GameObject::BroadcastMessage(System.String,System.Object,ZelvoEngine.SendMessageOptions)");
    StringRef ping = Text("Ping");
    StringRef value = Text("v");

    broadcast(Wrap(&root), ping.Get(), value.Get(), 0);
    // A broadcast reaches a parent before its children. Sleeper is missing because it is inactive.
    EXPECT_EQ(Received(), (std::vector<std::string>{"Root.Ping(v)", "Child.Ping(v)", "Child.Ping(v)", "Grand.Ping(v)"}));
    Received().clear();
    upwards(Wrap(&grandchild), ping.Get(), value.Get(), 0);
    // The same receivers in the opposite order of levels: from Grand up to Root.
    EXPECT_EQ(Received(), (std::vector<std::string>{"Grand.Ping(v)", "Child.Ping(v)", "Child.Ping(v)", "Root.Ping(v)"}));
    Received().clear();
    m_Log.Clear();
    // With option 1 a message that nobody takes leaves no log entry, whether the object is
    // inactive or no receiver has the method.
    send(Wrap(&sleeper), ping.Get(), value.Get(), 1);
    send(Wrap(&root), Text("NoSuchMethod").Get(), nullptr, 1);
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(m_Log.Count(), 0u);

    // The first receiver destroys the game object: the second is not reached.
    Receiver::s_DestroyOnPing = true;
    // Taken before the message, because `child` refers to a destroyed object afterwards and must
    // not be used; the id can still be looked up safely.
    int childID = child.GetInstanceID();
    send(Wrap(&child), ping.Get(), value.Get(), 0);
    EXPECT_EQ(Received(), (std::vector<std::string>{"Child.Ping(v)"}));
    EXPECT_EQ(Object::IDToPointer(childID), nullptr);
}
// Viewer holds a FlareCamera and a StripeRenderer, Eye a plain Camera, so the exact rule for
// cameras and the looser one for renderers can be compared.
TEST_F(GameObjectCallsTest, ShortcutsAndTypeSearchesMatchCamerasExactlyAndRenderersByKind)
{
    GameObject& gameObject = Make("Viewer");
    gameObject.SetActive(false);
    std::string error;
    ASSERT_NE(AddComponentByName(gameObject, "FlareCamera", &error), nullptr) << error;
    ASSERT_NE(AddComponentByName(gameObject, "StripeRenderer", nullptr), nullptr);
    // The indexes follow the order of adding, after the component that the game object already has
    // at index 0.
    Component* flare = gameObject.GetComponentPtrAtIndex(1);
    Component* stripe = gameObject.GetComponentPtrAtIndex(2);

    auto* camera = ResolveCall<ObjectRef(managed::Object*)>("ZelvoEngine.GameObject::get_camera()");
    auto* renderer = ResolveCall<ObjectRef(managed::Object*)>("ZelvoEngine.GameObject::get_renderer()");
    auto* componentCamera = ResolveCall<ObjectRef(managed::Object*)>("ZelvoEngine.Component::get_camera()");
    auto* getComponent = ResolveCall<ObjectRef(managed::Object*, managed::Object*)>(
        "ZelvoEngine.GameObject::GetComponent(System.Type)");
    managed::Object* cameraType = Type(ZelvoEngine::Camera::StaticClass());

    // Only the exact class is a camera; any kind of renderer is a renderer; inactive objects count.
    EXPECT_TRUE(camera(Wrap(&gameObject)).IsNull());
    EXPECT_TRUE(getComponent(Wrap(&gameObject), cameraType).IsNull());
    EXPECT_EQ(Native(renderer(Wrap(&gameObject))), stripe);
    GameObject& eye = Make("Eye");
    ASSERT_NE(AddComponentByName(eye, "Camera", &error), nullptr) << error;
    Component* exact = eye.GetComponentPtrAtIndex(1);
    EXPECT_EQ(Native(camera(Wrap(&eye))), exact);
    // Asked through the transform, so the call has to go from the component to its game object and
    // find the camera there.
    EXPECT_EQ(Native(componentCamera(Wrap(eye.QueryTransform()))), exact);
    EXPECT_EQ(Native(getComponent(Wrap(&eye), cameraType)), exact);

    auto* componentGameObject = ResolveCall<ObjectRef(managed::Object*)>("ZelvoEngine.Component::InternalGetGameObject()");
    // Not being found as a camera does not make it less of a component: its wrapper still leads to
    // its game object.
    EXPECT_EQ(Native(componentGameObject(Wrap(flare))), &gameObject);
}
// A search remembers the last type it was asked with; a change of the class tables in between
// must be seen by the next search.
TEST_F(GameObjectCallsTest, TypeSearchesFollowAChangeOfTheClassTables)
{
    GameObject& eye = Make("Eye");
    std::string error;
    ASSERT_NE(AddComponentByName(eye, "Camera", &error), nullptr) << error;
    Component* camera = eye.GetComponentPtrAtIndex(1);
    auto* getComponent = ResolveCall<ObjectRef(managed::Object*, managed::Object*)>(
        "ZelvoEngine.GameObject::GetComponent(System.Type)");
    // The same type object is used for all the searches, so a different result can only come from
    // the changed tables.
    managed::Object* cameraType = Type(ZelvoEngine::Camera::StaticClass());
    // Asked twice in a row: the first search may fill what is remembered and the second may use
    // it, so the change below meets a remembered type.
    EXPECT_EQ(Native(getComponent(Wrap(&eye), cameraType)), camera);
    EXPECT_EQ(Native(getComponent(Wrap(&eye), cameraType)), camera);

    // Unmapped, the class is searched as a script class, which no engine component matches.
    GetMonoManager().SetScriptingClassForClassID(kCameraClassID, nullptr);
    // An EXPECT and not an ASSERT, so a failure here does not skip the rebuild that follows.
    EXPECT_TRUE(getComponent(Wrap(&eye), cameraType).IsNull());
    // Restores the mapping for this test's last check and for later tests, as the class tables are
    // global.
    GetMonoManager().RebuildClassIDToScriptingClass();
    EXPECT_EQ(Native(getComponent(Wrap(&eye), cameraType)), camera);
}
}  // namespace gameobjectcallstests_detail
