/*
 * Samples keyframed curves of floats, vectors and quaternions as piecewise cubics. Evaluate and
 * EvaluateClamp first try their own cached segment; on a miss they find the keys around the time,
 * turn them into polynomial coefficients and evaluate those. EvaluateWithoutCache blends the two
 * keys directly and reads the cache only as a search hint. The searches need keys in ascending
 * time, and a cached segment stays valid only while keys and infinity modes are unchanged, so the
 * editing methods here call InitCache. Cached evaluation writes to the curve, so threads sharing
 * one must synchronise.
 */
#include "Runtime/Curves/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Curves/CurveComponents.h"

namespace curve_detail
{
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Segments shorter than this are treated as this long when building a cubic.
inline constexpr float kMinimumSegmentLength = 0.0001f;

// A rotation's components only make sense together, so a stepped component
// steps the whole value.
inline bool StepsWholeValue(const float&) { return false; }
inline bool StepsWholeValue(const Vector3f&) { return false; }
inline bool StepsWholeValue(const Quaternionf&) { return true; }

// Sets each component to zero, so for a quaternion the result is not the identity rotation.
template <class T>
T ZeroValue()
{
    T value;
    float* c = Components(value);
    for (int i = 0; i < ComponentCount(value); ++i)
        c[i] = 0.0f;
    return value;
}

// An infinite slope on either side facing the segment makes the component hold the left key's
// value. Only positive infinity counts.
template <class T>
bool IsSteppedComponent(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, int i)
{
    return Components(lhs.outSlope)[i] == kInfinity || Components(rhs.inSlope)[i] == kInfinity;
}

template <class T>
bool IsAnyComponentStepped(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs)
{
    for (int i = 0; i < ComponentCount(lhs.value); ++i)
        if (IsSteppedComponent(lhs, rhs, i))
            return true;
    return false;
}

// The polynomial is in time since cache.time, highest power in coeff[0]. With coefficients 0, 0,
// 2, 5 and a time 0.5 past the start, the result is 5 + 0.5 * 2 = 6.
template <class T>
T EvaluateCubic(const CurveCacheTpl<T>& cache, float time)
{
    float t = time - cache.time;
    T result;
    float* out = Components(result);
    const float* a = Components(cache.coeff[0]);
    const float* b = Components(cache.coeff[1]);
    const float* c = Components(cache.coeff[2]);
    const float* d = Components(cache.coeff[3]);
    for (int i = 0; i < ComponentCount(result); ++i)
        out[i] = d[i] + t * (c[i] + t * (b[i] + t * a[i]));
    return result;
}

inline int InfinityModeOrClamp(int mode)
{
    return mode == kInfinityRepeat || mode == kInfinityPingPong ? mode : kInfinityClamp;
}
}  // namespace curve_detail

using namespace curve_detail;

// Must run after interpolation: an infinite slope leaves infinity or NaN in the blended value, and
// this overwrites it with the left key's value.
template <class T>
void SetSteppedValue(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, T& value)
{
    if (StepsWholeValue(value))
    {
        if (IsAnyComponentStepped(lhs, rhs))
            value = lhs.value;
        return;
    }
    for (int i = 0; i < ComponentCount(value); ++i)
        if (IsSteppedComponent(lhs, rhs, i))
            Components(value)[i] = Components(lhs.value)[i];
}

// Works per component even for quaternions, unlike the value and coefficient versions.
template <class T>
void SetSteppedTangent(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, T& tangent)
{
    for (int i = 0; i < ComponentCount(tangent); ++i)
        if (IsSteppedComponent(lhs, rhs, i))
            Components(tangent)[i] = kInfinity;
}

