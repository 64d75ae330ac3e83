// State-machine evaluation over controllers built by the fixtures: the worked case of one
// transition by exit time and trigger, exit times on wraps, which transitions may start and
// interrupt, durations of zero, trigger resets and the guards on parameters.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ControllerBindingSet.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Stridon/ControllerClipSet.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/StateMachine.h"
#include "Runtime/Animator/Stridon/StridonAllocator.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Animator/Stridon/ValueArrayOperations.h"
#include "Runtime/Animator/Tests/AnimatorTestEnvironment.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Objects/DestroyObject.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

using namespace animatortests;
using namespace animatorbuilders;
using namespace stridon;

namespace statemachinetests
{
// One state machine of a built controller with its memory, workspace and output.
class MachineHarness
{
public:
    MachineHarness(const ControllerDesc& description, const std::vector<float>& clipLengths)
    {
        // Done here, before any clip is created, so that tests using the harness need not call it
        // themselves.
        StartAnimatorTestsOnce();
        for (float length : clipLengths)
        {
            ClipDesc clip;
            clip.stopTime = length;
            m_Clips.push_back(&NewAnimatorClip(clip));
            // The pool keeps the order of clipLengths, so ClipMotion(i) plays a clip of
            // clipLengths[i] seconds.
            m_Pool.push_back(m_Clips.back()->GetInstanceID());
        }
        m_Controller = &NewController(description, m_Pool);
        const ControllerConstant& constant = *m_Controller->GetAsset();
        // Only the controller's first machine is evaluated. This pointer and the clip set both
        // come from the controller, which must therefore outlive their use.
        m_Machine = constant.m_StateMachineArray[0].Get();
        m_Clipset = m_Controller->GetAnimationSetBindings()->m_ClipSet;
        m_Memory = CreateStateMachineMemory(*m_Machine, m_Allocator);
        // Workspace and output are both sized by the machine and by the largest leaf count in the
        // clip set.
        m_Workspace = CreateStateMachineWorkspace(*m_Machine, m_Clipset->m_MaxLeafCount, m_Allocator);
        m_Output = CreateStateMachineOutput(*m_Machine, m_Clipset->m_MaxLeafCount, m_Allocator);
        m_Values = CreateValueArray(*constant.m_Values, m_Allocator);
        // Parameters start at the controller's defaults, so a test sets only those it cares about.
        ValueArrayCopy(*constant.m_DefaultValues, *m_Values);
        // The extra byte keeps the vector from being empty, so data() yields a usable pointer even
        // for a controller without bool parameters.
        m_Resets.assign(m_Values->m_BoolValues.size() + 1, false);
        m_Workspace->m_ValuesConstant = constant.m_Values.Get();
        m_Workspace->m_TriggerResetMask = reinterpret_cast<bool*>(m_Resets.data());
        // The count leaves out the spare byte: one mark for each bool value, at the same slot.
        m_Workspace->m_TriggerResetCount = m_Values->m_BoolValues.size();
        m_Weights.assign(m_Machine->m_MotionSetCount, 0.0f);
        // Motion set 0 gets the full weight and any other stays at 0.
        m_Weights[0] = 1;
        // The input holds pointers to this object's own members, so the harness has to stay where
        // it was built.
        m_Input.m_Values = m_Values;
        m_Input.m_MotionSetWeights = m_Weights.data();
        m_Input.m_GotoStateInfo = &m_Goto;
    }
    ~MachineHarness()
    {
        // Everything taken from m_Allocator goes back first, then the controller that m_Machine
        // and m_Clipset point into, and last the clips named in its pool.
        DestroyStateMachineMemory(m_Memory, m_Allocator);
        DestroyStateMachineWorkspace(m_Workspace, m_Allocator);
        DestroyStateMachineOutput(m_Output, m_Allocator);
        DestroyValueArray(m_Values, m_Allocator);
        DestroySingleObject(m_Controller);
        for (AnimationClip* clip : m_Clips)
            DestroySingleObject(clip);
    }

