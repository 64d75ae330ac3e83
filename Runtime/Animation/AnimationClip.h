#pragma once
// AnimationClip: curves over time addressed by path to properties of a
// hierarchy, with the clip's events and sampling settings. Legacy Animation
// components play the curves; users linked through the motion's user list hear
// "OnDidModifyMotion" whenever the clip changes.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Animator/Stridon/ChainedAllocator.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/LegacyStateList.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Modules/AnimationBindingRegistry.h"

class MonoScript;
namespace stridon
{
struct ClipMuscleConstant;
}
struct CompressedAnimationCurve;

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

struct AnimationClipBindingConstant
{
    std::vector<GenericBinding> genericBindings;
    std::vector<int32_t> pptrCurveMapping;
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
    // The stored form: plain or compressed rotation curves, the other curve lists, settings, the
    // muscle clip, its bindings and the events. A stream whose counts or sizes its bytes cannot
    // back is refused with an error and leaves an empty clip.
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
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
    // The muscle clip when there is one (its stored size not 0).
    const stridon::ClipMuscleConstant* GetMuscleClip() const;
    uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    const stridon::memory::ChainedAllocator& GetBlobAllocator() const { return m_BlobAllocator; }
    const AnimationClipBindingConstant& GetClipBindingConstant() const { return m_ClipBindingConstant; }
    // For tools and tests that make a clip for the animator from code: a new, empty muscle clip in
    // the clip's own allocator (the old one and its bindings go), to be filled from that
    // allocator, with the size its stored form gives; and the bindings of its curves.
    stridon::ClipMuscleConstant& NewMuscleClip(uint32_t storedSize);
    stridon::memory::ChainedAllocator& GetBlobAllocatorForBuilding() { return m_BlobAllocator; }
    AnimationClipBindingConstant& GetClipBindingConstantForBuilding() { return m_ClipBindingConstant; }

    // The rotation curves as the compressed form stores them; logs negative key times once.
    void BuildCompressedRotationCurves(std::vector<CompressedAnimationCurve>& curves);
    // False when a record does not hold what its keys need.
    bool RestoreRotationCurves(const std::vector<CompressedAnimationCurve>& curves);

private:
    static constexpr uint64_t kBlobBlockSize = 4096;

    void DropMuscleClip();
    void ReleaseMuscleClipMemory();
    // Reads the muscle clip into memory reserved by its stored size; false for a damaged one.
    bool ReadMuscleClipBlob(BinaryReadTransfer& transfer);
    void ClearForDamagedStream();
    stridon::ClipMuscleConstant& EnsureMuscleClip();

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
    // The muscle clip lives in its own chain of blocks, freed in one step when it is dropped.
    stridon::memory::ChainedAllocator m_BlobAllocator{kBlobBlockSize};
    stridon::ClipMuscleConstant* m_MuscleClip = nullptr;
    uint32_t m_MuscleClipSize = 0;
    AnimationClipBindingConstant m_ClipBindingConstant;
    std::pair<float, float> m_RangeCache;
    Vector3f m_BoundsCenter = Vector3f(0, 0, 0);
    Vector3f m_BoundsExtent = Vector3f(0, 0, 0);
};

void RegisterAnimationClipClass();
