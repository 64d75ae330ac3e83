/*
 * Checks how object proxies behave when their engine object is alive, gone or absent, and how the
 * static calls for cloning, destroying and finding objects treat their arguments and results.
 * Proxies are made with a chosen alive state, and the fake's call log shows which requests got as
 * far as the engine. The find calls take their answer from Fake().foundObjects, which a test must
 * set beforehand.
 */
#include <gtest/gtest.h>

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/ComponentClasses.h"
#include "ScriptApi/Core/Tests/FakeEngineCalls.h"
#include "TestSupport/ManagedExceptions.h"

using ZelvoEngine::Camera;
using ZelvoEngine::Collider;
using ZelvoEngine::GameObject;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Vector3;
using fakeengine::Fake;
using fakeengine::NewProxy;

namespace objectproxytests_detail
{
// Clearing on both sides keeps proxies, log entries and found objects from one test out of the
// next.
class ObjectProxyTest : public ::testing::Test
{
protected:
    ObjectProxyTest() { fakeengine::Reset(); }
    ~ObjectProxyTest() override { fakeengine::Reset(); }
};

// Does nothing and logs nothing, so a Destroy call that reached it would be missing from the
// expected log.
void DestroyOtherwise(managed::Object*, float) {}
}  // namespace objectproxytests_detail

using namespace objectproxytests_detail;

TEST_F(ObjectProxyTest, AGoneProxyCountsAsNullButKeepsItsIdentity)
{
    managed::Ref<Camera> live = NewProxy<Camera>();
    managed::Ref<Camera> gone = NewProxy<Camera>(false);
    managed::Ref<Camera> otherGone = NewProxy<Camera>(false);
    // Built without NewProxy, so that it can take over the ID of live instead of a fresh one.
    managed::Ref<Camera> sameObject = managed::New<Camera>();
    sameObject->instanceId = live->instanceId;

    EXPECT_TRUE(live);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(gone == nullptr);
    EXPECT_FALSE(gone.IsNull()) << "a plain reference test still sees the object";
    // Their IDs differ, but both count as null, and null equals null.
    EXPECT_TRUE(gone == otherGone);
    EXPECT_FALSE(gone != otherGone);
    EXPECT_TRUE(live == sameObject) << "two proxies of one live object";
    EXPECT_TRUE(live != gone);
    EXPECT_TRUE(ZelvoEngine::Object::op_Equality(gone.Get(), nullptr));
    EXPECT_FALSE(ZelvoEngine::Object::op_Implicit(gone.Get()));
    EXPECT_TRUE(ZelvoEngine::Object::op_Inequality(live.Get(), otherGone.Get()));

    // Equals with a non-engine object: true exactly when this proxy is dead.
    managed::Ref<managed::String> text = managed::String::FromUtf8("text");
    EXPECT_FALSE(live->Equals(text.Get()));
    EXPECT_TRUE(gone->Equals(text.Get()));

    // The ID can still be read after the engine object is gone, and the hash is that same ID, so
    // it does not depend on being alive.
    const int32_t oldId = gone->instanceId;
    EXPECT_EQ(gone->GetInstanceID(), oldId);
    EXPECT_EQ(gone->GetHashCode(), oldId);
}

TEST_F(ObjectProxyTest, InstantiateChecksForNullBeforeTheEngineIsAsked)
{
    EXPECT_MANAGED_THROW(ZelvoEngine::Object::Instantiate(nullptr), managed::ArgumentException);
    EXPECT_MANAGED_THROW(ZelvoEngine::Object::Instantiate(nullptr, Vector3(1, 2, 3), Quaternion(0, 0, 0, 1)), managed::ArgumentException);
    // Both null calls raised before anything was logged.
    EXPECT_TRUE(Fake().calls.empty());

    // A gone source passes the check and the engine refuses it.
    managed::Ref<GameObject> gone = NewProxy<GameObject>(false);
    EXPECT_MANAGED_THROW(ZelvoEngine::Object::Instantiate(gone.Get()), managed::NullReferenceException);
    managed::Ref<GameObject> live = NewProxy<GameObject>();
    EXPECT_TRUE(ZelvoEngine::Object::Instantiate(live.Get()));
    // One entry for two requests: the refused clone of the gone object left none.
    EXPECT_EQ(Fake().calls, std::vector<std::string>{"CloneSingle"});
}

