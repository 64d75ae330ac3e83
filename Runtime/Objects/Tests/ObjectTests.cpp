/*
 * Tests the ID table on its own and then objects on top of it: instance IDs, the flags word,
 * references, events, searches, destruction, lookups from another thread and script wrappers. The
 * table tests use made-up pointers and need no object model, while the ObjectTest fixture starts
 * the model before each test. Sources, hooks and logs are process-wide, so a test that installs a
 * source or hooks removes them again at its end. Objects from other tests may share the table,
 * which is why searches are checked for what they contain and not for exact totals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/PersistentObjectSource.h"
#include "Runtime/Objects/ScriptingWrapperHooks.h"
#include "Runtime/Objects/Tests/ObjectModelTestEnvironment.h"

namespace objecttests_detail
{
}
using namespace objecttests_detail;

namespace objecttests_detail
{
// The map only stores and compares these pointers, so they need not point at anything. The tests
// pass multiples of 16 from 16 upwards, which keeps them distinct from the null that Find returns
// for an absent ID.
Object* FakeObject(uintptr_t value)
{
    return reinterpret_cast<Object*>(value);
}


// Keys that all start probing at the same home bucket of a 32-bucket table.
std::vector<int> CollidingKeys(int count)
{
    std::vector<int> keys;
    // Masking with 31 gives the home bucket in a table of 32. Key 2 always matches its own home,
    // so it is the first key returned.
    uint32_t home = IDToObjectMap::HashKey(2) & 31;
    for (int key = 2; static_cast<int>(keys.size()) < count; key += 2)
        if ((IDToObjectMap::HashKey(key) & 31) == home)
            keys.push_back(key);
    return keys;
}
}

TEST(IDToObjectMap, FindsInsertsAndErasesThroughCollisions)
{
    IDToObjectMap map;
    std::vector<int> keys = CollidingKeys(4);
    // The four keys get the pointers 16, 32, 48 and 64 in order, which the checks below rely on.
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_TRUE(map.Insert(keys[i], FakeObject(16 * (i + 1))));
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(map.Find(keys[i]), FakeObject(16 * (i + 1)));

    // Erasing one in the middle of the probe chain keeps the later ones reachable.
    EXPECT_TRUE(map.Erase(keys[1]));
    EXPECT_EQ(map.Find(keys[1]), nullptr);
    EXPECT_EQ(map.Find(keys[3]), FakeObject(64));
    EXPECT_FALSE(map.Erase(keys[1]));

    // A second insert of a present ID keeps the existing object.
    EXPECT_FALSE(map.Insert(keys[0], FakeObject(999 * 16)));
    EXPECT_EQ(map.Find(keys[0]), FakeObject(16));

    // Re-inserting the erased ID reuses its deleted bucket: no growth.
    int buckets = map.GetBucketCount();
    EXPECT_TRUE(map.Insert(keys[1], FakeObject(32)));
    EXPECT_EQ(map.Find(keys[1]), FakeObject(32));
    EXPECT_EQ(map.GetBucketCount(), buckets);
    // Negative IDs that were never inserted have to come back as absent too.
    EXPECT_EQ(map.Find(-1), nullptr);
    EXPECT_EQ(map.Find(-2), nullptr);
}

TEST(IDToObjectMap, IDsThatShareAWordOrSitAtPageAndRangeEdgesAreTrackedApart)
{
    IDToObjectMap map;
    // Zero and both ends of the int range are ordinary keys for the map, with no value set aside
    // as a marker that a caller must avoid.
    const int ids[] = {2, 3, 4, 64, 65, (1 << 19) - 2, (1 << 19), INT32_MAX, INT32_MAX - 1,
                       INT32_MIN, INT32_MIN + 1, -4, -3, -10000, 0};
    for (size_t i = 0; i < std::size(ids); ++i)
        EXPECT_TRUE(map.Insert(ids[i], FakeObject(16 * (i + 1)))) << ids[i];
    // Absent neighbours of present IDs, in the same word and page.
    for (int absent : {1, 5, 6, 63, 66, (1 << 19) - 1, (1 << 19) + 2, INT32_MIN + 2, -5, -10002})
        EXPECT_EQ(map.Find(absent), nullptr) << absent;

    // Erasing every other ID leaves the rest, even those sharing its word.
    for (size_t i = 0; i < std::size(ids); i += 2)
        EXPECT_TRUE(map.Erase(ids[i])) << ids[i];
    // The pass above erased the indices 0, 2, up to 14, so 3 is left between the erased 2 and 4. A
    // second erase must fail for those, and it succeeds for the seven odd indices, which empties
    // the map.
    for (size_t i = 0; i < std::size(ids); ++i)
    {
        Object* expected = i % 2 == 0 ? nullptr : FakeObject(16 * (i + 1));
        EXPECT_EQ(map.Find(ids[i]), expected) << ids[i];
        EXPECT_EQ(map.Erase(ids[i]), i % 2 == 1) << ids[i];
    }
    EXPECT_EQ(map.GetLiveCount(), 0);
    // Back again after being erased.
    EXPECT_TRUE(map.Insert(3, FakeObject(16)));
    EXPECT_EQ(map.Find(3), FakeObject(16));
    EXPECT_EQ(map.Find(2), nullptr);
}

TEST(IDToObjectMap, GrowsPastHalfFullAndShrinksWhenSparse)
{
    IDToObjectMap map;
    EXPECT_EQ(map.GetBucketCount(), 32);
    // The keys run from -12 down to -410, all even and negative like run-time instance IDs.
    for (int i = 1; i <= 200; ++i)
        map.Insert(-10 - 2 * i, FakeObject(16 * i));
    EXPECT_EQ(map.GetLiveCount(), 200);
    // Half of 256 buckets is 128, too few for 200 entries, so the table must have grown to at
    // least 512.
    EXPECT_GE(map.GetBucketCount(), 512);
    for (int i = 1; i <= 200; ++i)
        ASSERT_EQ(map.Find(-10 - 2 * i), FakeObject(16 * i));

    // Leaves five entries, the keys -402 to -410.
    for (int i = 1; i <= 195; ++i)
        map.Erase(-10 - 2 * i);
    // The shrink happens on the next insertion.
    map.Insert(4, FakeObject(16));
    EXPECT_LT(map.GetBucketCount(), 512);
    // The starting size is also the lower limit for shrinking.
    EXPECT_GE(map.GetBucketCount(), 32);
    for (int i = 196; i <= 200; ++i)
        EXPECT_EQ(map.Find(-10 - 2 * i), FakeObject(16 * i));
    EXPECT_EQ(map.Find(4), FakeObject(16));
}

TEST(IDToObjectMap, ReservedRoomSurvivesAPendingShrinkAndTheInsertions)
{
    IDToObjectMap map;
    // Inserts the keys 2 to 80. The erasing below leaves only 78 and 80, sparse enough for a
    // shrink to become due.
    for (int i = 1; i <= 40; ++i)
        map.Insert(2 * i, FakeObject(16 * i));
    for (int i = 1; i <= 38; ++i)
        map.Erase(2 * i);
    // A shrink check is pending: the reservation must not be undone by it.
    map.Reserve(map.GetLiveCount() + 1000);
    int buckets = map.GetBucketCount();
    // The request is for 2 + 1000 = 1002 entries. Half of 1024 buckets is 512 and half of 2048 is
    // 1024, so 2048 is the smallest size that stays within half full.
    EXPECT_GE(buckets, 2048);
    // The new keys are 1002 to 3000, clear of the surviving 78 and 80, so each insertion is a real
    // one and none may trigger a resize.
    for (int i = 1; i <= 1000; ++i)
        ASSERT_TRUE(map.Insert(1000 + 2 * i, FakeObject(16 * i)));
    EXPECT_EQ(map.GetBucketCount(), buckets);
    EXPECT_EQ(map.GetLiveCount(), 1002);
    EXPECT_EQ(map.Find(78), FakeObject(16 * 39));
    EXPECT_EQ(map.Find(3000), FakeObject(16 * 1000));

    // Asking for less than is live changes nothing.
    map.Reserve(10);
    EXPECT_EQ(map.GetBucketCount(), buckets);
}

class ObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { StartObjectModelForTests(); }

    // Passing ID 0 gives the object a run-time ID. The caller owns the object and has to delete
    // it.
    static EditorExtension* NewObject()
    {
        return static_cast<EditorExtension*>(
            Object::CreateByClassID(kEditorExtensionClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    static std::string DescribeRunTimeInstanceIDsOfANewProcess();
};

TEST_F(ObjectTest, RunTimeInstanceIDsCountDownByTwoAndResetOnce)
{
    // The counter is the process's: only a new process shows it before other tests have moved it
    // below -9999. The child describes what it saw; a difference shows in the message.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs the test binary afresh for this one statement, prints its findings to stderr
    // and leaves through _Exit, which skips static destructors. The parent then matches the text
    // and the exit code.
    EXPECT_EXIT(
        {
            std::fprintf(stderr, "%s\n", DescribeRunTimeInstanceIDsOfANewProcess().c_str());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "first below -10 and even, step -2, after a reset -10002, after a second reset -10004\n");
}

std::string ObjectTest::DescribeRunTimeInstanceIDsOfANewProcess()
{
    EditorExtension* first = NewObject();
    EditorExtension* second = NewObject();
    // Moves the counter so that the next object gets -10002, whatever was handed out before in
    // this fresh process.
    ResetRuntimeInstanceIDCounter();
    EditorExtension* afterReset = NewObject();
    // The counter has already passed the reset point, so this changes nothing and the next ID is
    // simply one step on, -10004. Starting over would hand out -10002 twice.
    ResetRuntimeInstanceIDCounter();
    EditorExtension* afterSecondReset = NewObject();

    const int firstID = first->GetInstanceID();
    // The exact first ID depends on how many objects start-up made, so only its range and evenness
    // are described. If either is wrong, the number itself goes into the text and shows in the
    // failure.
    std::string seen = firstID < -10 && firstID % 2 == 0 ? "first below -10 and even" : "first " + std::to_string(firstID);
    seen += ", step " + std::to_string(second->GetInstanceID() - firstID);
    seen += ", after a reset " + std::to_string(afterReset->GetInstanceID());
    seen += ", after a second reset " + std::to_string(afterSecondReset->GetInstanceID());
    for (Object* object : {static_cast<Object*>(first), static_cast<Object*>(second),
                           static_cast<Object*>(afterReset), static_cast<Object*>(afterSecondReset)})
        DeleteObject(object);
    return seen;
}

TEST_F(ObjectTest, FlagsWordPacksLabelHideFlagsPersistenceAndClass)
{
    EditorExtension* object = NewObject();
    EXPECT_EQ(object->GetMemoryLabel(), kMemBaseObject);
    EXPECT_EQ(object->GetClassID(), kEditorExtensionClassID);
    EXPECT_STREQ(object->GetClassName(), "EditorExtension");

    object->SetHideFlags(0x1F); // only the low 4 bits are kept
    EXPECT_EQ(object->GetHideFlags(), 0xF);
    object->SetIsPersistent(true);
    EXPECT_TRUE(object->IsPersistent());
    // Label, hide flags, persistence and class share one word, so they are read again to show that
    // setting one left the bits of the others alone.
    EXPECT_EQ(object->GetMemoryLabel(), kMemBaseObject);
    EXPECT_EQ(object->GetClassID(), kEditorExtensionClassID);
    object->SetIsPersistent(false);
    DeleteObject(object);
}

TEST_F(ObjectTest, ResolvingFindsLiveObjectsAndNeverLoadsRunTimeIDs)
{
    struct CountingSource : PersistentObjectSource
    {
        std::vector<int> loads;
        Object* LoadObjectByInstanceID(int id) override
        {
            loads.push_back(id);
            return nullptr;
        }
        Object* LoadObjectThreaded(int) override { return nullptr; }
        void MakeObjectUnpersistent(int, int) override {}
        // Makes 20000 available although no live object has that ID.
        bool IsInstanceIDLoadable(int id) override { return id == 20000; }
    } source;
    SetPersistentObjectSource(&source);

    EditorExtension* object = NewObject();
    // Run-time IDs count down by two, so id - 1000 is 500 objects ahead of the counter and cannot
    // belong to a live object yet.
    int id = object->GetInstanceID();
    EXPECT_EQ(ResolveInstanceID(id), object);
    EXPECT_EQ(ResolveInstanceID(0), nullptr);
    EXPECT_EQ(ResolveInstanceID(id - 1000), nullptr); // negative, not live: no load
    EXPECT_EQ(ResolveInstanceID(20002), nullptr);     // positive: asks the persistent manager
    EXPECT_EQ(source.loads, std::vector<int>{20002});

    EXPECT_TRUE(IsObjectAvailable(id));
    EXPECT_TRUE(IsObjectAvailable(20000));
    EXPECT_FALSE(IsObjectAvailable(20002));
    EXPECT_FALSE(IsObjectAvailable(id - 1000));

    int ids[3] = {id, id - 1000, 0};
    // Zeroes the entries whose objects are live and keeps the rest, so id becomes 0 while id -
    // 1000 stays.
    Object::ClearLiveInstanceIDs(ids, 3);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], id - 1000);

    DeleteObject(object);
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
    // The source is a local of this test, so it has to be unhooked before it goes out of scope.
    SetPersistentObjectSource(nullptr);
}

TEST_F(ObjectTest, TaggedReferenceResolvesOnceAndChecksTheClass)
{
    GameObject& gameObject = NewTestGameObject("tagged");
    EditorExtension* other = NewObject();

    LazyPtr<GameObject> link;
    link.SetInstanceID(gameObject.GetInstanceID());
    EXPECT_TRUE(link.IsTagged());
    EXPECT_EQ(link.GetInstanceID(), gameObject.GetInstanceID());
    // The first Get looks the ID up and puts the pointer in its place, which is why the tag is
    // gone afterwards.
    EXPECT_EQ(link.Get(), &gameObject);
    EXPECT_FALSE(link.IsTagged());

    // An object of another class does not pass for a game object.
    LazyPtr<GameObject> wrongClass;
    wrongClass.SetInstanceID(other->GetInstanceID());
    EXPECT_EQ(wrongClass.Get(), nullptr);
    PPtr<GameObject> typed(other->GetInstanceID());
    EXPECT_EQ(typed.Get(), nullptr);
    EXPECT_EQ(PPtr<GameObject>(&gameObject).Get(), &gameObject);

    DeleteObject(other);
    DestroyTestGameObject(gameObject);
}

namespace objecttests_detail
{
std::vector<std::string> gEventLog;

// Logs "<user data>:<event index>:live" while the table still maps the sender's ID to the sender,
// and ":gone" once it does not.
void RecordEvent(void* userData, Object* sender, int eventIndex)
{
    gEventLog.push_back(static_cast<const char*>(userData) + std::string(":") + std::to_string(eventIndex) +
                        (Object::IDToPointer(sender->GetInstanceID()) == sender ? ":live" : ":gone"));
}

void RemoveSelf(void* userData, Object* sender, int eventIndex)
{
    RecordEvent(userData, sender, eventIndex);
    // Removes the entry that is running at this moment. The events behind it must still be
    // reached, which the "third" entry in the test confirms.
    sender->RemoveEvent(RemoveSelf, userData);
}
}

TEST_F(ObjectTest, EventsRunFrontToBackAndMayRemoveThemselves)
{
    gEventLog.clear();
    EditorExtension* object = NewObject();
    char first[] = "first";
    char second[] = "second";
    char third[] = "third";
    // New events go to the front, so they are added in reverse to run as first, second, third.
    object->AddEvent(RecordEvent, third);
    object->AddEvent(RemoveSelf, second);
    object->AddEvent(RecordEvent, first);
    EXPECT_TRUE(object->HasEvent(RemoveSelf, second));
    // An event is identified by function and user data together, so the same function with other
    // data does not count.
    EXPECT_FALSE(object->HasEvent(RemoveSelf, first));

    object->InvokeEvent(5);
    EXPECT_EQ(gEventLog, (std::vector<std::string>{"first:5:live", "second:5:live", "third:5:live"}));
    EXPECT_FALSE(object->HasEvent(RemoveSelf, second));

    object->RemoveEvent(RecordEvent, third);
    gEventLog.clear();
    // Deletion sends the will-destroy event while the object is still in the table.
    DeleteObject(object);
    // Only "first" is left: "second" removed itself while running and "third" was removed by hand.
    // The 2 is the index under which deletion reports itself.
    EXPECT_EQ(gEventLog, std::vector<std::string>{"first:2:live"});
}

TEST_F(ObjectTest, FindObjectsOfTypeFiltersByKindAndSorts)
{
    GameObject& a = NewTestGameObject("a");
    GameObject& b = NewTestGameObject("b");
    EditorExtension* plain = NewObject();

    std::vector<Object*> gameObjects;
    int count = Object::FindObjectsOfType(kGameObjectClassID, &gameObjects, true);
    EXPECT_EQ(count, static_cast<int>(gameObjects.size()));
    EXPECT_NE(std::find(gameObjects.begin(), gameObjects.end(), &a), gameObjects.end());
    EXPECT_EQ(std::find(gameObjects.begin(), gameObjects.end(), plain), gameObjects.end());

    std::vector<int> all;
    int allCount = Object::FindInstanceIDsOfType(kObjectClassID, &all, true);
    // Without an output vector the call only counts, and it must arrive at the same number.
    EXPECT_EQ(Object::FindInstanceIDsOfType(kObjectClassID, nullptr, false), allCount);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    EXPECT_NE(std::find(all.begin(), all.end(), plain->GetInstanceID()), all.end());
    // The search for kObjectClassID also takes in subclasses, so it finds at least the plain
    // object on top of the game objects.
    EXPECT_GT(allCount, count);

    DeleteObject(plain);
    DestroyTestGameObject(a);
    DestroyTestGameObject(b);
}

namespace objecttests_detail
{
// Writes each request down as text, so a test can compare both the kind of the calls and their
// order. Nothing is loadable, and the threaded load returns null unless a test sets
// threadedResult.
struct RecordingSource : PersistentObjectSource
{
    std::vector<std::string> calls;
    Object* threadedResult = nullptr;
    Object* LoadObjectByInstanceID(int id) override
    {
        calls.push_back("load " + std::to_string(id));
        return nullptr;
    }
    Object* LoadObjectThreaded(int id) override
    {
        calls.push_back("threaded " + std::to_string(id));
        return threadedResult;
    }
    void MakeObjectUnpersistent(int id, int mode) override
    {
        calls.push_back("unpersist " + std::to_string(id) + " " + std::to_string(mode));
    }
    bool IsInstanceIDLoadable(int) override { return false; }
};
}

TEST_F(ObjectTest, DestructionUnbindsPersistentObjectsFirst)
{
    RecordingSource source;
    SetPersistentObjectSource(&source);
    Object* stored = Object::CreateByClassID(kEditorExtensionClassID, 30002, kMemBaseObject, kCreateObjectDefault);
    stored->SetIsPersistent(true);
    DestroySingleObject(stored);
    Object::CreateByClassID(kEditorExtensionClassID, 30004, kMemBaseObject, kCreateObjectDefault);
    // Destroying by ID calls on the source even though this object was never marked persistent,
    // and it passes mode 0 where DestroySingleObject passed 1.
    DestroyObjectByInstanceID(30004);
    EditorExtension* runtime = NewObject();
    DestroySingleObject(runtime); // not persistent: no call
    // Null is accepted and leads to no call.
    DestroySingleObject(nullptr);
    EXPECT_EQ(source.calls, (std::vector<std::string>{"unpersist 30002 1", "unpersist 30004 0"}));
    EXPECT_EQ(Object::IDToPointer(30002), nullptr);
    EXPECT_EQ(Object::IDToPointer(30004), nullptr);
    SetPersistentObjectSource(nullptr);
}

TEST_F(ObjectTest, DeletingAnObjectWhoseIDWasTakenKeepsTheOwnerInTheTable)
{
    Object* owner = Object::CreateByClassID(kEditorExtensionClassID, 30010, kMemBaseObject, kCreateObjectDefault);
    // Creation succeeds although the ID is taken, but the table entry stays with the first object.
    Object* latecomer = Object::CreateByClassID(kEditorExtensionClassID, 30010, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(latecomer, nullptr);
    ASSERT_EQ(Object::IDToPointer(30010), owner);
    // The latecomer carries the ID without owning the entry. Erasing by ID alone would make the
    // owner unreachable, so deletion has to check whose entry it is.
    DeleteObject(latecomer);
    EXPECT_EQ(Object::IDToPointer(30010), owner);
    DeleteObject(owner);
    EXPECT_EQ(Object::IDToPointer(30010), nullptr);
}

TEST_F(ObjectTest, LookupsFromOtherThreadsLockAndLoadThreaded)
{
    RecordingSource source;
    SetPersistentObjectSource(&source);
    EditorExtension* live = NewObject();
    Object* foundLive = nullptr;
    // Starts as a non-null value, so a null after the join shows that the worker wrote the result.
    Object* foundStored = reinterpret_cast<Object*>(1);
    Object* foundRuntime = reinterpret_cast<Object*>(1);
    std::thread worker([&] {
        foundLive = InstanceIDToObjectThreadSafe(live->GetInstanceID());
        foundStored = InstanceIDToObjectThreadSafe(50002);
        foundRuntime = InstanceIDToObjectThreadSafe(live->GetInstanceID() - 1000);
    });
    // The join comes before the results and the call log are read, since the worker writes them
    // without a lock of their own.
    worker.join();
    EXPECT_EQ(foundLive, live);
    EXPECT_EQ(foundStored, nullptr);
    EXPECT_EQ(foundRuntime, nullptr);
    // The live object is found in the table and the negative ID is never loaded, so only 50002
    // gets to the source, and through the threaded call.
    EXPECT_EQ(source.calls, std::vector<std::string>{"threaded 50002"});
    DeleteObject(live);
    SetPersistentObjectSource(nullptr);
}

namespace objecttests_detail
{
// A stand-in wrapper: the instance ID it names and its cached native pointer.
struct FakeWrapper
{
    int instanceID;
    void* cached;
};
std::vector<std::string> gWrapperCalls;

// The result is an opaque token: the hooks cast it back to FakeWrapper before reading it.
ScriptingObject* AsWrapper(FakeWrapper& wrapper)
{
    return reinterpret_cast<ScriptingObject*>(&wrapper);
}
}

TEST_F(ObjectTest, ManagedWrappersAttachDetachAndCompare)
{
    ScriptingWrapperHooks hooks;
    hooks.gcHandleNew = [](ScriptingObject*) -> uint32_t {
        gWrapperCalls.push_back("new");
        // A fixed handle, so the test can recognise it in GetManagedHandle and in the later "free
        // 77".
        return 77;
    };
    hooks.gcHandleFree = [](uint32_t handle) { gWrapperCalls.push_back("free " + std::to_string(handle)); };
    hooks.clearCachedPtr = [](ScriptingObject* wrapper) {
        reinterpret_cast<FakeWrapper*>(wrapper)->cached = nullptr;
        gWrapperCalls.push_back("clear");
    };
    hooks.wrapperToInstanceID = [](ScriptingObject* wrapper) {
        // A null wrapper names instance ID 0, which resolves to no object.
        return wrapper ? reinterpret_cast<FakeWrapper*>(wrapper)->instanceID : 0;
    };
    hooks.wrapperToCachedPtr = [](ScriptingObject* wrapper) { return reinterpret_cast<FakeWrapper*>(wrapper)->cached; };
    SetScriptingWrapperHooks(hooks);
    gWrapperCalls.clear();

    EditorExtension* a = NewObject();
    EditorExtension* b = NewObject();
    FakeWrapper wrapperA{a->GetInstanceID(), a};
    FakeWrapper wrapperB{b->GetInstanceID(), nullptr}; // resolved through its instance ID
    FakeWrapper sameAsA{a->GetInstanceID(), nullptr};
    a->SetManagedReference(AsWrapper(wrapperA));
    EXPECT_EQ(a->GetManagedHandle(), 77u);

    EXPECT_TRUE(IsNativeObjectAlive(AsWrapper(wrapperB)));
    // The two wrappers are different, but one cached pointer and one ID lead to the same native
    // object, and that is what gets compared.
    EXPECT_TRUE(CompareBaseObjects(AsWrapper(wrapperA), AsWrapper(sameAsA)));
    EXPECT_FALSE(CompareBaseObjects(AsWrapper(wrapperA), AsWrapper(wrapperB)));

    DeleteObject(a); // the destructor detaches the wrapper
    // The cached pointer is cleared before the handle is freed, while the wrapper can still be
    // reached through it.
    EXPECT_EQ(gWrapperCalls, (std::vector<std::string>{"new", "clear", "free 77"}));
    // The hook has cleared the cached pointer and the ID no longer resolves, so neither way leads
    // to an object.
    EXPECT_FALSE(IsNativeObjectAlive(AsWrapper(wrapperA)));
    DeleteObject(b);
    // Two destroyed objects compare equal (both null); a destroyed and a live one do not.
    EXPECT_TRUE(CompareBaseObjects(AsWrapper(wrapperA), AsWrapper(wrapperB)));
    EXPECT_TRUE(CompareBaseObjects(nullptr, AsWrapper(wrapperB)));
    EditorExtension* live = NewObject();
    FakeWrapper liveWrapper{live->GetInstanceID(), nullptr};
    EXPECT_FALSE(CompareBaseObjects(AsWrapper(wrapperA), AsWrapper(liveWrapper)));
    DeleteObject(live);

    // A script component counts as alive only through its cached pointer.
    Object* script = Object::CreateByClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(script, nullptr);
    FakeWrapper scriptWrapper{script->GetInstanceID(), nullptr};
    // The script object is live under this ID, yet the answer is false, because for this class the
    // ID is not used as a fallback.
    EXPECT_FALSE(IsNativeObjectAlive(AsWrapper(scriptWrapper)));
    scriptWrapper.cached = script;
    EXPECT_TRUE(IsNativeObjectAlive(AsWrapper(scriptWrapper)));
    DeleteObject(script);
    // Puts empty hooks back, so objects in later tests do not call these lambdas.
    SetScriptingWrapperHooks(ScriptingWrapperHooks());
}
