// Events into script methods and the script-level animation classes, driven from script behaviours
// written over the scripting API.
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/Tests/AnimationTestEnvironment.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Animation/AnimationEvent.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Animation/AnimationStateEnumerator.h"
#include "ScriptApi/Animation/PlayMode.h"
#include "ScriptApi/Animation/ScriptApiAnimation.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"

using namespace animationtests;
using managed::Ref;

namespace scriptingtests
{
// The gap between the values matters: an event carries the number 7, and it must arrive as that
// value and not as a position in the list.
enum class Mood : int32_t
{
    Calm = 0,
    Wild = 7,
};
MANAGED_ENUM_DECL(Mood)

std::vector<std::string>& Heard()
{
    // One list shared by all receivers, so the order across scripts can be checked. It outlives a
    // test and is cleared in SetUp.
    static std::vector<std::string> heard;
    return heard;
}

// Receives every kind of event argument.
class EventReceiver : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EventReceiver, ZelvoEngine::MonoBehaviour)
public:
    // Holds the event object past the end of the call, to show what it is worth afterwards. It is
    // static, so SetUp and TearDown have to clear it.
    static inline Ref<ZelvoEngine::AnimationEvent> kept;
    // Lets a test run code of its own in the middle of an event call, for instance to change the
    // state being played.
    static inline std::function<void()> onStep;
    managed::Ref<managed::String> label;
    // The prefix that tells receivers apart; without a label it is empty.
    std::string tag() { return label ? label->ToUtf8() : std::string(); }

    void Step()
    {
        // Recorded before the hook runs, so the entry is there whatever the hook does to the
        // animation.
        Heard().push_back(tag() + "step");
        if (onStep)
            onStep();
    }
    // std::to_string prints six decimals, so 2.5 is recorded as "float 2.500000".
    void TakeFloat(float value) { Heard().push_back(tag() + "float " + std::to_string(value)); }
    void TakeInt(int32_t value) { Heard().push_back(tag() + "int " + std::to_string(value)); }
    void TakeText(managed::String* value) { Heard().push_back(tag() + "text " + (value ? value->ToUtf8() : "null")); }
    void TakeMood(Mood mood) { Heard().push_back(tag() + "mood " + std::to_string(static_cast<int>(mood))); }
    void TakeObject(ZelvoEngine::Object* object)
    {
        Heard().push_back(tag() + "object " + (object != nullptr ? object->get_name()->ToUtf8() : "null"));
    }
    void TakeEvent(ZelvoEngine::AnimationEvent* event)
    {
        // The fields are read below while the call still runs; after it, the kept object throws
        // when asked.
        kept = Ref<ZelvoEngine::AnimationEvent>(event);
        Heard().push_back(tag() + "event " + event->get_functionName()->ToUtf8() + " " +
                          std::to_string(event->get_time()) + (event->get_animationState() ? " from a state" : ""));
    }
    // No event can fill two parameters, so a call that got through would leave "two" in the list.
    void TakeTwo(float, float) { Heard().push_back(tag() + "two"); }
    // Records the engine's flag as it stands during the event, which a test could not see from
    // outside.
    void CheckDestruction() { Heard().push_back(GetDisableImmediateDestruction() ? "refused" : "allowed"); }
};

// Script fields that curves animate.
class AnimatedFields : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AnimatedFields, ZelvoEngine::MonoBehaviour)
public:
    float speed = 0.0f;
    bool lit = false;
};

class ScriptingTest : public AnimationTest
{
protected:
    // The base fixture comes first, as the rest builds on its engine start. The script classes
    // must be registered before a wrapper or event object is asked for.
    void SetUp() override
    {
        AnimationTest::SetUp();
        RegisterScriptApiAnimationClasses();
        Heard().clear();
        EventReceiver::kept = nullptr;
        EventReceiver::onStep = nullptr;
    }
    // The hook may capture variables of the test that has just ended, and `kept` holds a managed
    // object, so both are dropped before the base fixture takes its objects down.
    void TearDown() override
    {
        EventReceiver::kept = nullptr;
        EventReceiver::onStep = nullptr;
        AnimationTest::TearDown();
    }

