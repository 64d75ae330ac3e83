#pragma once
// The precompiled form of a clip that the state-machine animator plays: its curves, their first
// and last values, the root and goal poses, the time range and the loop settings. Held as one
// blob in the clip's chained allocator.

#include <array>
#include <cstdint>

#include "Runtime/Animator/Stridon/BlobArray.h"
#include "Runtime/Animator/Stridon/Clip.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/OffsetPtr.h"

namespace stridon
{
struct ValueDelta
{
    float m_Start = 0;
    float m_Stop = 0;
};

struct ClipMuscleConstant
{
    static constexpr size_t kIndexCount = 134;

    ClipMuscleConstant() { m_IndexArray.fill(-1); }
    ClipMuscleConstant(const ClipMuscleConstant&) = delete;
    ClipMuscleConstant& operator=(const ClipMuscleConstant&) = delete;

    HumanPose m_DeltaPose;
    xform m_StartX, m_LeftFootStartX, m_RightFootStartX, m_MotionStartX, m_MotionStopX;
    float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0, m_StopTime = 1;
    float m_OrientationOffsetY = 0, m_Level = 0, m_CycleOffset = 0, m_AverageAngularSpeed = 0;
    std::array<int32_t, kIndexCount> m_IndexArray{};
    BlobArray<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false, m_LoopTime = false, m_LoopBlend = false, m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false, m_LoopBlendPositionXZ = false, m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true, m_KeepOriginalPositionXZ = false, m_HeightFromFeet = false;
};
}  // namespace stridon
