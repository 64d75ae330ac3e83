// Creating game objects and adding components from script code, names, hide flags, clones and the
// description of objects.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/ScriptingCalls/Tests/CallResolution.h"
#include "Runtime/ScriptingCalls/Tests/CallsTestScripts.h"
#include "ScriptApi/Core/Object.h"

namespace objectcallstests_detail
{
using namespace callstest;
using ObjectRef = managed::Ref<managed::Object>;
using StringRef = managed::Ref<managed::String>;

// Takes the raw wrapper pointer, so it serves both a held reference and a proxy that is still
// being checked. It gives null for a wrapper without a native object and for a native object of
// another class.
GameObject* NativeGameObject(managed::Object* wrapper)
{
    auto* object = static_cast<::Object*>(ScriptingWrapperToCachedPtr(wrapper));
    return object != nullptr && object->IsDerivedFrom(kGameObjectClassID) ? static_cast<GameObject*>(object) : nullptr;
}

class ObjectCallsTest : public CallsTest
{
protected:
    // A script-level object as "new GameObject(name)" makes it, bound by the constructor's call.
    GameObject* Construct(managed::String* name)
    {
        // Being static, the lookup runs on the first Construct and its result is shared by later
        // ones.
        static auto* create = ResolveCall<void(managed::Object*, managed::String*)>(
            "ZelvoEngine.GameObject::Internal_CreateGameObject(ZelvoEngine.GameObject,System.String)");
        // The proxy starts as a bare script object. The reference keeps hold of it while the call
        // creates the native object and binds the two.
        managed::Ref<ZelvoEngine::Object> proxy = managed::New<ZelvoEngine::Object>();
        create(proxy.Get(), name);
        // The call returns nothing, so the new game object is found through the proxy it was bound
        // to.
        GameObject* gameObject = NativeGameObject(proxy.Get());
        if (gameObject != nullptr)
            m_Made.push_back(gameObject->GetInstanceID());
        // Checks the binding in the other direction: the native object must lead back to this very
        // proxy, not to a second wrapper. It is an EXPECT because gtest's ASSERT macros cannot be
        // used in a function that returns a value.
        EXPECT_EQ(ObjectToScriptingWrapper(gameObject), proxy.Get());
        return gameObject;
    }
};

TEST_F(ObjectCallsTest, CreatedGameObjectsAreNamedAndBoundToTheirScriptObject)
{
    // A null name is allowed and is replaced by the default name. The object also comes with a
    // transform and is active from the start.
    GameObject* unnamed = Construct(nullptr);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_STREQ(unnamed->GetName(), "New Game Object");
    EXPECT_NE(unnamed->QueryTransform(), nullptr);
    EXPECT_TRUE(unnamed->IsActive());
    GameObject* empty = Construct(Text("").Get());
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty->GetName(), "");
}

TEST_F(ObjectCallsTest, AFailedAddIsLoggedAsAPlainMessageAndAnswersNull)
{
    GameObject& gameObject = Make("Holder");
    auto* addByName = ResolveCall<ObjectRef(managed::Object*, managed::String*)>(
        "ZelvoEngine.GameObject::AddComponent(System.String)");
    auto* addByType = ResolveCall<ObjectRef(managed::Object*, managed::Object*)>(
        "ZelvoEngine.GameObject::Internal_AddComponentWithType(System.Type)");
    // An unknown class name raises nothing: the caller sees a null reference, and the reason goes
    // to the log with the class name in it.
    EXPECT_TRUE(addByName(Wrap(&gameObject), Text("NoSuchClass").Get()).IsNull());
    EXPECT_TRUE(m_Log.Contains("Can't add component because class 'NoSuchClass' doesn't exist!"));

    // A script class added by type is registered as a script and runs in a script component.
    ObjectRef added = addByType(Wrap(&gameObject), Type(Receiver::StaticClass()));
    ASSERT_FALSE(added.IsNull());
    EXPECT_EQ(ScriptingObjectGetClass(added.Get()), Receiver::StaticClass());
    // The two are the transform and the script component just added, so the failed add by name
    // above left no component behind.
    EXPECT_EQ(gameObject.GetComponentCount(), 2);
    auto* getByName = ResolveCall<ObjectRef(managed::Object*, managed::String*)>(
        "ZelvoEngine.GameObject::GetComponentByName(System.String)");
    // For a script component the managed object handed out is the script instance itself, so the
    // lookup by name must give the same reference as the add did.
    EXPECT_EQ(getByName(Wrap(&gameObject), Text("Receiver").Get()).Get(), added.Get());
    // An engine component is compared by its native pointer instead, since the test holds no
    // earlier wrapper for the transform.
    EXPECT_EQ(ScriptingWrapperToCachedPtr(getByName(Wrap(&gameObject), Text("Transform").Get()).Get()),
              gameObject.QueryTransform());
    EXPECT_TRUE(getByName(Wrap(&gameObject), Text("").Get()).IsNull());
}

