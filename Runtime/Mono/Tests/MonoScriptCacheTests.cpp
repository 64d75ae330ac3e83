/*
 * Checks how script classes are turned into shared, reference-counted records holding their type
 * and method table. A test acquires a record for a managed class, then looks at its
 * classification, its method slots and the messages logged while it was built. The registry keeps
 * a reference of its own, and a record is built anew once the last outside holder has let go.
 * Acquires and releases must therefore balance, which the fixture does for records taken through
 * its helper, while the lifetime and threading tests release by hand.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/Tests/BridgeTestScripts.h"
#include "Runtime/Mono/Tests/BridgeTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"

using namespace bridgetest;

namespace monoscriptcachetests_detail
{
// Keeps acquired records alive until the test body is over, so pointers returned by Acquire stay
// valid for all of its checks.
class MonoScriptCacheTest : public BridgeTest
{
protected:
    // Acquires, and releases when the test ends.
    MonoScriptCache* Acquire(managed::Class* klass)
    {
        MonoScriptCache* cache = AcquireMonoScriptCache(klass, 2, nullptr);
        m_Held.push_back(cache);
        return cache;
    }
    // Runs before the base fixture's destructor, so the references are dropped while the base part
    // still exists.
    ~MonoScriptCacheTest() override
    {
        for (MonoScriptCache* cache : m_Held)
            MonoScriptCache::Release(cache);
    }

    // Message methods share one table with the fixed script methods and come after them, so
    // message index 0 lies at slot kFixedScriptMethodCount.
    static int MessageSlot(const char* name)
    {
        return kFixedScriptMethodCount + GetMessageHandlerTable().MessageNameToIndex(name);
    }

    // Holds one entry per Acquire call. A record acquired twice is listed twice and released
    // twice.
    std::vector<MonoScriptCache*> m_Held;
};
}  // namespace monoscriptcachetests_detail

using namespace monoscriptcachetests_detail;

TEST_F(MonoScriptCacheTest, ClassesAreClassifiedAndInvalidOnesGetAnEmptyTable)
{
    struct Case
    {
        managed::Class* klass;
        int type;
    };
    // A null class is a case too: it still gets a record, with a type that says the class is
    // missing.
    const Case cases[] = {{Recorder::StaticClass(), kMonoBehaviourScript},
                          {Asset::StaticClass(), kScriptableObjectScript},
                          {AbstractScript::StaticClass(), kScriptClassAbstract},
                          {Plain::StaticClass(), kScriptClassNotDerived},
                          {nullptr, kScriptClassMissing}};
    for (const Case& c : cases)
    {
        MonoScriptCache* cache = Acquire(c.klass);
        EXPECT_EQ(cache->GetScriptType(), c.type) << MakeScriptClassKey(c.klass);
        // The table is empty exactly when the type is not a valid script type, so both directions
        // are checked at once.
        EXPECT_EQ(cache->GetMethodTable().empty(), !IsValidScriptType(c.type));
    }
    EXPECT_EQ(MakeScriptClassKey(nullptr), "ClassNotFound");
    // The key joins assembly, namespace and class name with colons, which keeps classes of the
    // same name in different assemblies apart.
    EXPECT_EQ(MakeScriptClassKey(Asset::StaticClass()), "BridgeTestScripts.dll:Tests:Asset");
    EXPECT_EQ(GetScriptTypeMessage(kScriptClassAbstract, ""), "The class named 'Unknown' is abstract. The script class can't be abstract!");
    EXPECT_EQ(GetScriptTypeMessage(kMonoBehaviourScript, "Recorder"), "");
}

TEST_F(MonoScriptCacheTest, MalformedMethodsAreRefusedWithTheirMessagesAndTheirSlotsStayEmpty)
{
    MonoScriptCache* cache = Acquire(Checked::StaticClass());
    ASSERT_EQ(cache->GetScriptType(), kMonoBehaviourScript);
    EXPECT_TRUE(cache->GetMethod(kScriptUpdate).IsNull());
    // Start has two slots. An enumerator Start fills kScriptStart but leaves kScriptStartPlain
    // empty, so a caller can tell that it needs a coroutine.
    EXPECT_TRUE(cache->GetMethod(kScriptStartPlain).IsNull());
    EXPECT_FALSE(cache->GetMethod(kScriptStart).IsNull()) << "an enumerator Start runs as a coroutine";
    EXPECT_TRUE(cache->GetMethod(kScriptLateUpdate).IsNull());
    EXPECT_TRUE(cache->GetMethod(kScriptOnRenderImage).IsNull());
    for (const char* message : {"OnApplicationPause", "OnCollisionEnter", "OnTransformParentChanged", "OnJointBreak"})
        EXPECT_TRUE(cache->GetMethod(MessageSlot(message)).IsNull()) << message;

    const char* const expected[] = {
        "Script error (Checked): Update() can not be a coroutine.",
        "Script error (Checked): LateUpdate() can not take parameters.",
        "Script error (Checked): OnRenderImage.\nThe function must have exactly 2 parameters.\nThe function will be ignored.",
        "Script error: OnApplicationPause\nThis message parameter has to be of type: \nThe message will be ignored.",
        "Script error: OnCollisionEnter\nThis message parameter has to be of type: Collision\nThe message will be ignored.",
        "Script error: OnTransformParentChanged\nThe message may not have any parameters.\nThe message will be ignored.",
        "Script error: OnJointBreak\nThe message must have 0 or 1 parameters.\nThe message will be ignored.",
    };
    // Exactly one match is required, so a missing message fails as well as one logged twice.
    for (const char* text : expected)
        EXPECT_EQ(m_Log.CountContaining(text), 1u) << text;
    EXPECT_EQ(m_Log.CountContaining("Start()"), 0u) << "an enumerator Start is no error";
}

TEST_F(MonoScriptCacheTest, AcceptedMethodsFillTheirSlotsAndDerivedMethodsHideBaseOnes)
{
    MonoScriptCache* recorder = Acquire(Recorder::StaticClass());
    EXPECT_FALSE(recorder->GetMethod(kScriptStartPlain).IsNull());
    // A Start that is no enumerator fills both slots with the same method.
    EXPECT_EQ(recorder->GetMethod(kScriptStartPlain), recorder->GetMethod(kScriptStart));
    EXPECT_FALSE(recorder->GetMethod(MessageSlot("OnApplicationPause")).IsNull());
    EXPECT_FALSE(recorder->GetMethod(MessageSlot("OnControllerColliderHit")).IsNull()) << "any class is accepted";

    MonoScriptCache* derived = Acquire(DerivedRecorder::StaticClass());
    // Update is found in the derived class and OnEnable in its base, so the lookup climbs the
    // hierarchy and stops at the nearest match.
    EXPECT_EQ(ScriptingMethodGetClass(derived->GetMethod(kScriptUpdate).method), DerivedRecorder::StaticClass());
    EXPECT_EQ(ScriptingMethodGetClass(derived->GetMethod(kScriptOnEnable).method), Recorder::StaticClass());
    EXPECT_EQ(derived->FindMethod("TakeInt"), recorder->FindMethod("TakeInt"));
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(MonoScriptCacheTest, ARecordIsSharedWhileHeldAndBuiltAnewAfterTheLastRelease)
{
    // Acquired without the fixture's helper, because the moment of the last release is what is
    // tested here.
    MonoScriptCache* first = AcquireMonoScriptCache(Checked::StaticClass(), 2, nullptr);
    const size_t logged = m_Log.Count();
    MonoScriptCache* second = AcquireMonoScriptCache(Checked::StaticClass(), 0, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(m_Log.Count(), logged) << "the second request checks nothing again";
    EXPECT_EQ(first->GetRefCount(), 3) << "the registry's reference and two holders";
    MonoScriptCache::Release(second);
    MonoScriptCache::Release(first);

    // Only the registry's reference was left, so this call must build again. The log shows it;
    // comparing pointers would not, since a new record may land at the old address.
    MonoScriptCache* rebuilt = AcquireMonoScriptCache(Checked::StaticClass(), 2, nullptr);
    EXPECT_EQ(m_Log.Count(), 2 * logged) << "a new record checks and logs again";
    MonoScriptCache::Release(rebuilt);
}

TEST_F(MonoScriptCacheTest, ClassesWhoseKeysHashAlikeKeepTheirOwnRecords)
{
    const std::string first = MakeScriptClassKey(Collide49718::StaticClass());
    const std::string second = MakeScriptClassKey(Collide55601::StaticClass());
    ASSERT_EQ(HashScriptClassKey(first), HashScriptClassKey(second)) << "the pair was chosen to collide";
    MonoScriptCache* a = Acquire(Collide49718::StaticClass());
    MonoScriptCache* b = Acquire(Collide55601::StaticClass());
    EXPECT_NE(a, b);
    EXPECT_EQ(b->GetScriptClass(), Collide55601::StaticClass());
    // These two slots tell the classes apart. A lookup that trusted the hash alone would return
    // the record of the first class here.
    EXPECT_TRUE(b->GetMethod(kScriptUpdate).IsNull());
    EXPECT_FALSE(b->GetMethod(kScriptFixedUpdate).IsNull());
}

TEST_F(MonoScriptCacheTest, TwoThreadsAcquiringOneClassShareOneRecord)
{
    MonoScriptCache* results[2] = {};
    // Each thread acquires 200 times and releases 199 times, so it ends with one reference, kept
    // in its own slot of results.
    auto acquire = [&results](int slot) {
        for (int i = 0; i < 200; ++i)
        {
            MonoScriptCache* cache = AcquireMonoScriptCache(Recorder::StaticClass(), 2, nullptr);
            if (results[slot] == nullptr)
                results[slot] = cache;
            else if (results[slot] != cache)
                ADD_FAILURE() << "two records for one class";
            if (i < 199)
                MonoScriptCache::Release(cache);
        }
    };
    // Held across both loops so that no release in them can be the last one. Otherwise a record
    // could be rebuilt midway and the pointers would differ.
    MonoScriptCache* held = Acquire(Recorder::StaticClass());
    std::thread other(acquire, 1);
    acquire(0);
    // Joining first makes the other thread's slot readable without a race.
    other.join();
    EXPECT_EQ(results[0], held);
    EXPECT_EQ(results[1], held);
    // The registry, the held record and one reference left by each thread make 4.
    EXPECT_EQ(held->GetRefCount(), 4);
    MonoScriptCache::Release(results[0]);
    MonoScriptCache::Release(results[1]);
}