    // Joins a native component to a managed instance. The component is put on the root before
    // SetScriptClass binds the instance, and the order of calls to this function is the component
    // order in which events arrive. The returned reference lets the test hold the managed side.
    Ref<EventReceiver> AddReceiver(const std::string& tag)
    {
        auto* behaviour = static_cast<::MonoBehaviour*>(
            Object::CreateByClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateObjectDefault));
        Ref<EventReceiver> instance = managed::New<EventReceiver>();
        instance->label = managed::String::FromUtf8(tag);
        behaviour->SetGameObjectInternal(m_Root);
        m_Root->AddComponentInternal(behaviour);
        behaviour->SetScriptClass(EventReceiver::StaticClass(), instance.Get());
        return instance;
    }

    Ref<ZelvoEngine::Animation> Script() { return managed::Cast<ZelvoEngine::Animation>(Ref<managed::Object>(ObjectToScriptingWrapper(m_Animation))); }

    // A one-second clip that moves the root, with events.
    AnimationClip& EventClip(const std::string& name, std::initializer_list<AnimationEvent> events)
    {
        AnimationClip& clip = NewClip(name);
        Vector3Curve record;
        // x goes from 0 to 1 in one second, so the root's x equals the clip time.
        record.curve = LinearVectorCurve(0.0f, Vector3f(0, 0, 0), 1.0f, Vector3f(1, 0, 0));
        clip.GetPositionCurves().push_back(record);
        for (const AnimationEvent& event : events)
            clip.AddEvent(event);
        Attach(clip);
        return clip;
    }

    // The parameters not set here keep their defaults; a TakeFloat event made this way delivers 0.
    static AnimationEvent Event(float time, const char* function)
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = function;
        return event;
    }
};
}  // namespace scriptingtests

using namespace scriptingtests;

namespace scriptingtests
{
MANAGED_ENUM(Mood, ZelvoEngine::kEngineImage, "", "AnimationTestMood")
}

// Curves find these fields by the registered names, so the attribute in a FloatCurve has to match
// them exactly.
MANAGED_REGISTER(scriptingtests::AnimatedFields, ZelvoEngine::kEngineImage, "", "AnimationTestFields")
{
    MANAGED_FIELD(speed);
    MANAGED_FIELD(lit);
}

// An event names its method as a string, which is resolved against this registration. A new
// handler in the class needs a line here too.
MANAGED_REGISTER(scriptingtests::EventReceiver, ZelvoEngine::kEngineImage, "", "AnimationEventReceiver")
{
    MANAGED_FIELD(label);
    MANAGED_METHOD(Step);
    MANAGED_METHOD(TakeFloat);
    MANAGED_METHOD(TakeInt);
    MANAGED_METHOD(TakeText);
    MANAGED_METHOD(TakeMood);
    MANAGED_METHOD(TakeObject);
    MANAGED_METHOD(TakeEvent);
    MANAGED_METHOD(TakeTwo);
    MANAGED_METHOD(CheckDestruction);
}

