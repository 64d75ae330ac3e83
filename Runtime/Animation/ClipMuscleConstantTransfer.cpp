/*
 * Moves a muscle clip's records to and from a binary stream, or describes them as a type tree,
 * with one set of walk functions for all three. Each entry point at the end builds a MuscleWalk
 * for its transfer kind, and WalkMuscleClip passes it down through the pose and curve walks. The
 * order of the calls in those functions is therefore the stored field order, and changing it
 * changes the format. Compile-time branches in MuscleWalk settle how arrays and offset pointers
 * are treated. Reading gathers failures in the walker's ok flag instead of stopping at the first
 * one.
 */
#include "Runtime/Animation/ClipMuscleConstantTransfer.h"

#include <new>
#include <type_traits>

#include "Runtime/Animation/ResourceImageArrays.h"
#include "Runtime/Animation/StridonFieldWalk.h"
#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

using namespace stridon;

namespace
{
// One walk over the records for all three transfer kinds; on reading, an array the resource image
// holds is taken from there.
template <class Transfer>
class MuscleWalk : public StridonFieldWalk<Transfer>
{
public:
    using Base = StridonFieldWalk<Transfer>;
    using Base::Begin;
    using Base::End;
    using Base::kRead;
    using Base::kTree;
    using Base::ok;
    using Base::t;

    // The allocator may stay null for writing and describing, because only the reading branches of
    // Array and Target use it.
    explicit MuscleWalk(Transfer& transfer, stridon::memory::Allocator* blobAllocator = nullptr)
        : Base(transfer), allocator(blobAllocator)
    {
    }

    template <class E, size_t N, class Element>
    void StaticVector(std::array<E, N>& values, const char* name, const char* elementType, size_t elementSize,
                      Element element)
    {
        if constexpr (kRead)
        {
            if (NextArrayInResourceImage(t))
            {
                // Announced in the resource image: the array keeps what it held.
                SkipResourceImageArray(t);
                // Returning here keeps the base walk from reading inline elements. A new clip's
                // m_IndexArray, for example, would keep its -1 entries.
                return;
            }
        }
        Base::StaticVector(values, name, elementType, elementSize, element);
    }

    // Walks an array of variable length. The element callback handles one entry and is the same
    // for all three transfer kinds; only the handling of the count and the storage differs.
    template <class E, class Element>
    void Array(stridon::BlobArray<E>& values, const char* name, const char* elementType, size_t elementSize,
               Element element)
    {
        Begin(name, "vector");
        if constexpr (kTree)
        {
            t.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
            // The description needs the layout of one element only, so a default sample is walked
            // and the clip's own entries are not looked at.
            E sample{};
            Begin("data", elementType);
            element(sample);
            End();
            t.EndArrayTransfer();
        }
        else if constexpr (kRead)
        {
            if (NextArrayInResourceImage(t))
            {
                // The values stay as they were, and the End below still closes what Begin opened.
                SkipResourceImageArray(t);
            }
            else
            {
                int32_t count = 0;
                // The call stands before "&& ok" so that it runs even after an earlier failure.
                // The other way round, short-circuiting would leave the count unread and every
                // later field would be read from the wrong place.
                ok = t.ReadArraySize(count, elementSize) && ok;
                ok = values.Allocate(*allocator, static_cast<uint32_t>(count)) && ok;
                // Goes by the size of the allocated array, not by the count just read.
                for (E& value : values)
                    element(value);
            }
        }
        else
        {
            t.WriteArraySize(static_cast<int32_t>(values.size()));
            for (E& value : values)
                element(value);
        }
        End();
    }
    // The record an offset pointer leads to. Reading gives a missing one a zeroed record from the
    // allocator; the writers walk a zeroed stand-in, which stores the same bytes.
    template <class Record>
    Record* Target(stridon::OffsetPtr<Record>& pointer, Record& standIn)
    {
        // A record that is already there is used as it is, so reading into a filled clip
        // overwrites that record instead of allocating a second one.
        if (Record* record = pointer.Get())
            return record;
        if constexpr (kRead)
        {
            if (void* memory = allocator->Allocate(sizeof(Record), 8))
            {
                // Placement new runs the member initialisers, so the record's nested arrays and
                // pointers are in their empty state before the walk reaches them.
                Record* record = new (memory) Record();
                pointer.Set(record);
                return record;
            }
            ok = false;
        }
        return &standIn;
    }

