#pragma once
// AnimationClip: curves over time addressed by path to properties of a
// hierarchy, with the clip's events and sampling settings. Legacy Animation
// components play the curves; users linked through the motion's user list hear
// "OnDidModifyMotion" whenever the clip changes.

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/LegacyStateList.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Math/Vector3f.h"

class MonoScript;

struct QuaternionCurve
{
    std::string path;
    AnimationCurveQuat curve;
    uint32_t hash = 0;  // cached binding hash, 0 = not computed
};

struct Vector3Curve
{
    std::string path;
    AnimationCurveVec3 curve;
    uint32_t hash = 0;
};

struct FloatCurve
{
    std::string path;
    std::string attribute;
    int classID = 0;
    PPtr<MonoScript> script;
    AnimationCurve curve;
    uint32_t hash = 0;
};

struct PPtrKeyframe
{
    float time = 0.0f;
    PPtr<Object> value;
};

struct PPtrCurve
{
    std::string path;
    std::string attribute;
    int classID = 0;
    PPtr<MonoScript> script;
    std::vector<PPtrKeyframe> curve;
};

class AnimationClip : public Motion
{
public:
    static constexpr int kClassID = kAnimationClipClassID;
    enum AnimationType
    {
        kLegacy = 1,
    };

    // Called with (clip, its states) on every change, and with (null, states) when the clip goes.
    typedef void (*ChangeCallback)(AnimationClip* clip, LegacyStateListNode& states);
    static void SetChangeCallback(ChangeCallback callback);

    explicit AnimationClip(MemoryLabel label);
    ~AnimationClip() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Repairs an animation type other than 1 to 3 to legacy.
    void CheckConsistency() override;
    virtual bool IsAnimatorClip() const { return m_AnimationType == 2 || m_AnimationType == 3; }

    // (first key or event, last key or event); (0, 1) for a clip without either. Cached.
    std::pair<float, float> GetRange();
    // The end of the range (not end - start).
    float GetLength();

    // A copy in time order, before existing events of the same time.
    void AddEvent(const AnimationEvent& event);
    bool HasEvents() const { return !m_Events.empty(); }
    const std::vector<AnimationEvent>& GetEvents() const { return m_Events; }
    std::vector<AnimationEvent>& GetEventsInternal() { return m_Events; }
    // Fires the events passed playing from `from` to `to` on the target; from > to
    // means the play wrapped past the end.
    void FireEventsBetween(float from, float to, Component& target);

    void RemoveAllCurves();
    // The single report of a change: users told, range forgotten, playing states refreshed.
    void NotifyChanged(bool dropMuscleClip = false);

    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode) { m_WrapMode = mode; }
    int GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int type) { m_AnimationType = type; }
    bool IsLegacy() const { return m_AnimationType == kLegacy; }
    bool GetUseHighQualityCurve() const { return m_UseHighQualityCurve; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }

    std::vector<QuaternionCurve>& GetRotationCurves() { return m_RotationCurves; }
    std::vector<Vector3Curve>& GetPositionCurves() { return m_PositionCurves; }
    std::vector<Vector3Curve>& GetScaleCurves() { return m_ScaleCurves; }
    std::vector<FloatCurve>& GetFloatCurves() { return m_FloatCurves; }
    std::vector<PPtrCurve>& GetPPtrCurves() { return m_PPtrCurves; }
    LegacyStateListNode& GetLegacyStates() { return m_LegacyStates; }

private:
    void DropMuscleClip();

    LegacyStateListNode m_LegacyStates;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int m_WrapMode = 0;
    std::vector<QuaternionCurve> m_RotationCurves;
    std::vector<Vector3Curve> m_PositionCurves;
    std::vector<Vector3Curve> m_ScaleCurves;
    std::vector<FloatCurve> m_FloatCurves;
    std::vector<PPtrCurve> m_PPtrCurves;
    std::vector<AnimationEvent> m_Events;
    int m_AnimationType = kLegacy;
    uint32_t m_MuscleClipSize = 0;
    std::pair<float, float> m_RangeCache;
};

void RegisterAnimationClipClass();