TEST_F(ScriptingTest, AnEventReachesAMethodOfEachKindOnEveryScriptInComponentOrder)
{
    AnimationEvent floatEvent = Event(0.1f, "TakeFloat");
    floatEvent.floatParameter = 2.5f;
    AnimationEvent intEvent = Event(0.2f, "TakeInt");
    intEvent.intParameter = 42;
    AnimationEvent textEvent = Event(0.3f, "TakeText");
    textEvent.data = "hello";
    AnimationEvent moodEvent = Event(0.4f, "TakeMood");
    // An enum parameter is fed from the integer parameter: 7 arrives as Mood::Wild.
    moodEvent.intParameter = 7;
    AnimationEvent objectEvent = Event(0.5f, "TakeObject");
    objectEvent.objectReferenceParameter = PPtr<Object>(m_Root);
    EventClip("events", {Event(0.05f, "Step"), floatEvent, intEvent, textEvent, moodEvent, objectEvent,
                         Event(0.6f, "TakeEvent"), Event(0.7f, "TakeTwo"), Event(0.8f, "Missing")});
    AddReceiver("A:");
    AddReceiver("B:");
    LogMessageCapture log;
    Anim().Play("events", kPlaySameLayer);
    // A single update crosses the events from 0.05 to 0.7. They fire in time order, and one event
    // reaches both scripts before the next event starts.
    UpdateAt(0.75);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A:step", "B:step", "A:float 2.500000", "B:float 2.500000", "A:int 42",
                                                 "B:int 42", "A:text hello", "B:text hello", "A:mood 7", "B:mood 7",
                                                 "A:object Root", "B:object Root",
                                                 "A:event TakeEvent 0.600000 from a state",
                                                 "B:event TakeEvent 0.600000 from a state"}));
    // A method with an unsuitable signature logs instead of being called, once for A and once for
    // B.
    EXPECT_EQ(log.CountContaining("Failed to call AnimationEvent TakeTwo"), 2u) << "two parameters: each script logs";
    EXPECT_FALSE(log.Contains("Missing")) << "a missing receiver is never reported";

    // The event handed to the method is a view for the call alone.
    ASSERT_TRUE(EventReceiver::kept);
    // The object still exists, because `kept` refers to it, but its link to the native event is
    // cut once the call returns.
    EXPECT_EQ(testsupport::ThrownMessage([] { EventReceiver::kept->get_time(); }), "Animation Event is out of scope");
}

TEST_F(ScriptingTest, ImmediateDestructionIsRefusedDuringTheCall)
{
    EventClip("guarded", {Event(0.1f, "CheckDestruction")});
    AddReceiver("");
    Anim().Play("guarded", kPlaySameLayer);
    UpdateAt(0.2);
    // The handler saw the flag switched on, so a script cannot destroy objects at once while the
    // animation is still walking its events.
    EXPECT_EQ(Heard(), std::vector<std::string>{"refused"});
    EXPECT_FALSE(GetDisableImmediateDestruction()) << "restored afterwards";
}

TEST_F(ScriptingTest, SpeedZeroInAHandlerPausesOnTheEventAndALaterSpeedGoesOnWithoutFiringItAgain)
{
    EventClip("pausing", {Event(0.25f, "Step"), Event(0.5f, "TakeFloat")});
    AddReceiver("");
    Anim().Play("pausing", kPlaySameLayer);
    AnimationState& state = *Anim().GetState("pausing");
    // The hook captures `state` by reference and is cleared further down, before the event fires
    // for a second time.
    EventReceiver::onStep = [&state] { state.SetSpeed(0.0f); };
    // The update would have taken the state to 0.4. The handler stops it at 0.25, so the time is
    // set back to the event and the one at 0.5 is not reached.
    UpdateAt(0.4);
    EXPECT_EQ(Heard(), std::vector<std::string>{"step"});
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.25f) << "paused on the event";
    // Half a second passes at speed 0 without moving the state or firing the event again.
    UpdateAt(0.9);
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.25f);

    EventReceiver::onStep = nullptr;
    state.SetSpeed(-1.0f);
    UpdateAt(1.1);
    EXPECT_EQ(Heard(), std::vector<std::string>{"step"}) << "backwards, and the paused event does not fire again";
    // From 0.9 to 1.1 at speed -1 takes 0.2 off the paused time: 0.25 - 0.2 = 0.05.
    EXPECT_NEAR(state.GetWrappedTime(), 0.05f, 1e-4f);
    state.SetSpeed(1.0f);
    UpdateAt(1.7);
    // 0.6 s forwards from 0.05 reaches 0.65, crossing both events. The step fires again now
    // because the state really passes it, and the float is 0 because the event set none.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"step", "step", "float 0.000000"}));
}

