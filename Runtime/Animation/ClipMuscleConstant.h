#pragma once
// The precompiled muscle clip that a clip made for the state-machine animator
// carries: poses, loop settings, the streamed, dense and constant curve data and
// their value bindings. Legacy playback never reads it; clips keep it to store
// it again. Held as plain records with growable arrays.

#include <array>
#include <cstdint>
#include <vector>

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

struct MuscleClipData
{
    std::vector<uint32_t> streamedData;
    uint32_t streamedCurveCount = 0;
    int32_t denseFrameCount = 0;
    uint32_t denseCurveCount = 0;
    float denseSampleRate = 0;
    float denseBeginTime = 0;
    std::vector<float> denseSamples;
    std::vector<float> constants;
    std::vector<ValueConstant> binding;
};

struct ValueDelta
{
    float m_Start = 0, m_Stop = 0;
};

struct ClipMuscleConstant
{
    static constexpr size_t kIndexCount = 134;

    ClipMuscleConstant() { m_IndexArray.fill(-1); }

    HumanPose m_DeltaPose;
    MuscleXform m_StartX, m_LeftFootStartX, m_RightFootStartX, m_MotionStartX, m_MotionStopX;
    MuscleFloat4 m_AverageSpeed;
    MuscleClipData m_Clip;
    float m_StartTime = 0, m_StopTime = 1;
    float m_OrientationOffsetY = 0, m_Level = 0, m_CycleOffset = 0, m_AverageAngularSpeed = 0;
    std::array<int32_t, kIndexCount> m_IndexArray{};
    std::vector<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false, m_LoopTime = false, m_LoopBlend = false, m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false, m_LoopBlendPositionXZ = false, m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true, m_KeepOriginalPositionXZ = false, m_HeightFromFeet = false;
};

// False when a stored count is more than the stream can back.
bool ReadMuscleClip(ClipMuscleConstant& clip, BinaryReadTransfer& transfer);
void WriteMuscleClip(ClipMuscleConstant& clip, BinaryWriteTransfer& transfer);
void DescribeMuscleClip(ClipMuscleConstant& clip, TypeTreeTransfer& transfer);
