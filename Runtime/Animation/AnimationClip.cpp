/*
 * Keeps what a clip derives from its curves and events in step with them: a time range measured on
 * demand and a muscle clip held in the clip's own allocator. AddEvent and RemoveAllCurves end in
 * NotifyChanged, which tells linked users, resets the range and runs one process-wide callback
 * with the clip's legacy state list. FireEventsBetween and GetRange work from the same event list,
 * which AddEvent keeps sorted by time.
 */
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <limits>

#include "Runtime/Animation/ClipMuscleConstantTransfer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"

namespace
{
constexpr float kClipInfinity = std::numeric_limits<float>::infinity();
// Start above stop marks an empty cache. GetRange cannot store this pair, since a clip with
// nothing to measure gets (0, 1).
const std::pair<float, float> kRangeNotComputed(kClipInfinity, -kClipInfinity);

AnimationClip::ChangeCallback s_ChangeCallback = nullptr;

template <class Curves>
void WidenRange(const Curves& curves, float& start, float& stop)
{
    for (const auto& record : curves)
    {
        std::pair<float, float> range = record.curve.GetRange();
        start = std::min(start, range.first);
        stop = std::max(stop, range.second);
    }
}
}  // namespace

void AnimationClip::SetChangeCallback(ChangeCallback callback)
{
    s_ChangeCallback = callback;
}

AnimationClip::AnimationClip(MemoryLabel label) : Motion(label), m_RangeCache(kRangeNotComputed)
{
}

AnimationClip::~AnimationClip()
{
    // Runs while the states are still linked, so the callback can still reach them through the
    // list.
    if (s_ChangeCallback != nullptr)
        s_ChangeCallback(nullptr, m_LegacyStates);
    DropMuscleClip();
    NotifyUsers(kOnDidModifyMotion);
    while (m_LegacyStates.IsLinked())
        m_LegacyStates.next->Unlink();
}

void AnimationClip::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Motion::AwakeFromLoad(mode);
    NotifyChanged(false);
}

void AnimationClip::CheckConsistency()
{
    Motion::CheckConsistency();
    if (m_AnimationType < 1 || m_AnimationType > 3)
    {
        DropMuscleClip();
        m_AnimationType = kLegacy;
    }
}

std::pair<float, float> AnimationClip::GetRange()
{
    if (m_RangeCache != kRangeNotComputed)
        return m_RangeCache;
    float start = kClipInfinity;
    float stop = -kClipInfinity;
    WidenRange(m_RotationCurves, start, stop);
    WidenRange(m_PositionCurves, start, stop);
    WidenRange(m_ScaleCurves, start, stop);
    WidenRange(m_FloatCurves, start, stop);
    // An object-reference key holds for one frame past the last key.
    for (const PPtrCurve& record : m_PPtrCurves)
    {
        if (record.curve.empty())
            continue;
        start = std::min(start, record.curve.front().time);
        stop = std::max(stop, record.curve.back().time + 1.0f / m_SampleRate);
    }
    if (!m_Events.empty())
    {
        start = std::min(start, m_Events.front().time);
        stop = std::max(stop, m_Events.back().time);
    }
    if (start == kClipInfinity && stop == -kClipInfinity)
    {
        start = 0.0f;
        stop = 1.0f;
    }
    m_RangeCache = {start, stop};
    return m_RangeCache;
}

float AnimationClip::GetLength()
{
    // Animator types measure the muscle clip's own span, stop minus start; a legacy clip with keys
    // from 0.5 to 2 returns 2.
    if (m_AnimationType != kLegacy && m_MuscleClip != nullptr)
        return m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime;
    return GetRange().second;
}

void AnimationClip::AddEvent(const AnimationEvent& event)
{
    auto position = std::lower_bound(m_Events.begin(), m_Events.end(), event.time,
                                     [](const AnimationEvent& existing, float time) { return existing.time < time; });
    m_Events.insert(position, event);
    NotifyChanged(false);
}

void AnimationClip::FireEventsBetween(float from, float to, Component& target)
{
    if (from == to || m_Events.empty())
        return;
    // Fire by index: a handler may add events to the clip.
    if (from < to)
    {
        // An event at 0 fails the `> from` test below, so the first event is fired here when play
        // starts at 0.
        if (from == 0.0f && m_Events.front().time == 0.0f)
            FireAnimationEvent(m_Events.front(), nullptr, target);
        for (size_t i = 0; i < m_Events.size(); ++i)
            if (m_Events[i].time > from && m_Events[i].time <= to)
                FireAnimationEvent(m_Events[i], nullptr, target);
        return;
    }
    // Wrapped play finishes the tail before starting over: 0.9 to 0.1 fires an event at 0.95 ahead
    // of one at 0.05.
    for (size_t i = 0; i < m_Events.size(); ++i)
        if (m_Events[i].time > from)
            FireAnimationEvent(m_Events[i], nullptr, target);
    for (size_t i = 0; i < m_Events.size(); ++i)
        if (m_Events[i].time < to)
            FireAnimationEvent(m_Events[i], nullptr, target);
}

void AnimationClip::RemoveAllCurves()
{
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    NotifyChanged(true);
}

void AnimationClip::ReleaseMuscleClipMemory()
{
    // The object sits in allocator memory, so its destructor is called by hand, and before Reset
    // gives the blocks up; delete must not be used on it.
    if (m_MuscleClip != nullptr)
        m_MuscleClip->~ClipMuscleConstant();
    m_MuscleClip = nullptr;
    m_BlobAllocator.Reset();
}

void AnimationClip::DropMuscleClip()
{
    ReleaseMuscleClipMemory();
    m_MuscleClipSize = 0;
    m_ClipBindingConstant.genericBindings.clear();
    m_ClipBindingConstant.pptrCurveMapping.clear();
}

stridon::ClipMuscleConstant& AnimationClip::NewMuscleClip(uint32_t storedSize)
{
    // Dropping comes first because it resets the allocator and would discard the reservation. The
    // returned reference dies with the next drop, and a stored size of 0 makes GetMuscleClip
    // answer null.
    DropMuscleClip();
    m_BlobAllocator.Reserve(storedSize);
    m_MuscleClipSize = storedSize;
    return EnsureMuscleClip();
}

const stridon::ClipMuscleConstant* AnimationClip::GetMuscleClip() const
{
    return m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}

void AnimationClip::NotifyChanged(bool dropMuscleClip)
{
    if (dropMuscleClip)
        DropMuscleClip();
    NotifyUsers(kOnDidModifyMotion);
    // Reset before the callback, so a callback that asks for the range gets one measured from the
    // changed curves and events.
    m_RangeCache = kRangeNotComputed;
    if (s_ChangeCallback != nullptr)
        s_ChangeCallback(this, m_LegacyStates);
}

namespace
{
void RegisterAnimationClipClassNow()
{
    RegisterBaseClassIfMissing(kMotionClassID);
    Object::RegisterClass(kAnimationClipClassID, kMotionClassID, "AnimationClip", sizeof(AnimationClip),
                          ProduceObject<AnimationClip>, false);
}

void InitializeAnimationClipClass()
{
    RegisterRenamedField("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterRenamedField("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
}
}  // namespace

void RegisterAnimationClipClass()
{
    RegisterMotionClass();
    RegisterClassCallbacks(kAnimationClipClassID, RegisterAnimationClipClassNow, InitializeAnimationClipClass,
                           nullptr, nullptr);
}