TEST_F(ScriptingTest, TheScriptLevelAnimationPlaysCrossFadesStopsAndSamples)
{
    EventClip("walk", {});
    EventClip("run", {});
    Ref<ZelvoEngine::Animation> animation = Script();
    ASSERT_TRUE(animation);
    EXPECT_FALSE(animation->get_isPlaying());
    EXPECT_TRUE(animation->Play(managed::String::FromUtf8("walk")));
    EXPECT_TRUE(animation->IsPlaying(managed::String::FromUtf8("walk")));
    UpdateAt(0.5);
    EXPECT_NEAR(Root().GetLocalPosition().x, 0.5f, 1e-5f);
    // A fade of length 0 switches at once, so "walk" has stopped before any update.
    animation->CrossFade(managed::String::FromUtf8("run"), 0.0f);
    EXPECT_FALSE(animation->IsPlaying(managed::String::FromUtf8("walk")));
    animation->Stop();
    EXPECT_FALSE(animation->get_isPlaying());

    Ref<ZelvoEngine::AnimationState> state = animation->get_Item(managed::String::FromUtf8("run"));
    ASSERT_TRUE(state);
    // Compares the managed objects themselves: the indexer and GetState must hand out the same
    // one, or scripts could not compare states by reference.
    EXPECT_EQ(state.Get(), animation->GetState(managed::String::FromUtf8("run")).Get()) << "one object per state";
    // Enabled and given weight by hand, without Play, which is enough for Sample to apply the
    // state.
    state->set_enabled(true);
    state->set_weight(1.0f);
    state->set_normalizedTime(0.25f);
    // Normalised time is a share of the length: 0.25 of one second.
    EXPECT_FLOAT_EQ(state->get_time(), 0.25f);
    EXPECT_FLOAT_EQ(state->get_length(), 1.0f);
    animation->Sample();
    EXPECT_NEAR(Root().GetLocalPosition().x, 0.25f, 1e-5f);
    EXPECT_EQ(state->get_clip()->get_name()->ToUtf8(), "run");
    EXPECT_FALSE(animation->GetClip(managed::String::FromUtf8("nothing"))) << "null, without an error";
    EXPECT_EQ(animation->GetClip(managed::String::FromUtf8("walk"))->get_length(), 1.0f);

    // Playing the default clip.
    LogMessageCapture log;
    // Without a default clip Play returns false, unlike playing an unknown name on the native
    // component, which returns true.
    EXPECT_FALSE(animation->Play()) << "no default clip";
    animation->set_clip(animation->GetClip(managed::String::FromUtf8("walk")).Get());
    EXPECT_TRUE(animation->Play());
    EXPECT_TRUE(animation->IsPlaying(managed::String::FromUtf8("walk")));
}

TEST_F(ScriptingTest, StatesByIndexAndTheEnumerator)
{
    EventClip("a", {});
    EventClip("b", {});
    EventClip("c", {});
    Ref<ZelvoEngine::Animation> animation = Script();
    // The two indices lie just outside the valid range 0 to 2 of the three states.
    for (int32_t index : {-1, 3})
        EXPECT_EQ(testsupport::ThrownMessage([&] { animation->GetStateAtIndex(index); }),
                  "Animation State out of bounds!")
            << index;
    Ref<ZelvoEngine::AnimationStateEnumerator> states = animation->GetEnumerator();
    std::vector<std::string> names;
    // The enumerator starts before the first state, so MoveNext has to come before get_Current.
    while (states->MoveNext())
        names.push_back(managed::Cast<ZelvoEngine::AnimationState>(states->get_Current())->get_clip()->get_name()->ToUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
    // Reset goes back to before the first state, not onto it, hence the MoveNext that follows.
    states->Reset();
    ASSERT_TRUE(states->MoveNext());
    EXPECT_EQ(managed::Cast<ZelvoEngine::AnimationState>(states->get_Current())->get_clip()->get_name()->ToUtf8(), "a");

    // A destroyed state leaves its object null.
    Ref<ZelvoEngine::AnimationState> first = animation->GetStateAtIndex(0);
    AnimationClip& replacement = NewClip("other");
    // Adding another clip under the name "a" replaces the state of that name, which destroys the
    // one `first` stands for.
    Anim().AddClip(replacement, "a", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), false);
    UpdateAt(0.1);
    // The reference tests as false although the managed object can still be called; the call then
    // throws instead of reaching the destroyed state.
    EXPECT_FALSE(first);
    EXPECT_EQ(testsupport::ThrownMessage([&] { first->get_time(); }), "GetRef");
}

