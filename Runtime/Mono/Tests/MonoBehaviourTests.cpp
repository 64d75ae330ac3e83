/*
 * Follows a MonoBehaviour from creation to destruction and checks which script methods run, in
 * which order, and what is logged when something does not fit. The first fixture uses a bare
 * object without a script; the others attach test scripts such as Recorder, which append to a
 * shared event list that the tests compare as a whole. Events come from adding, enabling, running
 * a frame, sending messages or destroying, so the order of the steps in a test is part of what it
 * checks. Later tests cover the animation binding for the enabled flag and the slot pools that
 * hold behaviours and their instances.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace monobehaviourtests_detail
{
// Builds a MonoBehaviour directly in object memory, with no game object and no script, so that
// only the destruction flag and its log message are in play.
class MonoBehaviourDestroyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        void* memory = AllocateObjectMemory(sizeof(MonoBehaviour), alignof(MonoBehaviour), kMemBaseObject);
        // Placement new on object memory pairs with DeleteObjectMemory in TearDown; a plain delete
        // would not match this allocation.
        m_Behaviour = new (memory) MonoBehaviour(kMemBaseObject);
    }
    void TearDown() override
    {
        DeleteObjectMemory(m_Behaviour);
    }

    LogMessageCapture m_Log;
    MonoBehaviour* m_Behaviour = nullptr;
};

TEST_F(MonoBehaviourDestroyTest, WillDestroySetsTheFlagAndASecondCallIsReported)
{
    const std::string again =
        "DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour";
    // The object model asks through the component interface.
    Component& component = *m_Behaviour;
    EXPECT_FALSE(component.IsBeingDestroyed());

    component.OnWillDestroy();
    EXPECT_TRUE(component.IsBeingDestroyed());
    // The first call must stay silent. The two calls after it must each add one message, which
    // makes the count 2 rather than 1.
    EXPECT_EQ(m_Log.CountContaining(again), 0u);

    component.OnWillDestroy();
    component.OnWillDestroy();
    EXPECT_TRUE(component.IsBeingDestroyed());
    EXPECT_EQ(m_Log.CountContaining(again), 2u);
}
}  // namespace monobehaviourtests_detail

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/SlotPool.h"
#include "Runtime/Mono/BehaviourSlots.h"
#include "Runtime/Mono/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptObjectCreation.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/BridgeTestScripts.h"
#include "Runtime/Mono/Tests/BridgeTestSupport.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"

using namespace bridgetest;

namespace monobehaviourtests_detail
{
class MonoBehaviourTest : public BridgeTest
{
protected:
    // The prefix is cut off the results, so "Recorder.Awake" is compared as "Awake", and events of
    // other scripts are left out.
    std::vector<std::string> RecorderEvents() const { return EventsWithPrefix("Recorder."); }
};

void SendToComponent(Component& component, const ComponentMessage& message, MessageData data)
{
    SendMessageToComponent(component, message, data);
}
}  // namespace monobehaviourtests_detail

using namespace monobehaviourtests_detail;

TEST_F(MonoBehaviourTest, AComponentAwakesAndEnablesWhenAddedAndStartsBeforeItsFirstUpdate)
{
    MonoBehaviour* behaviour = AddScript(Recorder::StaticClass());
    EXPECT_EQ(RecorderEvents(), (std::vector<std::string>{"Awake", "OnEnable"}));
    // Calling the update method directly, without a frame, shows that the behaviour itself makes
    // sure Start runs before Update.
    behaviour->CallUpdateMethod(kScriptUpdate);
    EXPECT_EQ(RecorderEvents(), (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update"}));
    // Its wrapper is its instance, of its script class, bound to it.
    managed::Object* instance = behaviour->GetInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(ObjectToScriptingWrapper(behaviour), instance);
    EXPECT_EQ(ScriptingWrapperToInstanceID(instance), behaviour->GetInstanceID());
    EXPECT_EQ(behaviour->GetScriptType(), kMonoBehaviourScript);
}

TEST_F(MonoBehaviourTest, EnabledAndDisabledBeforeItsFirstUpdateItStartsOnlyWhenEnabledAgain)
{
    MonoBehaviour* behaviour = AddScript(Recorder::StaticClass());
    // Disabling comes before any frame has run, so Start is still pending; the frame that follows
    // must not run it.
    behaviour->SetEnabled(false);
    RunFrame();
    EXPECT_EQ(RecorderEvents(), (std::vector<std::string>{"Awake", "OnEnable", "OnDisable"}));
    behaviour->SetEnabled(true);
    RunFrame();
    // OnEnable appears a second time, but Awake does not. The list ends with Start: this frame
    // adds no Update.
    EXPECT_EQ(RecorderEvents(), (std::vector<std::string>{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start"}));
}

TEST_F(MonoBehaviourTest, AnAwakeThatThrowsDisablesTheBehaviour)
{
    // The flag is static and so shared by every Recorder. It is reset right after the add, or
    // Awake would also throw for scripts made later.
    Recorder::s_ThrowInAwake = true;
    MonoBehaviour* behaviour = AddScript(Recorder::StaticClass());
    Recorder::s_ThrowInAwake = false;
    EXPECT_FALSE(behaviour->GetEnabled());
    // Disabling an awoken behaviour takes it out of the managers, which runs its OnDisable.
    EXPECT_EQ(RecorderEvents(), (std::vector<std::string>{"Awake", "OnDisable"}));
    EXPECT_TRUE(m_Log.Contains("no awakening"));
}

TEST_F(MonoBehaviourTest, DestroyingABehaviourThatNeverAwokeCallsNoOnDestroy)
{
    GameObject& gameObject = CreateGameObjectWithHideFlags("Inactive", false, 0, {"Transform"});
    std::string error;
    auto* behaviour = ToMonoBehaviour(AddComponentByScriptClass(gameObject, kMonoBehaviourClassID,
                                                                ToScriptingClass(Recorder::StaticClass()), &error));
    ASSERT_NE(behaviour, nullptr) << error;
    // The behaviour exists but has not awoken on this game object; this is the condition that must
    // keep its OnDestroy from running.
    EXPECT_FALSE(behaviour->DidAwake());
    DestroyObjectHighLevel(&gameObject, false);
    EXPECT_TRUE(RecorderEvents().empty());
}

TEST_F(MonoBehaviourTest, AStartThatIsACoroutineRunsItsFirstStepAtStart)
{
    MonoBehaviour* behaviour = AddScript(CoroutineStarter::StaticClass());
    behaviour->Start();
    // Start runs the coroutine at once up to its first yield. The rest stays in the coroutine
    // list, and the next frame continues it with the second step.
    EXPECT_EQ(Events(), std::vector<std::string>{"CoroutineStarter.Start.first"});
    EXPECT_FALSE(behaviour->GetCoroutineList().IsEmpty());
    RunFrame();
    EXPECT_EQ(Events().back(), "CoroutineStarter.Start.second");
}

TEST_F(MonoBehaviourTest, OneArgumentIsConvertedToTheParameterOrPassedByName)
{
    MonoBehaviour* behaviour = AddScript(Recorder::StaticClass());
    Events().clear();
    // Taking the argument as a Ref keeps the boxed value alive during the call, which itself gets
    // only a plain pointer. With a null last argument, a failure ends up in the log, as the
    // TakeTwo and TakeInt calls below show.
    auto call = [behaviour](const char* method, managed::Ref<managed::Object> argument) {
        behaviour->CallMethodWithArgument(behaviour->FindMethodForMessage(method), argument.Get(), nullptr);
    };
    call("TakeFloat", managed::Box<int32_t>(3));
    call("TakeDouble", managed::Box<float>(1.5f));
    // Conversion to an integer cuts off the fraction toward zero, so -2.7 becomes -2 and not -3.
    call("TakeInt", managed::Box<double>(-2.7));
    call("TakeString", managed::String::FromUtf8("text"));
    // Awake takes no parameter, so the argument is dropped and the method still runs.
    call("Awake", managed::Box<int32_t>(5));
    EXPECT_EQ(Events(), (std::vector<std::string>{"Recorder.TakeFloat(3.000000)", "Recorder.TakeDouble(1.500000)",
                                                  "Recorder.TakeInt(-2)", "Recorder.TakeString(text)",
                                                  "Recorder.Awake"}));

    // No conversion fits: the engine's by-name invocation looks for a TakeString taking an Int32.
    managed::Ref<managed::Exception> byName;
    // Passing an exception slot hands the failure back to the caller, so its type and text can be
    // checked here.
    behaviour->CallMethodWithArgument(behaviour->FindMethodForMessage("TakeString"), managed::Box<int32_t>(5).Get(),
                                      &byName);
    ASSERT_FALSE(byName.IsNull());
    EXPECT_EQ(byName->GetClass()->GetFullName(), "System.MissingMethodException");
    EXPECT_EQ(byName->get_Message()->ToUtf8(), "Method 'Recorder.TakeString' not found.");

    call("TakeTwo", managed::Box<int32_t>(1));
    call("TakeInt", nullptr);
    EXPECT_TRUE(m_Log.Contains("Failed to call function TakeTwo of class Recorder\nCalling function TakeTwo with 1 "
                               "parameter but the function requires 2."));
    EXPECT_TRUE(m_Log.Contains("Calling function TakeInt with no parameters but the function requires 1."));
    // The five successful calls at the top left five events; the failed ones must not have run any
    // method body.
    EXPECT_EQ(Events().size(), 5u);
    // A returned object that is no enumerator starts nothing.
    EXPECT_EQ(behaviour->InvokeMethodOrCoroutineChecked(behaviour->FindMethodForMessage("ReturnsSomething"), nullptr),
              nullptr);
}

TEST_F(MonoBehaviourTest, ComponentMessagesCarryTheirArgumentAndAMismatchedObjectIsRefused)
{
    MonoBehaviour* behaviour = AddScript(Recorder::StaticClass());
    // Drops the Awake and OnEnable events of the add, so that the final comparison holds only what
    // the messages caused.
    Events().clear();
    SendToComponent(*behaviour, kOnApplicationPause, MessageData::FromBool(true));
    MessageData hit;
    hit.type = kControllerColliderHitMessageParameter;
    managed::Ref<managed::Object> plain = managed::New<Plain>();
    // The message carries the object as a bare integer, which keeps nothing alive; the Ref in
    // plain does that until the send is over.
    hit.extra = reinterpret_cast<uintptr_t>(plain.Get());
    SendToComponent(*behaviour, kOnControllerColliderHit, hit);
    EXPECT_TRUE(m_Log.Contains("OnControllerColliderHit couldn't be called because the expected parameter Recorder "
                               "doesn't match Plain."));
    // Same message, now with an object of the class the method expects. Just one Hit in the events
    // proves that the refused send never reached the method.
    hit.extra = reinterpret_cast<uintptr_t>(behaviour->GetInstance());
    SendToComponent(*behaviour, kOnControllerColliderHit, hit);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Recorder.Pause(true)", "Recorder.Hit"}));
}

TEST_F(MonoBehaviourTest, AClassThatIsNoScriptLeavesTheBehaviourWithoutInstanceAndWarns)
{
    GameObject& gameObject = CreateGameObjectWithComponents("Host", {"Transform"});
    m_Created.push_back(gameObject.GetInstanceID());
    // Added through the plain component path, so the behaviour exists without a script class and
    // SetScriptClass can be given unsuitable ones.
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, kMonoBehaviourClassID, nullptr, nullptr));
    ASSERT_NE(behaviour, nullptr);
    behaviour->SetScriptClass(Plain::StaticClass(), nullptr);
    EXPECT_EQ(behaviour->GetInstance(), nullptr);
    EXPECT_EQ(ObjectToScriptingWrapper(behaviour), nullptr);
    EXPECT_TRUE(m_Log.Contains("The class named 'Plain' is not derived from MonoBehaviour or ScriptableObject!"));
    // A null class is told apart from an unsuitable one and gets a warning of its own.
    behaviour->SetScriptClass(nullptr, nullptr);
    EXPECT_TRUE(m_Log.Contains("The referenced script on this Behaviour is missing!"));
}

TEST_F(MonoBehaviourTest, AScriptObjectAwakesWhenCreatedAndDisablesWhenDestroyed)
{
    managed::Object* instance = CreateScriptableObjectFromType(ScriptingClassGetSystemType(Asset::StaticClass()));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Asset.Awake", "Asset.OnEnable"}));
    // Creation returns the managed instance, so the native object is reached through the pointer
    // cached in it.
    auto* behaviour = ToMonoBehaviour(static_cast<Object*>(ScriptingWrapperToCachedPtr(instance)));
    ASSERT_NE(behaviour, nullptr);
    EXPECT_TRUE(behaviour->IsScriptObject());
    DestroyObjectHighLevel(behaviour, false);
    // OnDisable comes before OnDestroy, and no Start appears in between, since a script object is
    // not started by a frame here.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Asset.Awake", "Asset.OnEnable", "Asset.OnDisable", "Asset.OnDestroy"}));
}

TEST_F(MonoBehaviourTest, TheEnabledBindingMapsCurveValuesAndIsRemovedWithTheClass)
{
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    IAnimationBinding* binding = registry.GetBinding(MonoBehaviourPropertyBinding::kCustomType);
    ASSERT_NE(binding, nullptr);
    MonoBehaviour* behaviour = AddScript(Recorder::StaticClass());
    BoundGenericValue bound;
    bound.target = behaviour;
    struct Case
    {
        float value;
        bool enabled;
    };
    // The distance from zero decides, not the sign: 0.5 and -0.5 enable, 0.001 and -0.001 disable.
    // The cases alternate, so from the second one on each write has to change the state.
    for (const Case& c : {Case{0.5f, true}, Case{0.001f, false}, Case{-0.5f, true}, Case{-0.001f, false}})
    {
        binding->WriteFloat(bound, c.value);
        EXPECT_EQ(behaviour->GetEnabled(), c.enabled) << c.value;
        // Reading gives the state and not the written number: after writing -0.5 it returns 1.
        EXPECT_EQ(binding->ReadFloat(bound), c.enabled ? 1.0f : 0.0f);
    }
    GenericBinding generic;
    // The attribute name must match exactly: other case or an added character is refused, and so
    // is the right name when the second argument is true.
    EXPECT_TRUE(binding->AttributeFromText("m_Enabled", false, generic));
    EXPECT_FALSE(binding->AttributeFromText("m_enabled", false, generic));
    EXPECT_FALSE(binding->AttributeFromText("m_Enabled2", false, generic));
    EXPECT_FALSE(binding->AttributeFromText("m_Enabled", true, generic));

    UnregisterMonoBehaviourPropertyBinding();
    EXPECT_EQ(registry.GetBinding(MonoBehaviourPropertyBinding::kCustomType), nullptr);
    // The key has 24 in its upper 32 bits and the class ID in the lower ones. The constant is made
    // 64 bits wide first, because shifting an int by 32 is undefined.
    EXPECT_EQ(std::count(registry.GetRegisteredKeys().begin(), registry.GetRegisteredKeys().end(),
                         (uint64_t{24} << 32) | kMonoBehaviourClassID),
              0);
    // The registry outlives this test, so the binding is put back for the tests that run after it.
    RegisterMonoBehaviourPropertyBinding();
}

TEST_F(MonoBehaviourTest, BehavioursAndTheirInstancesLieInLineAlignedSlotsThatDestructionGivesBack)
{
    SlotPool& behaviourSlots = GetBehaviourSlots();
    // The pool is picked by instance size and may be null, so this is asserted before the pool is
    // used.
    SlotPool* instanceSlots = GetScriptInstanceSlots(Recorder::StaticClass()->GetInstanceSize());
    ASSERT_NE(instanceSlots, nullptr);
    // The pools are shared and may already hold live slots, so the test compares differences: two
    // more after the adds, and the same number as here after the destruction.
    const int behavioursBefore = behaviourSlots.GetLiveSlotCount();
    const int instancesBefore = instanceSlots->GetLiveSlotCount();

    MonoBehaviour* first = AddScript(Recorder::StaticClass());
    MonoBehaviour* second = AddScript(Recorder::StaticClass());
    EXPECT_EQ(behaviourSlots.GetLiveSlotCount(), behavioursBefore + 2);
    EXPECT_EQ(instanceSlots->GetLiveSlotCount(), instancesBefore + 2);
    for (MonoBehaviour* behaviour : {first, second})
    {
        // Both halves of a behaviour are checked, since the native object and the managed instance
        // come from different pools.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(behaviour) % SlotPool::kSlotAlignment, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(behaviour->GetInstance()) % SlotPool::kSlotAlignment, 0u);
    }
    first->CallUpdateMethod(kScriptUpdate);
    EXPECT_EQ(RecorderEvents().back(), "Update");

    // Destroying the game object takes its behaviour along, so first and second are dangling after
    // this loop and only the counts are looked at.
    for (MonoBehaviour* behaviour : {first, second})
        DestroyObjectHighLevel(behaviour->GetGameObjectPtr(), true);
    EXPECT_EQ(behaviourSlots.GetLiveSlotCount(), behavioursBefore);
    EXPECT_EQ(instanceSlots->GetLiveSlotCount(), instancesBefore);
    // A slot handed to an allocator that does not know it would log this text.
    EXPECT_EQ(m_Log.CountContaining("no allocator owns it"), 0u);
}