TEST_F(ObjectCallsTest, NamesFlagsClonesAndDescriptions)
{
    GameObject& gameObject = Make("Original");
    auto* setName = ResolveCall<void(managed::Object*, managed::String*)>("ZelvoEngine.Object::set_name(System.String)");
    auto* getName = ResolveCall<StringRef(managed::Object*)>("ZelvoEngine.Object::get_name()");
    auto* setFlags = ResolveCall<void(managed::Object*, int32_t)>("ZelvoEngine.Object::set_hideFlags(ZelvoEngine.HideFlags)");
    auto* getFlags = ResolveCall<int32_t(managed::Object*)>("ZelvoEngine.Object::get_hideFlags()");
    auto* clone = ResolveCall<ObjectRef(managed::Object*)>("ZelvoEngine.Object::Internal_CloneSingle(ZelvoEngine.Object)");
    auto* describe = ResolveCall<StringRef(managed::Object*)>("ZelvoEngine.Object::ToString()");

    // The name is written through the call and then read both from the native object and through
    // the getter, so a setter and getter that agree just with each other would not pass. The flags
    // below are checked in the same way.
    setName(Wrap(&gameObject), Text("Renamed").Get());
    EXPECT_STREQ(gameObject.GetName(), "Renamed");
    EXPECT_EQ(ScriptingStringToCpp(getName(Wrap(&gameObject)).Get()), "Renamed");
    setFlags(Wrap(&gameObject), 2);
    EXPECT_EQ(gameObject.GetHideFlags(), 2);
    EXPECT_EQ(getFlags(Wrap(&gameObject)), 2);

    // The reference is held to the end of the test because the script object is still needed after
    // its native object has been destroyed.
    ObjectRef copy = clone(Wrap(&gameObject));
    GameObject* copied = NativeGameObject(copy.Get());
    ASSERT_NE(copied, nullptr);
    m_Made.push_back(copied->GetInstanceID());
    // The suffix is added to the name at the time of cloning, so "Renamed" gives "Renamed(Clone)"
    // and the first name, "Original", plays no part.
    EXPECT_STREQ(copied->GetName(), "Renamed(Clone)");
    // A description is the object's name, a space and its script class in parentheses.
    EXPECT_EQ(ScriptingStringToCpp(describe(copy.Get()).Get()), "Renamed(Clone) (ZelvoEngine.GameObject)");

    // Destroys the native side while the script object lives on. From here its description reads
    // "null" like that of a real null, while reading its name raises. m_Made holds an ID and not a
    // pointer, so its entry does not dangle.
    DestroyObjectHighLevel(copied, false);
    EXPECT_EQ(ScriptingStringToCpp(describe(copy.Get()).Get()), "null");
    EXPECT_EQ(Raised([&] { getName(copy.Get()); }), "NullReferenceException: ");
    // Describing accepts a null object as well, where the name getter raised for a destroyed one.
    EXPECT_EQ(ScriptingStringToCpp(describe(nullptr).Get()), "null");
}
}  // namespace objectcallstests_detail
