#pragma once
// A curve of keys evaluated by cubic Hermite interpolation, over float,
// Vector3f or Quaternionf values. Each curve caches the cubic of the segment it
// last evaluated, so evaluating at steadily advancing times costs one cubic.
// Times outside the key range are mapped by the pre- and post-infinity modes.

#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Curves/CurveCache.h"
#include "Runtime/Curves/Keyframe.h"

class TypeTreeTransfer;
class BinaryReadTransfer;
class BinaryWriteTransfer;

// Stored infinity modes.
enum CurveInfinityMode
{
    kInfinityPingPong = 0,
    kInfinityRepeat = 1,
    kInfinityClamp = 2,
};

// Wrap-mode values the scripting API exchanges.
enum CurveWrapModeValue
{
    kWrapModeValueRepeat = 2,
    kWrapModeValuePingPong = 4,
    kWrapModeValueClamp = 8,
};

template <class T>
class AnimationCurveTpl
{
public:
    typedef KeyframeTpl<T> KeyframeType;
    typedef CurveCacheTpl<T> CacheType;
    typedef std::vector<KeyframeType, LabelledStlAllocator<KeyframeType, kMemAnimation>> KeyframeContainer;

    AnimationCurveTpl() = default;

    // Evaluation with the evaluation cache and the infinity modes. A curve
    // without keys gives a zero value.
    T Evaluate(float time);
    // Evaluation with the clamp cache, clamping outside the key range.
    T EvaluateClamp(float time);
    // Evaluation that writes no cache.
    T EvaluateWithoutCache(float time) const;
    // Maps a time into the key range by the infinity modes.
    float WrapTime(float time) const;

    // The keys (left, right) of the segment of a time, starting the search at
    // the cache's segment. Requires at least one key.
    std::pair<int, int> FindIndexForSampling(const CacheType& cache, float time) const;
    void CalculateCacheData(CacheType& cache, int lhs, int rhs, float timeOffset) const;
    // The segment strictly inside the key range holding the time, else -1.
    int FindIndex(float time) const;
    // (first key time, last key time); (+inf, -inf) without keys.
    std::pair<float, float> GetRange() const;

    // Index of the new key, or -1 when a key with that time exists.
    int AddKey(const KeyframeType& key);
    // AddKey with zero slopes, then SmoothTangents (weight 0) of the key before, the new key and
    // the key after; -1 when a key with that time exists.
    int AddSmoothedKey(float time, const T& value);
    // Replaces key `index` (which must exist) and returns its index in time order. A new time
    // strictly inside the remaining keys' range and within 0.00001 of a neighbouring key or the
    // last key keeps the old time; a time that another key has leaves the key where it was (its
    // index is returned).
    int MoveKey(int index, const KeyframeType& key);
    // Both slopes of key `index` (which must exist) become one slope, per component: at the ends
    // the slope of the end segment, inside (1 + weight) / 2 of the incoming slope plus
    // (1 - weight) / 2 of the outgoing one, a segment of 0.00001 or less counting as slope 0.
    // Nothing for fewer than 2 keys.
    void SmoothTangents(int index, float weight);
    // The inside rule for every key, the neighbours wrapping round: the key before key 0 is key
    // count - 2, the key after the last is key 1 (the last key repeats the first).
    void SmoothTangentsLooped(int index, float weight);
    // Replaces every key by a copy sorted by time (equal times in no set order, NaN times last).
    void SetKeysSortingThem(const KeyframeType* first, const KeyframeType* last);
    // Erases the keys [first, last).
    void RemoveKeys(int first, int last);
    void ScaleTime(float factor);
    void InitCache();

    // Take and give scripting wrap-mode values.
    void SetPreInfinity(int wrapMode);
    void SetPostInfinity(int wrapMode);
    int GetPreInfinity() const { return InfinityToWrapMode(m_PreInfinity); }
    int GetPostInfinity() const { return InfinityToWrapMode(m_PostInfinity); }
    // The stored modes (CurveInfinityMode).
    int GetPreInfinityMode() const { return m_PreInfinity; }
    int GetPostInfinityMode() const { return m_PostInfinity; }
    // Set the stored modes as they are; reset the cache.
    void SetPreInfinityMode(int mode)
    {
        m_PreInfinity = mode;
        InitCache();
    }
    void SetPostInfinityMode(int mode)
    {
        m_PostInfinity = mode;
        InitCache();
    }

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const KeyframeType& GetKey(int index) const { return m_Curve[index]; }
    // Replaces every key; they must be sorted by time.
    void Assign(const KeyframeType* first, const KeyframeType* last);
    const CacheType& GetEvaluationCache() const { return m_Cache; }
    const CacheType& GetClampCache() const { return m_ClampCache; }

    // Stored form of float curves: "m_Curve", "m_PreInfinity", "m_PostInfinity".
    void TransferTypeTree(TypeTreeTransfer& transfer);
    void TransferRead(BinaryReadTransfer& transfer);
    void TransferWrite(BinaryWriteTransfer& transfer) const;

private:
    static int InfinityToWrapMode(int mode);
    static int WrapModeToInfinity(int wrapMode);
    T EvaluateOutsideRange(float time, int mode, bool after);
    void FillConstantCache(CacheType& cache, float start, float end, const T& value) const;

    CacheType m_Cache;
    CacheType m_ClampCache;
    KeyframeContainer m_Curve;
    int32_t m_PreInfinity = kInfinityClamp;
    int32_t m_PostInfinity = kInfinityClamp;
};

// Only float curves have a stored form.
template <> void AnimationCurveTpl<float>::TransferTypeTree(TypeTreeTransfer& transfer);
template <> void AnimationCurveTpl<float>::TransferRead(BinaryReadTransfer& transfer);
template <> void AnimationCurveTpl<float>::TransferWrite(BinaryWriteTransfer& transfer) const;
// Vector and quaternion curves, stored by clips the same way with keys of 40 and 52 bytes.
template <> void AnimationCurveTpl<Vector3f>::TransferTypeTree(TypeTreeTransfer& transfer);
template <> void AnimationCurveTpl<Vector3f>::TransferRead(BinaryReadTransfer& transfer);
template <> void AnimationCurveTpl<Vector3f>::TransferWrite(BinaryWriteTransfer& transfer) const;
template <> void AnimationCurveTpl<Quaternionf>::TransferTypeTree(TypeTreeTransfer& transfer);
template <> void AnimationCurveTpl<Quaternionf>::TransferRead(BinaryReadTransfer& transfer);
template <> void AnimationCurveTpl<Quaternionf>::TransferWrite(BinaryWriteTransfer& transfer) const;

typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVec3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuat;

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;

// Stepped-key helpers for a segment (lhs, rhs): a component is stepped when
// lhs's out slope or rhs's in slope is +infinity there. For rotations any
// stepped component steps the whole value.
template <class T>
void SetSteppedValue(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, T& value);
template <class T>
void SetSteppedTangent(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, T& tangent);
// Turns the stepped components of a segment's cubic into the constant lhs value.
template <class T>
void SetSteppedCoefficients(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, CurveCacheTpl<T>& cache);