// Turns stepped components into a constant cubic. It has to follow the coefficient calculation,
// whose results are not finite when a slope is infinite.
template <class T>
void SetSteppedCoefficients(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, CurveCacheTpl<T>& cache)
{
    const int count = ComponentCount(lhs.value);
    const bool whole = StepsWholeValue(lhs.value) && IsAnyComponentStepped(lhs, rhs);
    for (int i = 0; i < count; ++i)
    {
        if (!whole && !IsSteppedComponent(lhs, rhs, i))
            continue;
        Components(cache.coeff[0])[i] = 0.0f;
        Components(cache.coeff[1])[i] = 0.0f;
        Components(cache.coeff[2])[i] = 0.0f;
        Components(cache.coeff[3])[i] = Components(lhs.value)[i];
    }
}

template <class T>
T AnimationCurveTpl<T>::Evaluate(float time)
{
    if (m_Cache.Contains(time))
        return EvaluateCubic(m_Cache, time);

    const int count = GetKeyCount();
    // A single key is constant everywhere and an empty curve reads as zero; neither touches the
    // cache, and the code below can rely on two keys.
    if (count < 2)
        return count == 1 ? m_Curve[0].value : ZeroValue<T>();

    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    // The last key's own time counts as outside. With repeat on keys from 0 to 2, a cache miss at
    // time 2 wraps to 0 and reads the first key.
    if (time >= last)
        return EvaluateOutsideRange(time, m_PostInfinity, true);
    if (time < first)
        return EvaluateOutsideRange(time, m_PreInfinity, false);

    std::pair<int, int> segment = FindIndexForSampling(m_Cache, time);
    CalculateCacheData(m_Cache, segment.first, segment.second, 0.0f);
    return EvaluateCubic(m_Cache, time);
}

template <class T>
T AnimationCurveTpl<T>::EvaluateOutsideRange(float time, int mode, bool after)
{
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    // Keys that share one time (loaded or assigned data) leave nothing to repeat.
    if (mode == kInfinityRepeat && !(last - first > 0.0f))
        mode = kInfinityClamp;
    switch (InfinityModeOrClamp(mode))
    {
        case kInfinityPingPong:
            // Every second ping-pong pass runs backwards, which a segment merely shifted in time
            // cannot represent, so nothing is cached.
            return EvaluateWithoutCache(time);
        case kInfinityRepeat:
        {
            // The cached interval is the key interval shifted into the repetition
            // holding the time, so later times of that repetition hit the cache.
            const float length = last - first;
            // The floor also handles times before the first key. For keys from 1 to 3, time 6
            // gives 1 + 5 - 2 * 2 = 2, and time 0 gives 1 - 1 + 2 = 2. The offset passed on for
            // time 6 is then 4.
            const float wrapped = first + (time - first) - length * std::floor((time - first) / length);
            std::pair<int, int> segment = FindIndexForSampling(m_Cache, wrapped);
            CalculateCacheData(m_Cache, segment.first, segment.second, time - wrapped);
            break;
        }
        default:
            // After the last key one constant interval serves all later times. Before the first it
            // starts 1000 before the requested time, since the start is subtracted in
            // EvaluateCubic and must be finite: infinity times a zero coefficient is NaN.
            if (after)
                FillConstantCache(m_Cache, last, kInfinity, m_Curve.back().value);
            else
                FillConstantCache(m_Cache, time - 1000.0f, first, m_Curve.front().value);
            break;
    }
    return EvaluateCubic(m_Cache, time);
}

// Ignores both infinity modes and holds the end values outside the keys. Its separate cache keeps
// calls to it from displacing the segment Evaluate uses.
template <class T>
T AnimationCurveTpl<T>::EvaluateClamp(float time)
{
    if (m_ClampCache.Contains(time))
        return EvaluateCubic(m_ClampCache, time);
    if (m_Curve.empty())
        return ZeroValue<T>();

    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    if (time > last)
    {
        FillConstantCache(m_ClampCache, last, kInfinity, m_Curve.back().value);
    }
    else if (time < first)
    {
        FillConstantCache(m_ClampCache, time - 1000.0f, first, m_Curve.front().value);
    }
    else
    {
        // A time equal to the last key's also comes here; the search returns that key twice and
        // the cubic, taken at its start, yields the key's value.
        std::pair<int, int> segment = FindIndexForSampling(m_ClampCache, time);
        CalculateCacheData(m_ClampCache, segment.first, segment.second, 0.0f);
    }
    return EvaluateCubic(m_ClampCache, time);
}

