#pragma once
// The curves of a compiled clip: streamed cubic keys, uniformly sampled dense frames and
// constant values, numbered in that order, with the value binding of each curve.

#include <cstdint>

#include "Runtime/Animator/Stridon/BlobArray.h"
#include "Runtime/Animator/Stridon/OffsetPtr.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"

namespace stridon
{
// A key stream of frame records in ascending time: the time, a key count k, then k keys of a
// curve index and the four coefficients of a cubic in the time since the record.
struct StreamedClip
{
    BlobArray<uint32_t> data;
    uint32_t curveCount = 0;
};

// m_FrameCount frames of m_CurveCount samples each, frame after frame.
struct DenseClip
{
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0;
    float m_BeginTime = 0;
    BlobArray<float> m_SampleArray;
};

struct ConstantClip
{
    BlobArray<float> data;
};

struct Clip
{
    Clip() = default;
    // Offsets are relative to the record's own address: it is copied only with its targets.
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;
};
}  // namespace stridon