    stridon::memory::Allocator* allocator;
};

template <class Walk>
void WalkHandPose(Walk& w, HandPose& pose, const char* name)
{
    w.Begin(name, "HandPose");
    w.Xform(pose.m_GrabX, "m_GrabX");
    w.StaticVector(pose.m_DoFArray, "m_DoFArray", "float", 4, [&w](float& v) { w.Value(v, "data"); });
    w.Value(pose.m_Override, "m_Override");
    w.Value(pose.m_CloseOpen, "m_CloseOpen");
    w.Value(pose.m_InOut, "m_InOut");
    w.Value(pose.m_Grab, "m_Grab");
    w.End();
}

template <class Walk>
void WalkHumanPose(Walk& w, HumanPose& pose)
{
    w.Begin("m_DeltaPose", "HumanPose");
    w.Xform(pose.m_RootX, "m_RootX");
    w.Float4(pose.m_LookAtPosition, "m_LookAtPosition");
    w.Float4(pose.m_LookAtWeight, "m_LookAtWeight");
    // 56 is the size of one goal: 48 bytes for the three four-float vectors of its transform and 4
    // for each of the two weights.
    w.StaticVector(pose.m_GoalArray, "m_GoalArray", "HumanGoal", 56, [&w](HumanGoal& goal) {
        w.Xform(goal.m_X, "m_X");
        w.Value(goal.m_WeightT, "m_WeightT");
        w.Value(goal.m_WeightR, "m_WeightR");
    });
    WalkHandPose(w, pose.m_LeftHandPose, "m_LeftHandPose");
    WalkHandPose(w, pose.m_RightHandPose, "m_RightHandPose");
    w.StaticVector(pose.m_DoFArray, "m_DoFArray", "float", 4, [&w](float& v) { w.Value(v, "data"); });
    w.End();
}

// Walks the curve data behind the clip pointer. Each offset pointer is stored as two nested
// levels, the pointer itself and a "data" level with the record, and no marker tells whether the
// pointer was set.
template <class Walk>
void WalkClip(Walk& w, stridon::OffsetPtr<Clip>& pointer)
{
    // Lives on the stack until the function returns, which covers the whole use of the reference
    // taken from Target.
    Clip standIn;
    Clip& clip = *w.Target(pointer, standIn);
    w.Begin("m_Clip", "OffsetPtr");
    w.Begin("data", "Clip");
    w.Begin("m_StreamedClip", "StreamedClip");
    w.Array(clip.m_StreamedClip.data, "data", "unsigned int", 4, [&w](uint32_t& v) { w.Value(v, "data"); });
    w.Value(clip.m_StreamedClip.curveCount, "curveCount");
    w.End();
    w.Begin("m_DenseClip", "DenseClip");
    w.Value(clip.m_DenseClip.m_FrameCount, "m_FrameCount");
    w.Value(clip.m_DenseClip.m_CurveCount, "m_CurveCount");
    w.Value(clip.m_DenseClip.m_SampleRate, "m_SampleRate");
    w.Value(clip.m_DenseClip.m_BeginTime, "m_BeginTime");
    w.Array(clip.m_DenseClip.m_SampleArray, "m_SampleArray", "float", 4, [&w](float& v) { w.Value(v, "data"); });
    w.End();
    w.Begin("m_ConstantClip", "ConstantClip");
    w.Array(clip.m_ConstantClip.data, "data", "float", 4, [&w](float& v) { w.Value(v, "data"); });
    w.End();
    ValueArrayConstant bindingStandIn;
    ValueArrayConstant& binding = *w.Target(clip.m_Binding, bindingStandIn);
    w.Begin("m_Binding", "OffsetPtr");
    w.Begin("data", "ValueArrayConstant");
    w.Array(binding.m_ValueArray, "m_ValueArray", "ValueConstant", 16, [&w](ValueConstant& v) {
        w.Value(v.m_ID, "m_ID");
        w.Value(v.m_TypeID, "m_TypeID");
        w.Value(v.m_Type, "m_Type");
        w.Value(v.m_Index, "m_Index");
    });
    // Four levels close here, innermost first: the binding's data, m_Binding, the clip's data and
    // m_Clip.
    w.End();
    w.End();
    w.End();
    w.End();
}

template <class Walk>
void WalkMuscleClip(Walk& w, ClipMuscleConstant& clip)
{
    WalkHumanPose(w, clip.m_DeltaPose);
    w.Xform(clip.m_StartX, "m_StartX");
    w.Xform(clip.m_LeftFootStartX, "m_LeftFootStartX");
    w.Xform(clip.m_RightFootStartX, "m_RightFootStartX");
    w.Xform(clip.m_MotionStartX, "m_MotionStartX");
    w.Xform(clip.m_MotionStopX, "m_MotionStopX");
    w.Float4(clip.m_AverageSpeed, "m_AverageSpeed");
    WalkClip(w, clip.m_Clip);
    w.Value(clip.m_StartTime, "m_StartTime");
    w.Value(clip.m_StopTime, "m_StopTime");
    w.Value(clip.m_OrientationOffsetY, "m_OrientationOffsetY");
    w.Value(clip.m_Level, "m_Level");
    w.Value(clip.m_CycleOffset, "m_CycleOffset");
    w.Value(clip.m_AverageAngularSpeed, "m_AverageAngularSpeed");
    // A fixed-length array goes through StaticVector, while m_ValueArrayDelta below has a length
    // of its own and goes through Array.
    w.StaticVector(clip.m_IndexArray, "m_IndexArray", "int", 4, [&w](int32_t& v) { w.Value(v, "data"); });
    w.Array(clip.m_ValueArrayDelta, "m_ValueArrayDelta", "ValueDelta", 8, [&w](ValueDelta& v) {
        w.Value(v.m_Start, "m_Start");
        w.Value(v.m_Stop, "m_Stop");
    });
    w.Value(clip.m_Mirror, "m_Mirror");
    w.Value(clip.m_LoopTime, "m_LoopTime");
    w.Value(clip.m_LoopBlend, "m_LoopBlend");
    w.Value(clip.m_LoopBlendOrientation, "m_LoopBlendOrientation");
    w.Value(clip.m_LoopBlendPositionY, "m_LoopBlendPositionY");
    w.Value(clip.m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
    w.Value(clip.m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
    w.Value(clip.m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
    w.Value(clip.m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
    w.Value(clip.m_HeightFromFeet, "m_HeightFromFeet");
    // Ten flags in a row need not end on an alignment boundary. Reading and writing both realign
    // here, so that whatever follows the clip starts at the same place for both.
    w.t.Align();
}
}  // namespace

// The walk runs to its end even after a failure, so false means the clip may be partly filled. A
// failed allocation of a record or an array also gives false.
bool ReadMuscleClip(ClipMuscleConstant& clip, BinaryReadTransfer& transfer, stridon::memory::Allocator& allocator)
{
    MuscleWalk<BinaryReadTransfer> walk(transfer, &allocator);
    WalkMuscleClip(walk, clip);
    return walk.ok;
}

void WriteMuscleClip(ClipMuscleConstant& clip, BinaryWriteTransfer& transfer)
{
    MuscleWalk<BinaryWriteTransfer> walk(transfer);
    WalkMuscleClip(walk, clip);
}

void DescribeMuscleClip(ClipMuscleConstant& clip, TypeTreeTransfer& transfer)
{
    // Only the description opens a level for the clip itself. The binary walks start directly with
    // m_DeltaPose, which leaves anything around the clip to their callers.
    transfer.BeginTransfer("m_MuscleClip", "ClipMuscleConstant", &clip, kNoFieldFlags);
    transfer.SetVersion(2);
    MuscleWalk<TypeTreeTransfer> walk(transfer);
    WalkMuscleClip(walk, clip);
    transfer.EndTransfer();
}
