/*
 * Exercises how scripts create, destroy and find engine objects, and how a native record gets its
 * managed wrapper. The tests call the script-facing functions directly, then check the returned
 * wrappers, the captured log and whether an instance ID still leads to an object. Destruction
 * comes in two stages, a request and a later run of the delayed calls, so those tests move the
 * clock and start the run themselves.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptObjectCreation.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/BridgeTestScripts.h"
#include "Runtime/Mono/Tests/BridgeTestSupport.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptApi/Core/ScriptableObject.h"

using namespace bridgetest;

namespace scriptobjectcreationtests_detail
{
class ScriptObjectCreationTest : public BridgeTest
{
protected:
    managed::Object* TypeOf(managed::Class* klass) { return ScriptingClassGetSystemType(klass); }
};

// The child comes first. The link is made between the transforms, since they carry the hierarchy.
void Parent(GameObject& child, GameObject& parent)
{
    GetTransformOf(child)->SetParent(GetTransformOf(parent));
}
}  // namespace scriptobjectcreationtests_detail

using namespace scriptobjectcreationtests_detail;

TEST_F(ScriptObjectCreationTest, ScriptObjectsAreCreatedByNameOnlyForScriptableObjectScripts)
{
    // Creation by name looks for a script asset, so both have to exist first. That separates the
    // two failures below: Recorder is found but has the wrong base class, while Missing is not
    // found at all.
    MonoScript* asset = CreateMonoScriptForClass(Asset::StaticClass());
    MonoScript* recorder = CreateMonoScriptForClass(Recorder::StaticClass());
    managed::Object* made = CreateScriptableObjectFromName("Asset");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CreateScriptableObjectFromName("Recorder"), nullptr);
    EXPECT_TRUE(m_Log.Contains("Instance of Recorder couldn't be created. The the script class needs to derive from "
                               "ScriptableObject."));
    EXPECT_EQ(CreateScriptableObjectFromName("Missing"), nullptr);
    EXPECT_TRUE(m_Log.Contains("Instance of Missing couldn't be created because there is no script with that name."));
    EXPECT_EQ(CreateScriptableObjectFromType(nullptr), nullptr);
    // The creation call returned a managed wrapper, but destruction needs the native object, which
    // the wrapper's cached pointer gives.
    DestroyImmediateFromScript(static_cast<Object*>(ScriptingWrapperToCachedPtr(made)));
    DeleteObject(asset);
    DeleteObject(recorder);
}

TEST_F(ScriptObjectCreationTest, AScriptableObjectMadeWithNewWarnsAndStillWorks)
{
    managed::Ref<Asset> asset = managed::New<Asset>();
    EXPECT_TRUE(m_Log.Contains("Tests.Asset must be instantiated using the ScriptableObject.CreateInstance method "
                               "instead of new Asset."));
    // An ID other than 0 shows that plain construction also made a native object and registered
    // it.
    EXPECT_NE(asset->GetInstanceID(), 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Asset.Awake", "Asset.OnEnable"}));
    // The engine's own creation runs the script constructor without a second native object.
    managed::Ref<ZelvoEngine::ScriptableObject> made = ZelvoEngine::ScriptableObject::CreateInstance(
        managed::Ref<managed::Object>(TypeOf(Asset::StaticClass())));
    ASSERT_FALSE(made.IsNull());
    // The count is still 1 from the first object, so CreateInstance added no warning of its own.
    EXPECT_EQ(m_Log.CountContaining("must be instantiated"), 1u);
    DestroyImmediateFromScript(static_cast<Object*>(asset->cachedPtr));
    DestroyImmediateFromScript(static_cast<Object*>(made->cachedPtr));
}

TEST_F(ScriptObjectCreationTest, DestroyWithoutDelayDisablesTheObjectAndItsChildrensBehavioursAtOnce)
{
    // Builds the chain Root, Child, Grandchild to show how far the immediate effect reaches.
    MonoBehaviour* root = AddScript(Recorder::StaticClass(), "Root");
    MonoBehaviour* child = AddScript(Recorder::StaticClass(), "Child");
    MonoBehaviour* grandchild = AddScript(Recorder::StaticClass(), "Grandchild");
    Parent(child->GetGameObject(), root->GetGameObject());
    Parent(grandchild->GetGameObject(), child->GetGameObject());

    DestroyFromScript(root->GetGameObject().GetInstanceID(), 0.0f);
    // The request disables behaviours on the object and its direct children but not on the
    // grandchild. These checks must come before the delayed calls run, because the pointers are
    // dead afterwards.
    EXPECT_FALSE(root->GetEnabled());
    EXPECT_FALSE(child->GetEnabled());
    EXPECT_TRUE(grandchild->GetEnabled());
    // The object still exists here, since the request only queued its destruction. Its ID has to
    // be read now to be looked up after the run.
    const int rootID = root->GetGameObject().GetInstanceID();
    RunDelayedCalls(kRunAfterUpdate);
    EXPECT_EQ(Object::IDToPointer(rootID), nullptr);

    // With a delay nothing changes now; an ID that names nothing does nothing.
    MonoBehaviour* later = AddScript(Recorder::StaticClass(), "Later");
    const int laterID = later->GetInstanceID();
    DestroyFromScript(laterID, 2.5f);
    DestroyFromScript(123456, 0.0f);
    EXPECT_TRUE(later->GetEnabled());
    // The delay is 2.5: at 2.0 the run leaves the object alone, and at 3.0 it destroys it.
    m_Clock.time += 2.0;
    RunDelayedCalls(kRunAfterUpdate);
    EXPECT_NE(Object::IDToPointer(laterID), nullptr);
    m_Clock.time += 1.0;
    RunDelayedCalls(kRunAfterUpdate);
    EXPECT_EQ(Object::IDToPointer(laterID), nullptr);
}

TEST_F(ScriptObjectCreationTest, FindAllObjectsOfTypeGivesLiveSceneObjectsOfTheScriptClass)
{
    MonoBehaviour* active = AddScript(Recorder::StaticClass(), "Active");
    MonoBehaviour* derived = AddScript(DerivedRecorder::StaticClass(), "Derived");
    MonoBehaviour* inactive = AddScript(Recorder::StaticClass(), "Inactive");
    AddScript(CoroutineStarter::StaticClass(), "Other");
    // Switching off the game object is enough to keep its script out of the result, although the
    // behaviour itself is not disabled.
    inactive->GetGameObject().SetActive(false);
    managed::Object* asset = CreateScriptableObjectFromType(TypeOf(Asset::StaticClass()));

    managed::Ref<managed::ArrayBase> found = FindAllObjectsOfType(TypeOf(Recorder::StaticClass()));
    ASSERT_FALSE(found.IsNull());
    // Two of the four scripts qualify: a derived class counts as a match, while the inactive
    // object and the unrelated class drop out. The length is asserted because the next lines index
    // the array.
    ASSERT_EQ(ScriptingArrayLength(found.Get()), 2);
    EXPECT_EQ(ScriptingArrayGetObject(found.Get(), 0), derived->GetInstance()) << "newer run-time IDs come first";
    EXPECT_EQ(ScriptingArrayGetObject(found.Get(), 1), active->GetInstance());

    // The search also covers scriptable objects, which sit on no game object.
    managed::Ref<managed::ArrayBase> assets = FindAllObjectsOfType(TypeOf(Asset::StaticClass()));
    ASSERT_EQ(ScriptingArrayLength(assets.Get()), 1);
    EXPECT_EQ(ScriptingArrayGetObject(assets.Get(), 0), asset);

    // An unusable type gives a null reference and not an array of length 0, so a caller must test
    // for null before asking for the length. A wrong type and a null type log different messages.
    EXPECT_TRUE(FindAllObjectsOfType(TypeOf(managed::String::StaticClass())).IsNull());
    EXPECT_TRUE(m_Log.Contains("FindAllObjectsOfType: The type has to be derived from ZelvoEngine.Object. Type is String."));
    EXPECT_TRUE(FindAllObjectsOfType(nullptr).IsNull());
    EXPECT_TRUE(m_Log.Contains("FindAllObjectsOfType: Invalid Type"));
    DestroyImmediateFromScript(static_cast<Object*>(ScriptingWrapperToCachedPtr(asset)));
}

TEST_F(ScriptObjectCreationTest, ARecordKeepsOneWrapperWhileItLives)
{
    // The record holds nothing but the handle through which its wrapper is found again; it starts
    // at 0, before there is a wrapper.
    struct Record
    {
        uint32_t handle = 0;
    } record;
    managed::Object* first = GetOrCreateHandleWrapper(&record, Plain::StaticClass());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetOrCreateHandleWrapper(&record, Plain::StaticClass()), first);
    void* back = nullptr;
    // The wrapper keeps a raw pointer back to its record, 16 bytes from its start, where the
    // object header ends. Copying the bytes out avoids reading them through a pointer of another
    // type.
    std::memcpy(&back, reinterpret_cast<char*>(first) + 16, sizeof(back));
    EXPECT_EQ(back, &record);
    EXPECT_EQ(GetOrCreateHandleWrapper(nullptr, Plain::StaticClass()), nullptr);
    // The record has no destructor to release the handle, so the test has to do it.
    ScriptingGCHandleFree(record.handle);
}