TEST_F(ScriptingTest, ScriptEventsOwnTheirRecordAndAClipKeepsACopy)
{
    AnimationClip& clip = NewClip("clip");
    Ref<ZelvoEngine::AnimationEvent> event = managed::New<ZelvoEngine::AnimationEvent>();
    event->set_functionName(managed::String::FromUtf8("Step"));
    event->set_time(0.5f);
    event->set_stringParameter(managed::String::FromUtf8("x"));
    // set_stringParameter and get_data work on the same text.
    EXPECT_EQ(event->get_data()->ToUtf8(), "x");
    Ref<ZelvoEngine::AnimationClip> scriptClip = managed::Cast<ZelvoEngine::AnimationClip>(Ref<managed::Object>(ObjectToScriptingWrapper(&clip)));
    // The time is copied now, so the change to 0.9 that follows reaches the script's event alone.
    scriptClip->AddEvent(event.Get());
    event->set_time(0.9f);
    ASSERT_EQ(clip.GetEvents().size(), 1u);
    EXPECT_EQ(clip.GetEvents()[0].time, 0.5f) << "the clip holds a copy";
    // The clip has no curves, so its length comes from the event at 0.5; a shared event would have
    // made it 0.9.
    EXPECT_EQ(scriptClip->get_length(), 0.5f);
    // Freeing twice frees once.
    event->Destroy();
    event->Destroy();
    // After Destroy the object has no record left, so reading it throws, and handing it to a clip
    // is refused too.
    EXPECT_EQ(testsupport::ThrownMessage([&] { event->get_time(); }), "Animation Event is out of scope");
    EXPECT_EQ(testsupport::ThrownMessage([&] { scriptClip->AddEvent(event.Get()); }), "(null)");
}

