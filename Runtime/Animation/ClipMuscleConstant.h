#pragma once
// The precompiled muscle clip that a clip made for the state-machine animator
// carries: poses, loop settings, the streamed, dense and constant curve data and
// their value bindings. Legacy playback never reads it; clips keep it to store
// it again. Held as one blob: plain records in the clip's chained allocator, the
// nested records and arrays reached through offset pointers, so dropping the
// allocator drops the whole muscle clip.

#include <array>
#include <cstdint>

#include "Runtime/Animator/Stridon/BlobArray.h"
#include "Runtime/Animator/Stridon/OffsetPtr.h"

namespace stridon::memory
{
class Allocator;
}

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeTransfer;

struct MuscleFloat4
{
    float x = 0, y = 0, z = 0, w = 0;
};

struct MuscleXform
{
    MuscleFloat4 t;
    MuscleFloat4 q{0, 0, 0, 1};
    MuscleFloat4 s{1, 1, 1, 1};
};

struct HumanGoal
{
    MuscleXform m_X;
    float m_WeightT = 0, m_WeightR = 0;
};

struct HandPose
{
    MuscleXform m_GrabX;
    std::array<float, 20> m_DoFArray{};
    float m_Override = 0, m_CloseOpen = 0, m_InOut = 0, m_Grab = 0;
};

struct HumanPose
{
    MuscleXform m_RootX;
    MuscleFloat4 m_LookAtPosition;
    MuscleFloat4 m_LookAtWeight;
    std::array<HumanGoal, 4> m_GoalArray{};
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    std::array<float, 52> m_DoFArray{};
};

struct ValueConstant
{
    uint32_t m_ID = 0, m_TypeID = 0, m_Type = 10, m_Index = 0;
};

struct ValueArrayConstant
{
    stridon::BlobArray<ValueConstant> m_ValueArray;
};

struct StreamedClip
{
    stridon::BlobArray<uint32_t> data;
    uint32_t curveCount = 0;
};

struct DenseClip
{
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0;
    float m_BeginTime = 0;
    stridon::BlobArray<float> m_SampleArray;
};

struct ConstantClip
{
    stridon::BlobArray<float> data;
};

// The streamed, dense and constant curve data with their value bindings.
struct Clip
{
    Clip() = default;
    // Offsets are relative to the record's own address: it is copied only with its targets.
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    stridon::OffsetPtr<ValueArrayConstant> m_Binding;
};

struct ValueDelta
{
    float m_Start = 0, m_Stop = 0;
};

struct ClipMuscleConstant
{
    static constexpr size_t kIndexCount = 134;

    ClipMuscleConstant() { m_IndexArray.fill(-1); }
    ClipMuscleConstant(const ClipMuscleConstant&) = delete;
    ClipMuscleConstant& operator=(const ClipMuscleConstant&) = delete;

    HumanPose m_DeltaPose;
    MuscleXform m_StartX, m_LeftFootStartX, m_RightFootStartX, m_MotionStartX, m_MotionStopX;
    MuscleFloat4 m_AverageSpeed;
    stridon::OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0, m_StopTime = 1;
    float m_OrientationOffsetY = 0, m_Level = 0, m_CycleOffset = 0, m_AverageAngularSpeed = 0;
    std::array<int32_t, kIndexCount> m_IndexArray{};
    stridon::BlobArray<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false, m_LoopTime = false, m_LoopBlend = false, m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false, m_LoopBlendPositionXZ = false, m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true, m_KeepOriginalPositionXZ = false, m_HeightFromFeet = false;
};

// Records and arrays read are allocated from `allocator`. False when a stored count is more than
// the stream can back.
bool ReadMuscleClip(ClipMuscleConstant& clip, BinaryReadTransfer& transfer, stridon::memory::Allocator& allocator);
void WriteMuscleClip(ClipMuscleConstant& clip, BinaryWriteTransfer& transfer);
void DescribeMuscleClip(ClipMuscleConstant& clip, TypeTreeTransfer& transfer);
