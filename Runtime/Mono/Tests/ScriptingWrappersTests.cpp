/*
 * Covers the link between engine objects and their managed wrappers: the wrapper's ID and pointer
 * fields, GC handles, the choice of wrapper class, the one wrapper per object, and lookups made
 * while loading on another thread. The fixture starts the bridge and maps one engine class to
 * EngineProxy, which the creation and lookup tests rely on. A fake object source takes the place
 * of stored objects, so the loading test can tell which lookups reach it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/BridgeTestSupport.h"
#include "Runtime/Mono/Tests/ScriptingGlueTestClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/PersistentObjectSource.h"
#include "Runtime/Serialize/TransferFlags.h"

using namespace gluetest;

namespace
{
void StartObjectModelOnce()
{
    bridgetest::StartBridgeOnce();
}

// Stands in for the persistent manager: "reads" one prepared object on the calling thread.
class FakeObjectSource : public PersistentObjectSource
{
public:
    // Gives nothing, so an object from this source can only have come through LoadObjectThreaded.
    Object* LoadObjectByInstanceID(int) override { return nullptr; }
    Object* LoadObjectThreaded(int instanceID) override
    {
        // Counts failed loads as well, so the total tells how many lookups got as far as the
        // source.
        ++threadedLoads;
        return instanceID == loadableID ? loadable : nullptr;
    }
    void MakeObjectUnpersistent(int, int) override {}
    bool IsInstanceIDLoadable(int instanceID) override { return instanceID == loadableID; }

    int loadableID = 0;
    Object* loadable = nullptr;
    // Atomic because the loading thread increments it and the test thread reads it.
    std::atomic<int> threadedLoads{0};
};

class ScriptingWrappersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartObjectModelOnce();
        GetMonoManager().SetScriptingClassForClassID(kEditorExtensionClassID, EngineProxy::StaticClass());
    }
    // The mapping lives in the global MonoManager, so it is removed again after each test.
    void TearDown() override { GetMonoManager().SetScriptingClassForClassID(kEditorExtensionClassID, nullptr); }

    // The object's class is the one SetUp maps to EngineProxy. The caller must end it with
    // DeleteObject.
    static Object* NewEngineObject()
    {
        return Object::CreateByClassID(kEditorExtensionClassID, 0, kMemBaseObject, kCreateObjectDefault);
    }
};

TEST_F(ScriptingWrappersTest, WrapperFieldsFollowTheHeaderAndToleratedNull)
{
    managed::Ref<EngineProxy> wrapper = managed::New<EngineProxy>();
    int marker = 0;
    // A negative ID shows that the sign survives the round trip.
    ScriptingWrapperSetInstanceID(wrapper.Get(), -42);
    ScriptingWrapperSetCachedPtr(wrapper.Get(), &marker);
    EXPECT_EQ(wrapper->m_InstanceID, -42);
    EXPECT_EQ(wrapper->m_CachedPtr, &marker);
    EXPECT_EQ(ScriptingWrapperToInstanceID(wrapper.Get()), -42);
    EXPECT_EQ(ScriptingWrapperToCachedPtr(wrapper.Get()), &marker);
    ScriptingWrapperClearCachedPtr(wrapper.Get());
    EXPECT_EQ(wrapper->m_CachedPtr, nullptr);

    // A null wrapper reads as ID 0 and a null pointer, and clearing it does nothing.
    EXPECT_EQ(ScriptingWrapperToInstanceID(nullptr), 0);
    EXPECT_EQ(ScriptingWrapperToCachedPtr(nullptr), nullptr);
    ScriptingWrapperClearCachedPtr(nullptr);
}

TEST_F(ScriptingWrappersTest, GCHandlesKeepTheirTargetAlive)
{
    // Checks compare against this count, so Link objects left from elsewhere do not disturb them.
    const int liveBefore = Link::s_Live;
    uint32_t handle = 0;
    {
        // The reference ends with this block, leaving the handle as the only thing that keeps the
        // object alive.
        managed::Ref<Link> link = managed::New<Link>();
        handle = ScriptingGCHandleNew(link.Get());
    }
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(Link::s_Live, liveBefore + 1);
    ASSERT_NE(ScriptingGCHandleGetTarget(handle), nullptr);
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle)->GetClass(), Link::StaticClass());
    ScriptingGCHandleFree(handle);
    // Freeing the last hold destroys the object at once, with no collection needed.
    EXPECT_EQ(Link::s_Live, liveBefore);
    // A freed handle resolves to null, as does handle 0, and freeing 0 is harmless.
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), nullptr);
    EXPECT_EQ(ScriptingGCHandleGetTarget(0), nullptr);
    ScriptingGCHandleFree(0);
}

TEST_F(ScriptingWrappersTest, InstantiateFallsBackToTheNearestMappedBaseClass)
{
    // The search goes towards the base classes only, so the mapping made in SetUp does not help
    // the root class.
    EXPECT_TRUE(InstantiateScriptingWrapperForClassID(kObjectClassID).IsNull());
    // The fallback below depends on this: the game object class has no mapping of its own, but its
    // direct parent has one.
    ASSERT_EQ(Object::GetSuperClassID(kGameObjectClassID), kEditorExtensionClassID);
    managed::Ref<managed::Object> wrapper = InstantiateScriptingWrapperForClassID(kGameObjectClassID);
    ASSERT_FALSE(wrapper.IsNull());
    EXPECT_EQ(wrapper->GetClass(), EngineProxy::StaticClass());
    // A wrapper made from a class ID alone is not bound to an engine object yet, hence ID 0.
    EXPECT_EQ(ScriptingWrapperToInstanceID(wrapper.Get()), 0);

    // A mapping of the class itself wins over its parent's.
    GetMonoManager().SetScriptingClassForClassID(kGameObjectClassID, ComponentProxy::StaticClass());
    EXPECT_EQ(InstantiateScriptingWrapperForClassID(kGameObjectClassID)->GetClass(), ComponentProxy::StaticClass());
    // TearDown clears only the parent's mapping, so this one has to be removed here.
    GetMonoManager().SetScriptingClassForClassID(kGameObjectClassID, nullptr);
}

TEST_F(ScriptingWrappersTest, ObjectGetsOneWrapperBoundToItUntilItIsDestroyed)
{
    Object* object = NewEngineObject();
    ASSERT_NE(object, nullptr);
    managed::Object* wrapper = ObjectToScriptingWrapper(object);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetClass(), EngineProxy::StaticClass());
    EXPECT_EQ(ScriptingWrapperToInstanceID(wrapper), object->GetInstanceID());
    EXPECT_EQ(ScriptingWrapperToCachedPtr(wrapper), object);
    // The object's managed reference and its GC handle must both lead to the same wrapper.
    EXPECT_EQ(ToManagedObject(object->GetManagedReference()), wrapper);
    EXPECT_EQ(ScriptingGCHandleGetTarget(object->GetManagedHandle()), wrapper);
    // Repeated lookups, by object or by ID, return the existing wrapper and do not make another.
    EXPECT_EQ(ObjectToScriptingWrapper(object), wrapper);
    EXPECT_EQ(InstanceIDToScriptingWrapper(object->GetInstanceID()), wrapper);
    EXPECT_EQ(ObjectToScriptingWrapper(nullptr), nullptr);
    EXPECT_EQ(InstanceIDToScriptingWrapper(0), nullptr);

    // Deleting the engine object detaches the wrapper: the cached pointer goes, the script keeps it.
    managed::Ref<managed::Object> scriptReference(wrapper);
    // The script reference must be taken before this call, because the engine side gives up its
    // own hold on the wrapper here.
    DeleteObject(object);
    EXPECT_EQ(ScriptingWrapperToCachedPtr(scriptReference.Get()), nullptr);
    // Only scriptReference is left, so the engine's hold is really gone.
    EXPECT_EQ(scriptReference->GetRefCount(), 1u);
}

TEST_F(ScriptingWrappersTest, TransferLookupOnTheLoadingThread)
{
    Object* live = NewEngineObject();
    Object* loadable = NewEngineObject();  // what the fake source hands out for an unknown ID
    FakeObjectSource source;
    source.loadableID = 1000;
    source.loadable = loadable;
    SetPersistentObjectSource(&source);

    managed::Object* liveWrapper = nullptr;
    managed::Object* loadedWrapper = nullptr;
    // These start non-null so that a null afterwards proves the lookup wrote its answer.
    managed::Object* missing = reinterpret_cast<managed::Object*>(1);
    managed::Object* zero = reinterpret_cast<managed::Object*>(1);
    std::thread loadingThread([&] {
        liveWrapper = InstanceIDToScriptingWrapperForTransfer(live->GetInstanceID(), kThreadedLoadingFlag);
        // No live object has this ID by way of the table, so the lookup turns to the source, which
        // hands out its prepared object.
        loadedWrapper = InstanceIDToScriptingWrapperForTransfer(1000, nullptr, nullptr, kThreadedLoadingFlag);
        missing = InstanceIDToScriptingWrapperForTransfer(2000, kThreadedLoadingFlag);
        zero = InstanceIDToScriptingWrapperForTransfer(0, kThreadedLoadingFlag);
    });
    loadingThread.join();
    // The source is a local variable, so it is unhooked before the test ends, and only after the
    // join, when no lookup can still be using it.
    SetPersistentObjectSource(nullptr);

    ASSERT_NE(liveWrapper, nullptr);
    EXPECT_EQ(ScriptingWrapperToCachedPtr(liveWrapper), live);
    ASSERT_NE(loadedWrapper, nullptr);
    EXPECT_EQ(ScriptingWrapperToCachedPtr(loadedWrapper), loadable);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(zero, nullptr);
    // IDs 1000 and 2000 each reach the source once; ID 0 is answered without asking it.
    EXPECT_EQ(source.threadedLoads.load(), 2);  // the live object came from the table

    // Without the flag it is the plain lookup.
    EXPECT_EQ(InstanceIDToScriptingWrapperForTransfer(live->GetInstanceID(), 0), liveWrapper);
    DeleteObject(live);
    DeleteObject(loadable);
}

}  // namespace