TEST_F(ScriptingTest, CurvesAnimateAFloatAndABoolScriptField)
{
    auto* behaviour = static_cast<::MonoBehaviour*>(
        Object::CreateByClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Ref<AnimatedFields> fields = managed::New<AnimatedFields>();
    behaviour->SetGameObjectInternal(m_Root);
    m_Root->AddComponentInternal(behaviour);
    // Binds the managed instance to the component, so the curves write into `fields` and the test
    // can read them directly.
    behaviour->SetScriptClass(AnimatedFields::StaticClass(), fields.Get());
    AnimationClip& clip = NewClip("fields");
    FloatCurve speed;
    speed.classID = kMonoBehaviourClassID;
    speed.attribute = "speed";
    speed.curve = LinearFloatCurve(0.0f, 0.0f, 1.0f, 8.0f);
    // The copy takes over the class ID and the empty path, so it aims at the same component; just
    // the attribute and the curve change.
    FloatCurve lit = speed;
    lit.attribute = "lit";
    lit.curve = LinearFloatCurve(0.0f, 0.0f, 1.0f, 1.0f);
    clip.GetFloatCurves() = {speed, lit};
    clip.NotifyChanged();
    Attach(clip);
    Anim().Play("fields", kPlaySameLayer);
    UpdateAt(0.0005);
    // The curve rises by 8 per second: 8 * 0.0005 = 0.004.
    EXPECT_NEAR(fields->speed, 0.004f, 1e-5f);
    EXPECT_FALSE(fields->lit) << "0.0005 is not above 0.001";
    UpdateAt(0.5);
    EXPECT_NEAR(fields->speed, 4.0f, 1e-4f);
    // A bool has no values in between, so the curve's number is compared with 0.001: at 0.5 it is
    // clearly above and the field turns true.
    EXPECT_TRUE(fields->lit);
}

TEST_F(ScriptingTest, AComponentThatDisablesItselfFromAnEventIsNotUpdatedAgainInThatPass)
{
    EventClip("stepping", {Event(0.1f, "Step")});
    AddReceiver("");
    // A second animated object that the same pass updates after the first.
    GameObject& other = CreateGameObjectWithComponents("Other", {"Transform", "Animation"});
    auto& second = *static_cast<Animation*>(other.QueryComponentExactClass(kAnimationClassID));
    AnimationClip& clip = NewClip("other");
    Vector3Curve record;
    record.curve = LinearVectorCurve(0.0f, Vector3f(0, 0, 0), 1.0f, Vector3f(1, 0, 0));
    clip.GetPositionCurves().push_back(record);
    second.AddClipID(clip.GetInstanceID());
    Anim().Play("stepping", kPlaySameLayer);
    second.Play("other", kPlaySameLayer);
    // Disabling takes the component off the manager's list while the manager is walking that list.
    EventReceiver::onStep = [this] { Anim().SetEnabled(false); };
    AnimationManager& manager = *GetAnimationManager();
    SetTestTime(0.5);
    // Calls the manager itself, so both components are updated in one pass; time and argument are
    // kept equal.
    manager.Update(0.5, false);
    EXPECT_EQ(Heard(), std::vector<std::string>{"step"});
    // The component has left the list, while the check below shows that the walk still went on to
    // the next one.
    EXPECT_FALSE(Anim().GetManagerNode().IsInList());
    EXPECT_NEAR(static_cast<Transform*>(other.QueryTransform())->GetLocalPosition().x, 0.5f, 1e-5f)
        << "the others are still updated";
    SetTestTime(0.9);
    manager.Update(0.9, false);
    // The first component was disabled during its update at 0.5 but still applied that pose. At
    // 0.9 the root has not moved, while the other object has.
    EXPECT_NEAR(Root().GetLocalPosition().x, 0.5f, 1e-5f) << "its own update finished; none follows";
    EXPECT_NEAR(static_cast<Transform*>(other.QueryTransform())->GetLocalPosition().x, 0.9f, 1e-5f);
    // The second object was made in this test, so it is also removed here.
    DestroyGameObjectHierarchy(other);
}

// The module's record registers the curve calls with the rest: every declared call of the
// animation classes and of the script curves resolves, with the type it is declared with.
TEST_F(ScriptingTest, EveryDeclaredAnimationAndCurveCallIsRegisteredWithItsType)
{
    // Counted first, so that the loop below cannot pass merely because no curve call was declared.
    int curveCalls = 0;
    for (const DeclaredInternalCall& declared : GetDeclaredInternalCalls())
        if (std::string(declared.signature).rfind("ZelvoEngine.AnimationCurve::", 0) == 0)
            ++curveCalls;
    EXPECT_GT(curveCalls, 0) << "the script curves declare their calls";
    // The check covers the declared calls of all modules, and problems of others are ignored. The
    // searched text also matches names such as ZelvoEngine.AnimationCurve and
    // ZelvoEngine.AnimationState, so those classes are covered by the one comparison.
    for (const std::string& problem : CheckDeclaredInternalCalls())
        EXPECT_EQ(problem.find("ZelvoEngine.Animation"), std::string::npos) << problem;
}
