// Behaviour and MonoBehaviour against test functions registered under the engine's call names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace behaviourtest {
using namespace ZelvoEngine;
using managed::Ref;
using managed::String;

class Mover : public MonoBehaviour {
    MANAGED_CLASS(Mover, MonoBehaviour)
public:
    // The tests use just the enumerator object this returns, comparing its address with what the
    // engine call received.
    managed::IEnumerator Wander() { co_yield managed::New<WaitForEndOfFrame>(); }
};
}  // namespace behaviourtest

MANAGED_REGISTER(behaviourtest::Mover, "BehaviourTests", "Game", "Mover") { MANAGED_METHOD(Wander); }

namespace behaviourtest {
// One recorded engine call: its name, the receiver and the argument objects.
struct Call {
    std::string name;
    // The pointers are for comparison by address and own nothing. The tests hold the objects in
    // Refs until the comparison is done.
    managed::Object* self = nullptr;
    managed::Object* argument = nullptr;
    managed::Object* value = nullptr;
};
std::vector<Call> s_Calls;
// Shared by the three flag functions and not reset by SetUp, so a test has to set it through
// set_enabled before reading it.
bool s_Enabled = false;
// The answer of both start functions. SetUp makes a new one for each test, and an empty reference
// plays an engine that starts nothing.
Ref<Coroutine> s_Started;

void Record(std::string name, managed::Object* self, managed::Object* argument = nullptr, managed::Object* value = nullptr) {
    s_Calls.push_back({std::move(name), self, argument, value});
}

bool GetEnabled(managed::Object* self) { Record("get_enabled", self); return s_Enabled; }
void SetEnabled(managed::Object* self, bool value) { Record("set_enabled", self); s_Enabled = value; }
// Answers the opposite of s_Enabled, so a wrapper that asked for the wrong flag would be noticed:
// after set_enabled(true), get_enabled gives true and this gives false.
bool GetIsActiveAndEnabled(managed::Object* self) { Record("get_isActiveAndEnabled", self); return !s_Enabled; }
void Constructor(managed::Object* self) { Record(".ctor", self); }
Ref<managed::Object> StartAuto(managed::Object* self, managed::Object* routine) {
    Record("StartCoroutine_Auto", self, routine);
    return s_Started;
}
// The name is recorded as the argument and the value apart from it, so the forms with and without
// a value can be told apart by a null value.
Ref<managed::Object> StartByName(managed::Object* self, managed::String* name, managed::Object* value) {
    Record("StartCoroutine", self, name, value);
    return s_Started;
}
void StopByName(managed::Object* self, managed::String* name) { Record("StopCoroutine", self, name); }
void StopViaEnumerator(managed::Object* self, managed::Object* routine) { Record("StopCoroutineViaEnumerator_Auto", self, routine); }
void StopAuto(managed::Object* self, managed::Object* coroutine) { Record("StopCoroutine_Auto", self, coroutine); }
void StopAll(managed::Object* self) { Record("StopAllCoroutines", self); }

// Registers the functions during static initialization, before a test makes its first Mover, whose
// constructor already calls the engine.
const bool s_Registered = [] {
    RegisterInternalCall("ZelvoEngine.Behaviour::get_enabled", &GetEnabled);
    RegisterInternalCall("ZelvoEngine.Behaviour::set_enabled", &SetEnabled);
    RegisterInternalCall("ZelvoEngine.Behaviour::get_isActiveAndEnabled", &GetIsActiveAndEnabled);
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::.ctor", &Constructor);
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::StartCoroutine_Auto", &StartAuto);
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::StartCoroutine", &StartByName);
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::StopCoroutine", &StopByName);
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto", &StopViaEnumerator);
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::StopCoroutine_Auto", &StopAuto);
    RegisterInternalCall("ZelvoEngine.MonoBehaviour::StopAllCoroutines", &StopAll);
    return true;
}();

class MonoBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s_Registered);
        mover = managed::New<Mover>();
        // Making the Mover records a ".ctor" call. Clearing has to come after it, or the first
        // entry in each test would be that constructor.
        s_Calls.clear();
        s_Started = managed::New<Coroutine>();
    }
    // Drops the Coroutine, which the static would otherwise hold beyond the test.
    void TearDown() override { s_Started = {}; }

    Ref<Mover> mover;
};

