#pragma once
// One playable instance of a clip inside an Animation component: its time, the
// time folded into the clip by the wrap mode, speed, weight and weight fade,
// layer and blend mode, the stop at the end, and the place in the clip's event
// list from which events fire.

#include <cstdint>
#include <string>

#include "Runtime/Animation/LegacyStateList.h"

class Animation;
class AnimationClip;

enum WrapMode
{
    kWrapDefault = 0,
    kWrapOnce = 1,
    kWrapLoop = 2,
    kWrapPingPong = 4,
    kWrapHoldEnd = 8,
};

class AnimationState
{
public:
    enum Flags : uint16_t
    {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kAutoCleanup = 0x8,
        kOwnsCurves = 0x10,
        kEndFadeStarted = 0x20,
        kDestroy = 0x40,
        kHasEvents = 0x80,
        kIsClone = 0x100,
        kEventSyncMask = 0x600,
        kEventsResync = 0x200,
        kEventsNoneAhead = 0x400,
        kEventsPaused = 0x600,
    };
    enum DirtyBits
    {
        kDirtyRebuildBindings = 1,
        kDirtySortStates = 2,
    };
    enum BlendMode
    {
        kBlendModeBlend = 0,
        kBlendModeAdditive = 1,
    };

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, int wrapMode, bool isClone, double currentTime);

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    void SetTime(float seconds);
    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    void SetWrapMode(int mode);
    int GetWrapMode() const { return m_WrapMode; }
    void Stop();
    void FadeTo(bool stopWhenFaded, float target, float length);
    void SetWeightImmediate(bool stopWhenFaded, float weight);
    void SetFadeOutLength(float seconds) { m_FadeOutLength = seconds; }
    float GetWeight() const { return m_Weight; }
    // The weight as scripts set it: a running fade goes on.
    void SetWeight(float weight) { m_Weight = weight; }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer)
    {
        m_Layer = layer;
        m_DirtyMask |= kDirtySortStates;
    }
    int GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int mode) { m_BlendMode = mode; }

    // Advances the state to the global time; true when a stop-fade stopped it now.
    bool Update(double globalTime, Animation& component);
    // Samples a state that stopped in this update once more at the time it stopped.
    void BeginEndSample();
    void EndEndSample();

    // (start, end) over time as it folds into the clip range by the wrap mode.
    float WrapTime(float time) const;

    // Curve slots, one per bound target of the component.
    void AllocateCurves(int count);
    void ReleaseCurves();
    void ShareCurves(const AnimationState& other);
    const void* const* GetCurves() const { return m_Curves; }
    void SetCurve(int index, const void* curve) { m_Curves[index] = curve; }

    bool HasFlag(uint16_t flag) const { return (m_Flags & flag) == flag; }
    void SetFlag(uint16_t flag) { m_Flags |= flag; }
    void ClearFlag(uint16_t flag) { m_Flags &= static_cast<uint16_t>(~flag); }
    int TakeDirtyMask()
    {
        int mask = m_DirtyMask;
        m_DirtyMask = 0;
        return mask;
    }
    void AddDirty(int bits) { m_DirtyMask |= bits; }

    AnimationClip* GetClip() const { return m_Clip; }
    // The clip-change callback: the clip changed (range and events refetched) or, with null, went.
    void OnClipChanged(AnimationClip* clip);
    float GetClipStart() const { return m_ClipStart; }
    float GetClipEnd() const { return m_ClipEnd; }
    float GetLength() const { return m_ClipEnd; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }

    // The handle of the script-level object; its first member, so the wrapper lookup finds it.
    uint32_t& GetWrapperHandle() { return m_WrapperHandle; }

private:
    bool StepFade(bool snap, float dt);
    bool UpdateFade(float dt);
    void UpdateStopTime();
    void SetEventSync(uint16_t sync) { m_Flags = static_cast<uint16_t>((m_Flags & ~kEventSyncMask) | sync); }
    uint16_t GetEventSync() const { return m_Flags & kEventSyncMask; }
    // Fires the events up to x; false when a handler changed the play.
    bool FireEvents(bool forward, Animation& component, bool reverse, float x, float rangeStart, float offset);
    void AdvanceWithEvents(float advance, float candidate, Animation& component, float& newWrapped);
    int LegOf(double time) const;

    uint32_t m_WrapperHandle = 0;
    const void** m_Curves = nullptr;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    int m_Layer = 0;
    float m_Speed = 1.0f;
    float m_EffectiveSpeed = 1.0f;
    float m_StopTime = 0.0f;
    float m_FadeOutLength = 0.0f;
    float m_FadeTarget = 0.0f;
    uint16_t m_Flags = 0;
    int m_EventIndex = -1;
    int m_DirtyMask = 3;
    int m_WrapMode = kWrapDefault;
    int m_BlendMode = kBlendModeBlend;
    float m_FadeSpeed = 0.0f;
    float m_SavedWrappedTime = 0.0f;
    float m_SavedWeight = 0.0f;
    float m_ClipStart = 0.0f;
    float m_ClipEnd = 0.0f;
    AnimationClip* m_Clip = nullptr;
    LegacyStateListNode m_ClipLink;
    std::string m_Name;
    std::string m_ParentName;
};