    void Step(float deltaTime)
    {
        // Marks are cleared before each evaluation, so ResetMarked speaks of the latest step only.
        // Step does not itself clear the parameters that were marked.
        std::fill(m_Resets.begin(), m_Resets.end(), false);
        m_Input.m_DeltaTime = deltaTime;
        EvaluateStateMachine(*m_Machine, m_Input, *m_Output, *m_Memory, *m_Workspace, m_Clipset);
    }
    // The parameter's slot in its kind's array.
    uint32_t Slot(const char* name) const
    {
        const ValueArrayConstant& values = *m_Controller->GetAsset()->m_Values;
        // Two lookups: the CRC32 of the name finds the entry in the controller's value list, and
        // that entry's m_Index is the slot among values of the same kind. There is no check for a
        // miss, so the name must be one of the controller's parameters.
        return values.m_ValueArray[static_cast<uint32_t>(FindValueIndex(&values, CRC32(name)))].m_Index;
    }
    // Triggers are set through SetBool too, as they live among the bool values. The setter must
    // match the parameter's kind, because a slot counts only within its own array.
    void SetBool(const char* name, bool value) { m_Values->m_BoolValues[Slot(name)] = value; }
    void SetFloat(const char* name, float value) { m_Values->m_FloatValues[Slot(name)] = value; }
    void SetInt(const char* name, int32_t value) { m_Values->m_IntValues[Slot(name)] = value; }
    bool ResetMarked(const char* name) const { return m_Resets[Slot(name)] != 0; }

    StateMachineMemory& Memory() { return *m_Memory; }
    StateMachineOutput& Output() { return *m_Output; }
    GotoStateInfo& Goto() { return m_Goto; }
    const StateMachineConstant& Machine() const { return *m_Machine; }

private:
    memory::StridonAllocator m_Allocator{kMemAnimation};
    std::vector<AnimationClip*> m_Clips;
    std::vector<int32_t> m_Pool;
    AnimatorController* m_Controller = nullptr;
    const StateMachineConstant* m_Machine = nullptr;
    const ControllerClipSet* m_Clipset = nullptr;
    StateMachineMemory* m_Memory = nullptr;
    StateMachineWorkspace* m_Workspace = nullptr;
    StateMachineOutput* m_Output = nullptr;
    ValueArray* m_Values = nullptr;
    // Bytes rather than bools, because std::vector<bool> packs its elements and has no bool array
    // to point at.
    std::vector<uint8_t> m_Resets;
    std::vector<float> m_Weights;
    GotoStateInfo m_Goto;
    StateMachineInput m_Input;
};

ControllerDesc TwoStates(std::vector<TransitionDesc> fromA, std::vector<ParameterDesc> parameters = {})
{
    ControllerDesc description;
    description.parameters = std::move(parameters);
    StateMachineDesc machine;
    StateDesc a{"A", {ClipMotion(0)}};
    a.transitions = std::move(fromA);
    // The order fixes the indices that tests compare with: A is 0, B is 1 and C is 2. B and C
    // share clip 1, so a harness for this controller needs two clip lengths.
    machine.states = {a, StateDesc{"B", {ClipMotion(1)}}, StateDesc{"C", {ClipMotion(1)}}};
    description.machines = {machine};
    description.layers = {LayerDesc{}};
    return description;
}
}  // namespace statemachinetests

using namespace statemachinetests;

// A plays 2 s, B 1 s; A -> B at exit time 0.625 (and trigger T) over 0.25 of A; frames of 0.5 s.
TEST(StateMachineTest, TheWorkedCaseHoldsInBinaryFloats)
{
    // The conditions are the exit time 0.625 and the trigger T, and both must hold. The times and
    // lengths are sums of powers of two, which is why the checks can compare floats exactly.
    MachineHarness h(TwoStates({{"B", {{5, "", 0, 0.625f}, {1, "T"}}, 0.25f}}, {{"T", 9}}), {2, 1});
    h.SetBool("T", true);
    // Each step of 0.5 s advances A by 0.25 of its 2 s. After two of them the trigger is set but
    // the exit time is not reached, so nothing starts.
    h.Step(0.5f);
    h.Step(0.5f);
    EXPECT_FALSE(h.Memory().m_InTransition);
    EXPECT_EQ(h.Output().m_Current.m_NormalizedTime, 0.5f);

    h.Step(0.5f);
    ASSERT_TRUE(h.Memory().m_InTransition) << "0.625 lies in (0.5, 0.75]";
    EXPECT_EQ(h.Memory().m_TransitionTime, 0.5f) << "the overshoot 0.125 of a 0.25 transition";
    EXPECT_EQ(h.Output().m_BlendFactor, 0.5f);
    EXPECT_EQ(h.Output().m_Next.m_NormalizedTime, 0.25f) << "0.125 of A's 2 s is 0.25 s of B's 1 s";
    // B began 0.25 s before the end of a 0.5 s frame, so its time at the start of that frame lies
    // before its own beginning: 0.25 - 0.5 = -0.25.
    EXPECT_EQ(h.Output().m_Next.m_PreviousNormalizedTime, -0.25f);
    EXPECT_FALSE(h.ResetMarked("T")) << "not reset while the transition runs";

    // The transition lasts 0.25 of A, or 0.5 s, and half of it is done. This step is longer than
    // the 0.25 s left, so B becomes current, and its time goes from 0.25 to 0.75.
    h.Step(0.5f);
    EXPECT_FALSE(h.Memory().m_InTransition);
    EXPECT_EQ(h.Memory().m_CurrentStateIndex, 1u);
    EXPECT_EQ(h.Memory().m_CurrentStatePreviousTime, 0.75f);
    EXPECT_EQ(h.Output().m_BlendFactor, 1.0f);
    EXPECT_TRUE(h.ResetMarked("T")) << "the trigger its If condition tested, now that it completed";
}