template <class T>
T AnimationCurveTpl<T>::EvaluateWithoutCache(float time) const
{
    if (m_Curve.empty())
        return ZeroValue<T>();

    const float wrapped = WrapTime(time);
    std::pair<int, int> segment = FindIndexForSampling(m_Cache, wrapped);
    const KeyframeType& lhs = m_Curve[segment.first];
    const KeyframeType& rhs = m_Curve[segment.second];

    const float dx = rhs.time - lhs.time;
    float s = 0.0f;
    T m0 = ZeroValue<T>();
    T m1 = ZeroValue<T>();
    // Slopes are per unit of time while s runs from 0 to 1, hence the scaling by dx. When both
    // indices name one key, dx is 0 and the defaults give the left value; dividing would give NaN.
    if (dx != 0.0f)
    {
        s = (wrapped - lhs.time) / dx;
        m0 = lhs.outSlope * dx;
        m1 = rhs.inSlope * dx;
    }
    const float s2 = s * s;
    const float s3 = s2 * s;
    // h00 and h11 weight the two values, h10 and h01 the two tangents. At s = 0.5 the value
    // weights are both 0.5, so keys 0 and 10 with flat slopes give 5.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = s3 - s2;
    const float h11 = 3.0f * s2 - 2.0f * s3;

    T value;
    float* out = Components(value);
    for (int i = 0; i < ComponentCount(value); ++i)
        out[i] = Components(lhs.value)[i] * h00 + Components(m0)[i] * h10 + Components(m1)[i] * h01 +
                 Components(rhs.value)[i] * h11;
    SetSteppedValue(lhs, rhs, value);
    return value;
}

// Maps a time into the key range by the mode of the side it lies on. Times within the range, both
// ends included, come back unchanged.
template <class T>
float AnimationCurveTpl<T>::WrapTime(float time) const
{
    // Not defined for a curve without keys: the time is left as it is.
    if (m_Curve.empty())
        return time;

    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    int mode;
    if (time < first)
        mode = m_PreInfinity;
    else if (time > last)
        mode = m_PostInfinity;
    else
        return time;

    const float length = last - first;
    const float offset = time - first;
    mode = InfinityModeOrClamp(mode);
    // A key range of zero length has only one time to wrap to.
    if (mode == kInfinityClamp || !(length > 0.0f))
        return time < first ? first : last;
    if (mode == kInfinityRepeat)
        return first + offset - length * std::floor(offset / length);
    // Folds the time over a period of two lengths. For keys from 0 to 2, time 3.5 gives 2 - |3.5 -
    // 0 - 2| = 0.5 on the way back, and 4.5 gives 2 - |4.5 - 4 - 2| = 0.5 going forward again.
    return first + (length - std::fabs(offset - 2.0f * length * std::floor(offset / (2.0f * length)) - length));
}