TEST_F(MonoBehaviourTest, TheScriptConstructorCallsTheEngineOnce) {
    Ref<Mover> made = managed::New<Mover>();
    // SetUp's own Mover was cleared from the list, so the single entry belongs to the object made
    // here.
    ASSERT_EQ(s_Calls.size(), 1u);
    EXPECT_EQ(s_Calls[0].name, ".ctor");
    EXPECT_EQ(s_Calls[0].self, made.Get());
}

TEST_F(MonoBehaviourTest, EnabledAndActiveFlagsAreTheEngines) {
    mover->set_enabled(true);
    EXPECT_TRUE(mover->get_enabled());
    EXPECT_FALSE(mover->get_isActiveAndEnabled());
    mover->set_enabled(false);
    EXPECT_FALSE(mover->get_enabled());
    EXPECT_TRUE(mover->get_isActiveAndEnabled());
    // Setters and getters alike must pass the script object itself as the receiver; the call's
    // name is printed when one does not.
    for (const Call& call : s_Calls) EXPECT_EQ(call.self, mover.Get()) << call.name;
}

TEST_F(MonoBehaviourTest, EveryCoroutineFormReachesItsCallWithItsArguments) {
    // The routine, name and value stay in locals so that their addresses remain valid for the
    // comparison with the recorded pointers below.
    managed::IEnumerator routine = mover->Wander();
    Ref<String> name = String::FromUtf8("Wander");
    Ref<managed::Object> value = managed::Box<int32_t>(3);

    EXPECT_EQ(mover->StartCoroutine(routine), s_Started);
    EXPECT_EQ(mover->StartCoroutine(name), s_Started);
    EXPECT_EQ(mover->StartCoroutine(name, value), s_Started);
    mover->StopCoroutine(name);
    mover->StopCoroutine(routine);
    // The coroutine returned by the start calls is itself the argument here, which selects the
    // overload for a Coroutine and not the one for an enumerator.
    mover->StopCoroutine(s_Started);
    mover->StopAllCoroutines();

    struct Expected {
        const char* name;
        managed::Object* argument;
        managed::Object* value;
    };
    // Rows are compared with the calls by index, so their order must follow the calls above. A new
    // call there needs a row at the same place.
    const std::vector<Expected> expected = {
        {"StartCoroutine_Auto", routine.GetObject(), nullptr},
        {"StartCoroutine", name.Get(), nullptr},  // the name form without a value passes null
        {"StartCoroutine", name.Get(), value.Get()},
        {"StopCoroutine", name.Get(), nullptr},
        {"StopCoroutineViaEnumerator_Auto", routine.GetObject(), nullptr},
        {"StopCoroutine_Auto", s_Started.Get(), nullptr},
        {"StopAllCoroutines", nullptr, nullptr},
    };
    // Stops before the loop when a call is lost or doubled, since the loop indexes both lists up
    // to the expected size.
    ASSERT_EQ(s_Calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(s_Calls[i].name, expected[i].name);
        EXPECT_EQ(s_Calls[i].self, mover.Get());
        EXPECT_EQ(s_Calls[i].argument, expected[i].argument);
        EXPECT_EQ(s_Calls[i].value, expected[i].value);
    }
}

TEST_F(MonoBehaviourTest, ANullCoroutineFromTheEngineComesBackAsNull) {
    s_Started = {};  // the engine's answer for a behaviour on an inactive game object
    // Both start functions return s_Started, so clearing it once covers the form by name and the
    // form by enumerator.
    EXPECT_TRUE(mover->StartCoroutine(String::FromUtf8("Wander")).IsNull());
    EXPECT_TRUE(mover->StartCoroutine(mover->Wander()).IsNull());
}
}  // namespace behaviourtest