TEST(StateMachineTest, ExitTimesFireOnTheWrapAndAboveOneOnlyOnce)
{
    for (float exitTime : {1.0f, 2.5f})
    {
        // A plays 1 s, looping by its time; steps of 0.4 s: 0.4, 0.8, 1.2, 1.6, 2.0, 2.4, 2.8, 3.2 ...
        TransitionDesc toB{"B", {{5, "", 0, exitTime}}, 0};
        // Both clips last 1 s, so normalized time equals seconds in this test.
        MachineHarness h(TwoStates({toB}), {1, 1});
        // The value -1 stands for "not fired yet", as steps count from 1.
        int fired = 0, firstStep = -1;
        for (int step = 1; step <= 12; ++step)
        {
            h.Step(0.4f);
            // The duration is 0, so the transition ends within the step that starts it, and the
            // changed state index is what shows that it fired.
            if (h.Memory().m_CurrentStateIndex == 1)
            {
                ++fired;
                firstStep = firstStep < 0 ? step : firstStep;
                // Only the index is put back; the rest of the memory, times included, stays as the
                // step left it.
                h.Memory().m_CurrentStateIndex = 0;  // back to A to see whether it fires again
            }
        }
        if (exitTime == 1.0f)
        {
            EXPECT_EQ(firstStep, 3) << "the time wraps past 1 between 0.8 and 1.2";
            EXPECT_GT(fired, 1) << "and again on every later wrap";
        }
        else
        {
            EXPECT_EQ(firstStep, 7) << "2.8 passes 2.5";
            EXPECT_EQ(fired, 1);
        }
    }
}

TEST(StateMachineTest, AnyStateTransitionsComeFirstAndConditionsAreNeeded)
{
    // A has a transition to B on Go and one to C without conditions, while the any-state list
    // leads to C on Go. The targets differ, so the final state tells which was chosen.
    ControllerDesc description = TwoStates({{"B", {{1, "Go"}}}, {"C", {}}}, {{"Go", 4}});
    description.machines[0].anyState = {{"C", {{1, "Go"}}}};
    MachineHarness h(description, {1, 1});
    // Go is still false here, so only the transition without conditions could have started.
    h.Step(0.1f);
    EXPECT_FALSE(h.Memory().m_InTransition) << "a transition without conditions never fires";
    h.SetBool("Go", true);
    h.Step(0.1f);
    EXPECT_EQ(h.Memory().m_CurrentStateIndex, 2u) << "the any-state transition won, and duration 0 ended it at once";
    EXPECT_FALSE(h.Memory().m_InTransition);
    h.Step(0.1f);
    EXPECT_EQ(h.Memory().m_CurrentStateIndex, 2u) << "no re-entry into C without m_CanTransitionToSelf";
}