// Returns the keys on either side of the time; before the first key or from the last one on, both
// indices are the same. The curve must have at least one key, or the clamp has no valid range.
template <class T>
std::pair<int, int> AnimationCurveTpl<T>::FindIndexForSampling(const CacheType& cache, float time) const
{
    const int count = GetKeyCount();
    const int hint = std::clamp(cache.index, 0, count - 1);

    // Steady playback usually stays near the last segment, so a few neighbours of the hint are
    // tried before the binary search. A stale hint costs time but does not change the result.
    if (time > m_Curve[hint].time)
    {
        for (int k = hint + 1; k <= hint + 3 && k < count; ++k)
            if (time < m_Curve[k].time)
                return std::make_pair(k - 1, k);
    }
    else
    {
        for (int j = hint; j >= hint - 2 && j >= 0; --j)
            if (time >= m_Curve[j].time)
                return std::make_pair(j, std::min(j + 1, count - 1));
    }

    auto after = std::upper_bound(m_Curve.begin(), m_Curve.end(), time,
                                  [](float t, const KeyframeType& key) { return t < key.time; });
    // Counts keys at or before the time, so a time on a key starts the segment at that key: with
    // keys at 0, 1 and 2, time 1 counts two and gives (1, 2).
    const int keysNotAfter = static_cast<int>(after - m_Curve.begin());
    return std::make_pair(std::max(keysNotAfter - 1, 0), std::min(keysNotAfter, count - 1));
}

// Builds the cubic that meets both keys' values and slopes. With dx = 2, dy = 4 and flat slopes,
// the leading coefficients are -1 and 3, and at t = 2 they add -8 + 12 = 4. The offset moves only
// the interval, not the shape.
template <class T>
void AnimationCurveTpl<T>::CalculateCacheData(CacheType& cache, int lhsIndex, int rhsIndex, float timeOffset) const
{
    const KeyframeType& lhs = m_Curve[lhsIndex];
    const KeyframeType& rhs = m_Curve[rhsIndex];
    cache.index = lhsIndex;
    cache.time = lhs.time + timeOffset;
    cache.timeEnd = rhs.time + timeOffset;

    float dx = rhs.time - lhs.time;
    // Keeps the divisions finite for keys at the same or nearly the same time. The interval end
    // still uses the real key time.
    if (dx < kMinimumSegmentLength)
        dx = kMinimumSegmentLength;
    const float inverseSquare = 1.0f / (dx * dx);

    for (int i = 0; i < ComponentCount(lhs.value); ++i)
    {
        const float dy = Components(rhs.value)[i] - Components(lhs.value)[i];
        const float m1 = Components(lhs.outSlope)[i];
        const float m2 = Components(rhs.inSlope)[i];
        Components(cache.coeff[0])[i] = inverseSquare * (dx * m1 + dx * m2 - dy - dy) / dx;
        Components(cache.coeff[1])[i] = inverseSquare * (dy + 2.0f * dy - dx * m1 - dx * m1 - dx * m2);
        Components(cache.coeff[2])[i] = m1;
        Components(cache.coeff[3])[i] = Components(lhs.value)[i];
    }
    SetSteppedCoefficients(lhs, rhs, cache);
}

// Leaves cache.index alone, so the next search still starts from the last real segment.
template <class T>
void AnimationCurveTpl<T>::FillConstantCache(CacheType& cache, float start, float end, const T& value) const
{
    cache.time = start;
    cache.timeEnd = end;
    cache.coeff[0] = ZeroValue<T>();
    cache.coeff[1] = ZeroValue<T>();
    cache.coeff[2] = ZeroValue<T>();
    cache.coeff[3] = value;
}

// Gives -1 unless the time lies strictly between the first and last keys. A time on an inner key
// belongs to the segment ending there: with keys at 0, 1 and 2, time 1 gives 0, where
// FindIndexForSampling starts at 1.
template <class T>
int AnimationCurveTpl<T>::FindIndex(float time) const
{
    const int count = GetKeyCount();
    if (count == 0 || !(time > m_Curve.front().time && time < m_Curve.back().time))
        return -1;
    auto notBefore = std::lower_bound(m_Curve.begin(), m_Curve.end(), time,
                                      [](const KeyframeType& key, float t) { return key.time < t; });
    const int keysBefore = static_cast<int>(notBefore - m_Curve.begin());
    return std::clamp(keysBefore - 1, 0, std::max(count - 2, 0));
}

// An empty curve gives an inverted range, which leaves other ranges unchanged when merged by
// minimum and maximum.
template <class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    if (m_Curve.empty())
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve.front().time, m_Curve.back().time);
}

