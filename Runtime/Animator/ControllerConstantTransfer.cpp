/*
 * Reads, writes and describes a controller constant through one shared list of its fields, so the
 * three agree on names and order. The walk starts in WalkControllerConstant and goes down through
 * layers, state machines, states, transitions and blend trees. The order of the calls is the
 * stored layout, so moving one changes what is read and what is written alike. A bad count does
 * not end the walk; it clears the walk's ok flag, which ReadControllerConstant looks at once
 * everything has been visited.
 */
#include "Runtime/Animator/ControllerConstantTransfer.h"

#include "Runtime/Animator/ConstantWalk.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"

using namespace stridon;

namespace
{
// The 4 is the fewest bytes an element takes in the stream and bounds the count a read accepts:
// with 20 bytes left, a count of 6 would need 24 and is refused.
template <class Walk>
void WalkUInts(Walk& w, BlobArray<uint32_t>& array, const char* name)
{
    w.Array(array, name, "unsigned int", 4, [&w](uint32_t& v) { w.Value(v, "data"); });
}

template <class Walk>
void WalkFloats(Walk& w, BlobArray<float>& array, const char* name)
{
    w.Array(array, name, "float", 4, [&w](float& v) { w.Value(v, "data"); });
}

template <class Walk>
void WalkFloat4s(Walk& w, BlobArray<float4>& array, const char* name)
{
    w.Array(array, name, "float4", 16, [&w](float4& v) { w.Float4(v, "data"); });
}

template <class Walk>
void WalkValueArrayConstant(Walk& w, ValueArrayConstant& constant)
{
    // Four values of four bytes each make the minimum of 16.
    w.Array(constant.m_ValueArray, "m_ValueArray", "ValueConstant", 16, [&w](ValueConstant& v) {
        w.Value(v.m_ID, "m_ID");
        w.Value(v.m_TypeID, "m_TypeID");
        w.Value(v.m_Type, "m_Type");
        w.Value(v.m_Index, "m_Index");
    });
}

template <class Walk>
void WalkValueArray(Walk& w, ValueArray& values)
{
    w.Array(values.m_BoolValues, "m_BoolValues", "bool", 1, [&w](bool& v) { w.Value(v, "data"); });
    // Bools take one byte each, so their number decides where the array ends; the padding brings
    // the stream back to its boundary before the count of the int values.
    w.Align();
    w.Align();
    w.Array(values.m_IntValues, "m_IntValues", "int", 4, [&w](int32_t& v) { w.Value(v, "data"); });
    WalkFloats(w, values.m_FloatValues, "m_FloatValues");
    WalkFloat4s(w, values.m_PositionValues, "m_PositionValues");
    WalkFloat4s(w, values.m_QuaternionValues, "m_QuaternionValues");
    WalkFloat4s(w, values.m_ScaleValues, "m_ScaleValues");
}

template <class Walk>
void WalkLayer(Walk& w, LayerConstant& layer)
{
    w.Value(layer.m_StateMachineIndex, "m_StateMachineIndex");
    w.Value(layer.m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
    // The body mask lies in the layer itself, so it is opened as a plain node, without the
    // OffsetPtr level that Link puts around a record.
    w.Begin("m_BodyMask", "HumanPoseMask");
    w.Value(layer.m_BodyMask.word0, "word0");
    w.Value(layer.m_BodyMask.word1, "word1");
    w.End();
    // A null mask is written as a default one and read back as a real record, so null does not
    // survive a round trip.
    w.Link(layer.m_SkeletonMask, "m_SkeletonMask", "SkeletonMask", [&w](SkeletonMask& mask) {
        w.Array(mask.m_Data, "m_Data", "SkeletonMaskElement", 8, [&w](SkeletonMaskElement& element) {
            w.Value(element.m_PathHash, "m_PathHash");
            w.Value(element.m_Weight, "m_Weight");
        });
    });
    w.Value(layer.m_Binding, "m_Binding");
    // The cast is part of the name handed to the walk; tidying it would change the name of the
    // described field.
    w.Value(layer.m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
    w.Value(layer.m_DefaultWeight, "m_DefaultWeight");
    w.Value(layer.m_IKPass, "m_IKPass");
    w.Value(layer.m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
    // The two flags before this take a byte each; without the padding the next layer would begin
    // off the boundary.
    w.Align();
}

// Used for the transitions of a state and for the any-state transitions of a machine, so a change
// here alters both. The fewest bytes one takes are an empty condition list, five four-byte values
// and two flags: 4 + 20 + 2 = 26, padded to the 28 that both callers pass.
template <class Walk>
void WalkTransition(Walk& w, TransitionConstant& transition)
{
    w.LinkArray(transition.m_ConditionConstantArray, "m_ConditionConstantArray", "ConditionConstant", 16,
                [&w](ConditionConstant& condition) {
                    w.Value(condition.m_ConditionMode, "m_ConditionMode");
                    w.Value(condition.m_EventID, "m_EventID");
                    w.Value(condition.m_EventThreshold, "m_EventThreshold");
                    w.Value(condition.m_ExitTime, "m_ExitTime");
                });
    w.Value(transition.m_DestinationState, "m_DestinationState");
    w.Value(transition.m_ID, "m_ID");
    w.Value(transition.m_UserID, "m_UserID");
    w.Value(transition.m_TransitionDuration, "m_TransitionDuration");
    w.Value(transition.m_TransitionOffset, "m_TransitionOffset");
    w.Value(transition.m_Atomic, "m_Atomic");
    w.Value(transition.m_CanTransitionToSelf, "m_CanTransitionToSelf");
    w.Align();
}

// Children are kept as indices, not as links, so this function does not call itself and the depth
// of a blend tree adds no depth to the walk.
template <class Walk>
void WalkBlendTreeNode(Walk& w, BlendTreeNodeConstant& node)
{
    // Reaches only the type tree, as reading and writing skip it. It comes before the fields,
    // while the record's own node is the last one opened.
    w.Version(2);
    w.Value(node.m_BlendType, "m_BlendType");
    w.Value(node.m_BlendEventID, "m_BlendEventID");
    w.Value(node.m_BlendEventYID, "m_BlendEventYID");
    WalkUInts(w, node.m_ChildIndices, "m_ChildIndices");
    // The 1D data carries the 2D record's type name.
    w.Link(node.m_Blend1dData, "m_Blend1dData", "Blend2dDataConstant",
           [&w](Blend1dDataConstant& data) { WalkFloats(w, data.m_ChildThresholdArray, "m_ChildThresholdArray"); });
    // Both blend records are walked whatever m_BlendType holds. The layout therefore does not
    // depend on the type, and a node that lacks one of them still stores its default form.
    w.Link(node.m_Blend2dData, "m_Blend2dData", "Blend2dDataConstant", [&w](Blend2dDataConstant& data) {
        w.Array(data.m_ChildPositionArray, "m_ChildPositionArray", "Vector2f", 8,
                [&w](float2& v) { w.Float2(v, "data"); });
        WalkFloats(w, data.m_ChildMagnitudeArray, "m_ChildMagnitudeArray");
        w.Array(data.m_ChildPairVectorArray, "m_ChildPairVectorArray", "Vector2f", 8,
                [&w](float2& v) { w.Float2(v, "data"); });
        WalkFloats(w, data.m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray");
        w.Array(data.m_ChildNeighborListArray, "m_ChildNeighborListArray", "MotionNeighborList", 4,
                [&w](MotionNeighborList& list) { WalkUInts(w, list.m_NeighborArray, "m_NeighborArray"); });
    });
    w.Value(node.m_ClipID, "m_ClipID");
    w.Value(node.m_ClipIndex, "m_ClipIndex");
    w.Value(node.m_Duration, "m_Duration");
    w.Value(node.m_CycleOffset, "m_CycleOffset");
    w.Value(node.m_Mirror, "m_Mirror");
    w.Align();
}

template <class Walk>
void WalkState(Walk& w, StateConstant& state)
{
    w.LinkArray(state.m_TransitionConstantArray, "m_TransitionConstantArray", "TransitionConstant", 28,
                [&w](TransitionConstant& t) { WalkTransition(w, t); });
    // This call sets m_MotionSetCount on a read, so it has to stay ahead of the m_LeafInfoArray
    // call, which compares against it. Index and leaf counts of 2 and 3 clear ok, since one count
    // could not describe both arrays. On a write both counts come from the same field and agree.
    w.SharedCountArray(state.m_MotionSetCount, state.m_BlendTreeConstantIndexArray, true,
                       "m_BlendTreeConstantIndexArray", "int", 4, [&w](int32_t& v) { w.Value(v, "data"); });
    w.SharedCountArray(state.m_MotionSetCount, state.m_LeafInfoArray, false, "m_LeafInfoArray", "LeafInfoConstant", 8,
                       [&w](LeafInfoConstant& leaf) {
                           WalkUInts(w, leaf.m_IDArray, "m_IDArray");
                           w.Value(leaf.m_IndexOffset, "m_IndexOffset");
                       });
    // A tree holds nothing but its node array, so an empty one takes the four bytes of a count.
    w.LinkArray(state.m_BlendTreeConstantArray, "m_BlendTreeConstantArray", "BlendTreeConstant", 4,
                [&w](BlendTreeConstant& tree) {
                    w.LinkArray(tree.m_NodeArray, "m_NodeArray", "BlendTreeNodeConstant", 40,
                                [&w](BlendTreeNodeConstant& node) { WalkBlendTreeNode(w, node); });
                });
    w.Value(state.m_NameID, "m_NameID");
    w.Value(state.m_PathID, "m_PathID");
    w.Value(state.m_TagID, "m_TagID");
    w.Value(state.m_Speed, "m_Speed");
    w.Value(state.m_CycleOffset, "m_CycleOffset");
    w.Value(state.m_IKOnFeet, "m_IKOnFeet");
    w.Value(state.m_Loop, "m_Loop");
    w.Value(state.m_Mirror, "m_Mirror");
    w.Align();
}

template <class Walk>
void WalkStateMachine(Walk& w, StateMachineConstant& machine)
{
    // The minimum of 40 for a state is four empty arrays, five four-byte values and three flags:
    // 16 + 20 + 3 = 39, padded to 40.
    w.LinkArray(machine.m_StateConstantArray, "m_StateConstantArray", "StateConstant", 40,
                [&w](StateConstant& state) { WalkState(w, state); });
    w.LinkArray(machine.m_AnyStateTransitionConstantArray, "m_AnyStateTransitionConstantArray", "TransitionConstant",
                28, [&w](TransitionConstant& t) { WalkTransition(w, t); });
    w.Value(machine.m_DefaultState, "m_DefaultState");
    w.Value(machine.m_MotionSetCount, "m_MotionSetCount");
}

template <class Walk>
void WalkControllerConstant(Walk& w, ControllerConstant& controller)
{
    w.LinkArray(controller.m_LayerArray, "m_LayerArray", "LayerConstant", 40,
                [&w](LayerConstant& layer) { WalkLayer(w, layer); });
    // A machine's minimum of 16 is two empty arrays and two four-byte values.
    w.LinkArray(controller.m_StateMachineArray, "m_StateMachineArray", "StateMachineConstant", 16,
                [&w](StateMachineConstant& machine) { WalkStateMachine(w, machine); });
    w.Link(controller.m_Values, "m_Values", "ValueArrayConstant",
           [&w](ValueArrayConstant& values) { WalkValueArrayConstant(w, values); });
    w.Link(controller.m_DefaultValues, "m_DefaultValues", "ValueArray", [&w](ValueArray& values) { WalkValueArray(w, values); });
}
}  // namespace

// Fills the constant in place and takes every nested array and missing link target from the
// allocator. A false result can leave the constant partly filled, and nothing is given back here,
// so the caller has to drop it along with that memory.
bool ReadControllerConstant(ControllerConstant& constant, BinaryReadTransfer& transfer, memory::Allocator& allocator)
{
    ConstantWalk<BinaryReadTransfer> walk(transfer, &allocator);
    WalkControllerConstant(walk, constant);
    // The two checks cover different failures: ok reports refused counts, failed allocations and
    // unequal shared counts, while the reader's own state reports plain fields that ran past the
    // end.
    return walk.ok && !transfer.GetCachedReader().IsOutOfBounds();
}

// No allocator is needed, because only a read allocates; a null link is written from a default
// record on the stack. The constant is taken as non-const because the shared walk functions bind
// their fields by plain reference.
void WriteControllerConstant(ControllerConstant& constant, BinaryWriteTransfer& transfer)
{
    ConstantWalk<BinaryWriteTransfer> walk(transfer, nullptr);
    WalkControllerConstant(walk, constant);
}

void DescribeControllerConstant(ControllerConstant& constant, TypeTreeTransfer& transfer)
{
    // Each array is described through one default element and each null link through a default
    // record, so even an empty constant yields the full tree.
    ConstantWalk<TypeTreeTransfer> walk(transfer, nullptr);
    walk.Begin("m_Controller", "ControllerConstant");
    WalkControllerConstant(walk, constant);
    walk.End();
}