TEST(StateMachineTest, OnlyEarlierOwnTransitionsAndAnyStateOnesInterrupt)
{
    std::vector<TransitionDesc> own;
    for (int i = 0; i < 5; ++i)
        own.push_back({i % 2 == 0 ? "B" : "C", {{1, ("t" + std::to_string(i)).c_str()}}, 10.0f});
    // With clips of 1 s a duration of 10 lasts far beyond these few steps of 0.1 s, so no
    // transition ends by itself and a changed id means an interruption.
    std::vector<ParameterDesc> parameters;
    for (int i = 0; i < 5; ++i)
        parameters.push_back({"t" + std::to_string(i), 4});
    parameters.push_back({"any", 4});
    ControllerDesc description = TwoStates(own, parameters);
    description.machines[0].anyState = {{"C", {{1, "any"}}, 10.0f}};
    {
        MachineHarness h(description, {1, 1});
        h.SetBool("t3", true);
        h.Step(0.1f);
        // The id of a state's own transition is its position in the state's list.
        ASSERT_EQ(h.Memory().m_TransitionId, 3u);
        h.SetBool("t4", true);
        h.Step(0.1f);
        EXPECT_EQ(h.Memory().m_TransitionId, 3u) << "transition 4 comes after the running one";
        // At this point t3 and t4 are set as well; transition 2 is taken because it stands before
        // the running one.
        h.SetBool("t2", true);
        h.Step(0.1f);
        EXPECT_EQ(h.Memory().m_TransitionId, 2u) << "an earlier one interrupts";
        EXPECT_TRUE(h.Memory().m_InInterruptedTransition);
        h.SetBool("any", true);
        h.Step(0.1f);
        // Ids of any-state transitions count from this base, so the first in the list has the base
        // itself.
        EXPECT_EQ(h.Memory().m_TransitionId, kAnyStateTransitionBase) << "any-state transitions always may";
    }
    // The first harness has already built its controller from the description, so this change
    // takes effect only in the one built next.
    description.machines[0].states[0].transitions[3].atomic = true;
    MachineHarness atomic(description, {1, 1});
    atomic.SetBool("t3", true);
    atomic.Step(0.1f);
    // Both kinds of interruption that worked above are offered at once: an earlier own transition
    // and an any-state one.
    atomic.SetBool("t0", true);
    atomic.SetBool("any", true);
    atomic.Step(0.1f);
    EXPECT_EQ(atomic.Memory().m_TransitionId, 3u) << "an atomic transition is never interrupted";
}

TEST(StateMachineTest, AGotoTransitionResetsNoTrigger)
{
    MachineHarness h(TwoStates({{"B", {{1, "T"}}, 0.5f}}, {{"T", 9}}), {1, 1});
    h.Memory().m_ActiveGotoState = true;
    // TwoStates leaves the machine's name at its default, so a default StateMachineDesc gives the
    // same path id for B.
    h.Goto() = {StatePathID(StateMachineDesc{}, "B"), 0, 0, 1, 0};
    // The ordinary transition's condition holds as well, but it would need 0.5 s. B being current
    // after 0.1 s is therefore the goto's doing.
    h.SetBool("T", true);
    h.Step(0.1f);
    EXPECT_EQ(h.Memory().m_CurrentStateIndex, 1u) << "a goto of transition time 1 ends at once";
    EXPECT_FALSE(h.ResetMarked("T"));
}

TEST(StateMachineTest, ConditionsReadOnlyInsideTheArrayTheyRead)
{
    // "F" is the third float: as a bool or int it indexes past the one bool and the one int.
    ControllerDesc description =
        TwoStates({{"B", {{1, "F"}}}, {"C", {{6, "F", 0}}}}, {{"Flag", 4}, {"Count", 3}, {"a", 1}, {"b", 1}, {"F", 1}});
    MachineHarness h(description, {1, 1});
    // Flag is the only bool and is true, so a read that fell back to slot 0 would start the
    // transition to B.
    h.SetBool("Flag", true);
    // The condition for C compares with 0, so a read outside the int array must make the condition
    // false; taking it as the value 0 would fire it.
    h.SetFloat("F", 0);
    h.Step(0.1f);
    EXPECT_FALSE(h.Memory().m_InTransition) << "neither condition reads outside its array";

    // Equals reads the int slot at a float's index when that slot exists.
    ControllerDesc inside = TwoStates({{"C", {{6, "F", 5}}}}, {{"F", 1}, {"Count", 3}});
    MachineHarness h2(inside, {1, 1});
    // F is the first float and Count the first int, so both have slot 0. The condition names F but
    // compares Count's 5 with its threshold of 5.
    h2.SetInt("Count", 5);
    h2.Step(0.1f);
    EXPECT_EQ(h2.Memory().m_CurrentStateIndex, 2u);
}

TEST(StateMachineTest, AStateOfSpeedZeroKeepsItsTime)
{
    ControllerDesc description = TwoStates({{"B", {{5, "", 0, 0.5f}}, 0.5f}});
    // Four steps of 0.5 s would play all of A's 2 s at speed 1 and pass the exit time 0.5; at
    // speed 0 the time never gets there.
    description.machines[0].states[0].speed = 0;
    MachineHarness h(description, {2, 1});
    for (int i = 0; i < 4; ++i)
        h.Step(0.5f);
    EXPECT_EQ(h.Output().m_Current.m_NormalizedTime, 0.0f);
    EXPECT_FALSE(h.Memory().m_InTransition);
    // The duration remains the clip's 2 s. Dividing it by the speed of 0 would give infinity, and
    // normalized times are worked out from it.
    EXPECT_EQ(h.Memory().m_CurrentStateDuration, 2.0f) << "finite";
}