// Inserts in time order and returns the new index. If a key already has exactly this time, it is
// kept and the result is -1.
template <class T>
int AnimationCurveTpl<T>::AddKey(const KeyframeType& key)
{
    InitCache();
    auto position = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
                                     [](const KeyframeType& k, float t) { return k.time < t; });
    if (position != m_Curve.end() && position->time == key.time)
        return -1;
    const int index = static_cast<int>(position - m_Curve.begin());
    m_Curve.insert(position, key);
    return index;
}

// Removes the half-open range from first up to but excluding last, after clamping. With five keys,
// (3, 9) removes keys 3 and 4; a last below first removes none.
template <class T>
void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    const int count = GetKeyCount();
    first = std::clamp(first, 0, count);
    last = std::clamp(last, first, count);
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
    InitCache();
}

// Slopes are value per time, so they shrink as time stretches: factor 2 turns slope 3 into 1.5,
// and infinite slopes stay infinite. The factor must be positive, as a negative one would reverse
// the key order.
template <class T>
void AnimationCurveTpl<T>::ScaleTime(float factor)
{
    for (KeyframeType& key : m_Curve)
    {
        key.time *= factor;
        key.inSlope = key.inSlope / factor;
        key.outSlope = key.outSlope / factor;
    }
    InitCache();
}

template <class T>
void AnimationCurveTpl<T>::InitCache()
{
    m_Cache.Invalidate();
    m_ClampCache.Invalidate();
}

template <class T>
void AnimationCurveTpl<T>::SetPreInfinity(int wrapMode)
{
    // Takes a wrap mode value, not an infinity constant. The cache may hold an interval built
    // under the old mode, so it is dropped.
    m_PreInfinity = WrapModeToInfinity(wrapMode);
    InitCache();
}

template <class T>
void AnimationCurveTpl<T>::SetPostInfinity(int wrapMode)
{
    m_PostInfinity = WrapModeToInfinity(wrapMode);
    InitCache();
}

template <class T>
int AnimationCurveTpl<T>::InfinityToWrapMode(int mode)
{
    switch (InfinityModeOrClamp(mode))
    {
        case kInfinityRepeat: return kWrapModeValueRepeat;
        case kInfinityPingPong: return kWrapModeValuePingPong;
        default: return kWrapModeValueClamp;
    }
}

template <class T>
int AnimationCurveTpl<T>::WrapModeToInfinity(int wrapMode)
{
    if (wrapMode == kWrapModeValueRepeat)
        return kInfinityRepeat;
    if (wrapMode == kWrapModeValuePingPong)
        return kInfinityPingPong;
    return kInfinityClamp;
}

// Replaces all keys with the half-open range as given. Nothing is sorted, so the caller must
// supply ascending times.
template <class T>
void AnimationCurveTpl<T>::Assign(const KeyframeType* first, const KeyframeType* last)
{
    m_Curve.assign(first, last);
    InitCache();
}

// The member templates are defined in this source file, so another value type needs its own
// instantiation here, and a StepsWholeValue overload.
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;

#define INSTANTIATE_STEPPED_FUNCTIONS(T)                                                               \
    template void SetSteppedValue<T>(const KeyframeTpl<T>&, const KeyframeTpl<T>&, T&);                \
    template void SetSteppedTangent<T>(const KeyframeTpl<T>&, const KeyframeTpl<T>&, T&);              \
    template void SetSteppedCoefficients<T>(const KeyframeTpl<T>&, const KeyframeTpl<T>&, CurveCacheTpl<T>&);
INSTANTIATE_STEPPED_FUNCTIONS(float)
INSTANTIATE_STEPPED_FUNCTIONS(Vector3f)
INSTANTIATE_STEPPED_FUNCTIONS(Quaternionf)
#undef INSTANTIATE_STEPPED_FUNCTIONS
