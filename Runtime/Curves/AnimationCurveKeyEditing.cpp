/*
 * Edits a curve's keys in place: inserting a smoothed key, moving one key, recomputing slopes and
 * taking over unsorted keys. Slopes are computed float by float through Components(), so one body
 * serves float, vector and quaternion curves. Smoothing reads only key times and values, not old
 * slopes, so smoothing several keys gives the same result in any order. Whatever changes keys or
 * slopes directly ends in InitCache(), because a cached cubic would still describe the old
 * segment.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Curves/CurveComponents.h"

namespace curvekeyediting_detail
{
// How near two key times must be to count as one in MoveKey and the tangent guards.
constexpr float kKeyTimeTolerance = 0.00001f;

// The slope of one component from key a to key b; 0 over a segment of the tolerance or less.
inline float GuardedSlope(float valueA, float valueB, float timeA, float timeB)
{
    // The guard keeps nearly coincident keys from giving huge slopes: values 5 and 9 at times 1
    // and 1.000005 would give about 800000, but give 0 here. A NaN time fails the comparison too
    // and also gives 0.
    return std::fabs(timeB - timeA) > kKeyTimeTolerance ? (valueB - valueA) / (timeB - timeA) : 0.0f;
}

// Sorts NaN after every number, so that the order stays strict for any input.
inline bool TimeBefore(float a, float b)
{
    // A plain a < b would make NaN equivalent to every number, which breaks the strict weak
    // ordering std::sort requires. Two NaNs compare as equal here.
    if (std::isnan(a))
        return false;
    return std::isnan(b) || a < b;
}
}  // namespace curvekeyediting_detail

using namespace curve_detail;
using namespace curvekeyediting_detail;

template <class T>
int AnimationCurveTpl<T>::AddSmoothedKey(float time, const T& value)
{
    KeyframeType key(time, value);
    const int index = AddKey(key);
    if (index < 0)
        return -1;
    // The neighbours' slopes depended on the segment that the new key has just split, so they are
    // recomputed as well.
    if (index > 0)
        SmoothTangents(index - 1, 0.0f);
    SmoothTangents(index, 0.0f);
    if (index + 1 < GetKeyCount())
        SmoothTangents(index + 1, 0.0f);
    return index;
}

template <class T>
int AnimationCurveTpl<T>::MoveKey(int index, const KeyframeType& key)
{
    // A copy, since the next line erases the key and it may have to be restored.
    const KeyframeType old = m_Curve[index];
    // The key comes out first so that it is compared only with the other keys and cannot collide
    // with its own old time.
    RemoveKeys(index, index + 1);
    KeyframeType moved = key;
    const int count = GetKeyCount();
    if (count > 0 && moved.time > m_Curve.front().time && moved.time < m_Curve.back().time)
    {
        // Walks to the segment whose end key is the first one at or after the new time, stopping
        // at the last segment.
        int segment = 0;
        while (segment + 1 < count - 1 && m_Curve[segment + 1].time < moved.time)
            ++segment;
        auto near = [&](int k) { return k >= 0 && k < count && std::fabs(m_Curve[k].time - moved.time) <= kKeyTimeTolerance; };
        // Only the time falls back; value and slopes still come from the new key. With 0, 2, 3
        // remaining and a move from 1 to 2.000004, segment 1 starts at 2, so the key returns to
        // time 1.
        if (near(segment - 1) || near(segment) || near(segment + 1) || near(count - 1))
            moved.time = old.time;
    }
    const int added = AddKey(moved);
    if (added >= 0)
        return added;
    // Another key has that very time: the key goes back where it was.
    m_Curve.insert(m_Curve.begin() + index, old);
    InitCache();
    return index;
}

template <class T>
void AnimationCurveTpl<T>::SmoothTangents(int index, float weight)
{
    const int count = GetKeyCount();
    if (count < 2)
        return;
    KeyframeType& key = m_Curve[index];
    for (int c = 0; c < ComponentCount(key.value); ++c)
    {
        auto value = [&](int k) { return Components(m_Curve[k].value)[c]; };
        auto time = [&](int k) { return m_Curve[k].time; };
        float slope;
        if (index == 0)
            slope = (value(1) - value(0)) / (time(1) - time(0));
        else if (index == count - 1)
            slope = (value(index) - value(index - 1)) / (time(index) - time(index - 1));
        else
            slope = (1.0f + weight) * 0.5f * GuardedSlope(value(index - 1), value(index), time(index - 1), time(index)) +
                    (1.0f - weight) * 0.5f * GuardedSlope(value(index), value(index + 1), time(index), time(index + 1));
        // Both sides are overwritten, so a stepped (infinite) slope on this key is lost.
        Components(key.inSlope)[c] = slope;
        Components(key.outSlope)[c] = slope;
    }
    InitCache();
}

template <class T>
void AnimationCurveTpl<T>::SmoothTangentsLooped(int index, float weight)
{
    const int count = GetKeyCount();
    if (count < 2)
        return;
    // With two keys a wrapped neighbour is the key itself; its zero-length segment then counts as
    // slope 0 in GuardedSlope.
    const int before = index == 0 ? count - 2 : index - 1;
    const int after = index == count - 1 ? 1 : index + 1;
    KeyframeType& key = m_Curve[index];
    for (int c = 0; c < ComponentCount(key.value); ++c)
    {
        auto value = [&](int k) { return Components(m_Curve[k].value)[c]; };
        auto time = [&](int k) { return m_Curve[k].time; };
        const float slope = (1.0f + weight) * 0.5f * GuardedSlope(value(before), value(index), time(before), time(index)) +
                            (1.0f - weight) * 0.5f * GuardedSlope(value(index), value(after), time(index), time(after));
        Components(key.inSlope)[c] = slope;
        Components(key.outSlope)[c] = slope;
    }
    InitCache();
}

template <class T>
void AnimationCurveTpl<T>::SetKeysSortingThem(const KeyframeType* first, const KeyframeType* last)
{
    // The range must not point into this curve's own keys, as vector::assign does not allow that.
    m_Curve.assign(first, last);
    std::sort(m_Curve.begin(), m_Curve.end(), [](const KeyframeType& a, const KeyframeType& b) { return TimeBefore(a.time, b.time); });
    InitCache();
}

// These templates are defined only in this file, so each type and method in use needs its line
// here; AddSmoothedKey on a vector curve, for instance, would not link without one.
template int AnimationCurveTpl<float>::AddSmoothedKey(float, const float&);
template int AnimationCurveTpl<float>::MoveKey(int, const KeyframeType&);
template void AnimationCurveTpl<float>::SmoothTangents(int, float);
template void AnimationCurveTpl<float>::SmoothTangentsLooped(int, float);
template void AnimationCurveTpl<float>::SetKeysSortingThem(const KeyframeType*, const KeyframeType*);
template int AnimationCurveTpl<Vector3f>::MoveKey(int, const KeyframeType&);
template void AnimationCurveTpl<Vector3f>::SmoothTangentsLooped(int, float);
template int AnimationCurveTpl<Quaternionf>::MoveKey(int, const KeyframeType&);
template void AnimationCurveTpl<Quaternionf>::SmoothTangentsLooped(int, float);