TEST_F(ObjectProxyTest, TwoMethodsOfOneCallResolveItOnceBetweenThem)
{
    managed::Ref<GameObject> target = NewProxy<GameObject>();
    ZelvoEngine::Object::Destroy(target.Get());
    // Once resolved, the slot keeps its function: the two-argument form shares it.
    RegisterInternalCall("ZelvoEngine.ZelvoEngine::Object::Destroy", &DestroyOtherwise);
    ZelvoEngine::Object::Destroy(target.Get(), 2.5f);
    // A null object goes through to the engine as ID 0, with no exception on the way. The
    // one-argument form passes a delay of 0.
    ZelvoEngine::Object::Destroy(nullptr);
    const std::string id = std::to_string(target->instanceId);
    EXPECT_EQ(Fake().calls, (std::vector<std::string>{"Destroy " + id + " 0.000000", "Destroy " + id + " 2.500000",
                                                      "Destroy 0 0.000000"}));
    // The full name with its parameter list resolves, although the registration above gives the
    // name alone.
    EXPECT_NE(ResolveInternalCall("ZelvoEngine.ZelvoEngine::Object::Destroy(ZelvoEngine.Object,System.Single)"), nullptr);
}

TEST_F(ObjectProxyTest, FoundObjectsAreCastStrictly)
{
    EXPECT_TRUE(ZelvoEngine::Object::FindObjectOfType<Camera>().IsNull()) << "null array";
    Fake().foundObjects = managed::Array<managed::Ref<ZelvoEngine::Object>>::New(0);
    EXPECT_TRUE(ZelvoEngine::Object::FindObjectOfType<Camera>().IsNull()) << "empty array";

    auto cameras = managed::Array<managed::Ref<Camera>>::New(2);
    cameras->Data()[0] = NewProxy<Camera>();
    cameras->Data()[1] = NewProxy<Camera>();
    Fake().foundObjects = cameras;
    // The single form returns the first element of the array found.
    EXPECT_EQ(ZelvoEngine::Object::FindObjectOfType<Camera>().Get(), cameras->Data()[0].Get());
    managed::Ref<managed::Array<managed::Ref<Camera>>> all = ZelvoEngine::Object::FindObjectsOfType<Camera>();
    ASSERT_EQ(all->GetLength(), 2);
    EXPECT_EQ(all->Data()[1].Get(), cameras->Data()[1].Get());

    // The first element would pass the cast and the second does not, so one wrong element fails
    // the whole call. The message names that element's class, Collider.
    auto mixed = managed::Array<managed::Ref<ZelvoEngine::Object>>::New(2);
    mixed->Data()[0] = NewProxy<Camera>();
    mixed->Data()[1] = NewProxy<Collider>();
    Fake().foundObjects = mixed;
    // Searching backwards from position 0 can match only at the start, so 0 means that the message
    // begins with this text.
    EXPECT_EQ(testsupport::ThrownMessage([] { ZelvoEngine::Object::FindObjectsOfType<Camera>(); })
                  .rfind("Unable to cast object of type 'ZelvoEngine.Collider' to type 'ZelvoEngine.Camera'", 0),
              0u);
    auto raw = managed::Array<managed::Ref<ZelvoEngine::Object>>::New(1);
    raw->Data()[0] = NewProxy<Collider>();
    Fake().foundObjects = raw;
    // The single form casts its element strictly too, so a Collider raises where an empty array
    // gave null.
    EXPECT_MANAGED_THROW(ZelvoEngine::Object::FindObjectOfType<Camera>(), managed::InvalidCastException);
    EXPECT_TRUE(ZelvoEngine::Object::CastObjectArray<Camera>({}).IsNull());
}
