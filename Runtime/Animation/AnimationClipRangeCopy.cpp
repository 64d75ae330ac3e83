/*
 * Cuts a time window out of a clip's curves and appends the pieces to another clip. CopyClipRange
 * sends the rotation, position, scale and float lists through CopyRecords, which cuts each curve
 * with CutCurveRange, clamps it and, on request, adds a key that closes the loop. Object-reference
 * curves and events are not copied. Nothing here calls NotifyChanged on the destination, so a
 * range it has already cached stays until the caller does.
 */
#include "Runtime/Animation/AnimationClipRangeCopy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Curves/CurveComponents.h"

using namespace curve_detail;

namespace
{
constexpr float kCutTolerance = 0.001f;
constexpr float kShortestSegment = 1.7453293e-7f;
constexpr float kSteepTangent = 5729578.0f;
constexpr float kCutInfinity = std::numeric_limits<float>::infinity();
// The script wrap mode that clamps.
constexpr int kWrapOnceScript = 1;

// The key nearest to the time: the first key not before it, or the one before that when strictly nearer.
template <class T>
int NearestKey(const AnimationCurveTpl<T>& curve, float time)
{
    const int count = curve.GetKeyCount();
    int index = count - 1;
    for (int i = 0; i < count; ++i)
    {
        if (curve.GetKey(i).time >= time)
        {
            index = i;
            break;
        }
    }
    // On a tie the earlier key is chosen: for keys at 0 and 1, time 0.5 gives the key at 0.
    if (index > 0 && std::fabs(curve.GetKey(index - 1).time - time) <= std::fabs(curve.GetKey(index).time - time))
        return index - 1;
    return index;
}

template <class T>
KeyframeTpl<T> InterpolateKey(const KeyframeTpl<T>& k0, const KeyframeTpl<T>& k1, float x)
{
    KeyframeTpl<T> key(x, T());
    const float dt = k1.time - k0.time;
    const float u = dt != 0.0f ? (x - k0.time) / dt : 0.0f;
    if (u < -0.00001f || u > 1.00001f)
    {
        key.value = u < 0.0f ? k0.value : k1.value;
        return key;
    }
    const int n = ComponentCount(k0.value);
    const float *y0 = Components(k0.value), *y1 = Components(k1.value);
    const float *m0 = Components(k0.outSlope), *m1 = Components(k1.inSlope);
    float *value = Components(key.value), *in = Components(key.inSlope), *out = Components(key.outSlope);
    const float u2 = u * u, u3 = u2 * u;
    for (int c = 0; c < n; ++c)
    {
        // An infinite slope marks a stepped segment: the left value holds, and the new key stays
        // stepped on both sides.
        if (m0[c] == kCutInfinity || m1[c] == kCutInfinity)
        {
            value[c] = y0[c];
            in[c] = out[c] = kCutInfinity;
            continue;
        }
        // Cubic Hermite in u; slopes are per unit of time, hence the factor dt. From value 0 at
        // time 0 to value 1 at time 2 with flat slopes, x = 1 gives value 0.5 and derivative 1.5,
        // stored as slope 1.5 / 2 = 0.75.
        value[c] = (2 * u3 - 3 * u2 + 1) * y0[c] + (u3 - 2 * u2 + u) * dt * m0[c] + (3 * u2 - 2 * u3) * y1[c] +
                   (u3 - u2) * dt * m1[c];
        const float derivative = (6 * u2 - 6 * u) * y0[c] + (3 * u2 - 4 * u + 1) * dt * m0[c] +
                                 (6 * u - 6 * u2) * y1[c] + (3 * u2 - 2 * u) * dt * m1[c];
        in[c] = out[c] = dt > kShortestSegment ? derivative / dt : kSteepTangent;
    }
    return key;
}

// The key of the segment around the time, interpolated there.
template <class T>
KeyframeTpl<T> KeyAt(const AnimationCurveTpl<T>& curve, int nearest, float time)
{
    const int count = curve.GetKeyCount();
    // The nearest key may lie on either side: with keys at 0, 1 and 2, times 1.4 and 1.6 both need
    // segment 1. The clamp keeps left + 1 a valid index, given at least two keys.
    int left = curve.GetKey(nearest).time <= time ? nearest : nearest - 1;
    left = std::clamp(left, 0, count - 2);
    return InterpolateKey(curve.GetKey(left), curve.GetKey(left + 1), time);
}

template <class T>
void AddLoopKey(AnimationCurveTpl<T>& curve, float time)
{
    if (curve.GetKeyCount() < 2)
        return;
    // The loop ends on a copy of the first key, so the value at the wrap matches the start.
    KeyframeTpl<T> loop = curve.GetKey(0);
    loop.time = time;
    loop.inSlope = loop.outSlope;
    curve.AddKey(loop);
    curve.SmoothTangentsLooped(0, 0.0f);
    curve.SmoothTangentsLooped(curve.GetKeyCount() - 1, 0.0f);
}

void MakeLastRotationKeyContinuous(AnimationCurveQuat& curve)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return;
    const Quaternionf& before = curve.GetKey(count - 2).value;
    KeyframeTpl<Quaternionf> last = curve.GetKey(count - 1);
    // q and -q are the same rotation, but blending components between keys of opposite sign goes
    // the long way round, so a negative dot product flips the last key.
    const float dot = before.x * last.value.x + before.y * last.value.y + before.z * last.value.z +
                      before.w * last.value.w;
    if (dot < 0.0f)
    {
        last.value = Quaternionf(-last.value.x, -last.value.y, -last.value.z, -last.value.w);
        std::vector<KeyframeTpl<Quaternionf>> keys;
        for (int i = 0; i < count - 1; ++i)
            keys.push_back(curve.GetKey(i));
        keys.push_back(last);
        curve.Assign(keys.data(), keys.data() + keys.size());
    }
    curve.SmoothTangentsLooped(count - 1, 0.0f);
}

// The two lists must be different vectors, since push_back may move the storage being iterated.
// The copy's hash stays 0, which counts as not computed.
template <class Record, class Fixup>
void CopyRecords(const std::vector<Record>& from, std::vector<Record>& to, float lo, float hi, bool loop,
                 float loopTime, Fixup fixup)
{
    for (const Record& source : from)
    {
        Record copy;
        copy.path = source.path;
        if constexpr (std::is_same_v<Record, FloatCurve>)
        {
            copy.attribute = source.attribute;
            copy.classID = source.classID;
            copy.script = source.script;
        }
        if (!CutCurveRange(source.curve, copy.curve, lo, hi))
            continue;
        copy.curve.SetPreInfinity(kWrapOnceScript);
        copy.curve.SetPostInfinity(kWrapOnceScript);
        if (loop)
        {
            AddLoopKey(copy.curve, loopTime);
            fixup(copy.curve);
        }
        to.push_back(std::move(copy));
    }
}
}  // namespace

template <class T>
bool CutCurveRange(const AnimationCurveTpl<T>& curve, AnimationCurveTpl<T>& destination, float lo, float hi)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return false;
    const float first = curve.GetKey(0).time, last = curve.GetKey(count - 1).time;
    const float f = std::clamp(lo, first, last);
    const float d = std::clamp(hi, first, last);
    // A window wholly outside the keys collapses here: 3 to 4 on a curve ending at 2 clamps to 2
    // and 2.
    if (std::fabs(f - d) < kCutTolerance)
        return false;
    // From here g moves to the first key to copy between the ends and h to one past the last. With
    // keys at 0, 1, 2 and 3 and a window of 0.5 to 2.25, g goes from 0 to 1 and h from 2 to 3, so
    // keys 1 and 2 stay between two interpolated ends, landing at 0, 0.5, 1.5 and 1.75.
    int g = NearestKey(curve, f);
    int h = NearestKey(curve, d);
    std::vector<KeyframeTpl<T>> keys;
    if (std::fabs(f - curve.GetKey(g).time) < kCutTolerance)
    {
        keys.push_back(curve.GetKey(g));
        ++g;
    }
    else
    {
        keys.push_back(KeyAt(curve, g, f));
        if (f > curve.GetKey(g).time)
            ++g;
    }
    KeyframeTpl<T> lastKey;
    if (std::fabs(d - curve.GetKey(h).time) < kCutTolerance)
    {
        lastKey = curve.GetKey(h);
    }
    else
    {
        lastKey = KeyAt(curve, h, d);
        if (d > curve.GetKey(h).time)
            ++h;
    }
    for (int i = g; i < h; ++i)
        keys.push_back(curve.GetKey(i));
    keys.push_back(lastKey);
    // Shifts by the requested start, not the clamped one, so a curve whose first key comes later
    // keeps its delay.
    for (KeyframeTpl<T>& key : keys)
        key.time -= lo;
    destination.Assign(keys.data(), keys.data() + keys.size());
    destination.InitCache();
    return true;
}

// The template body lives in this source file, so other files can link only against these three
// value types.
template bool CutCurveRange(const AnimationCurveTpl<float>&, AnimationCurveTpl<float>&, float, float);
template bool CutCurveRange(const AnimationCurveTpl<Vector3f>&, AnimationCurveTpl<Vector3f>&, float, float);
template bool CutCurveRange(const AnimationCurveTpl<Quaternionf>&, AnimationCurveTpl<Quaternionf>&, float, float);

void CopyClipRange(AnimationClip& source, AnimationClip& destination, float start, float end, bool addLoopFrame)
{
    const float lo = std::min(start, end), hi = std::max(start, end);
    // One sample past the window: 1 to 2 at 60 samples per second puts the loop key at about
    // 1.017, after the last cut key.
    const float loopTime = (hi - lo) + 1.0f / source.GetSampleRate();
    auto none = [](auto&) {};
    CopyRecords(source.GetRotationCurves(), destination.GetRotationCurves(), lo, hi, addLoopFrame, loopTime,
                [](AnimationCurveQuat& curve) { MakeLastRotationKeyContinuous(curve); });
    CopyRecords(source.GetPositionCurves(), destination.GetPositionCurves(), lo, hi, addLoopFrame, loopTime, none);
    CopyRecords(source.GetScaleCurves(), destination.GetScaleCurves(), lo, hi, addLoopFrame, loopTime, none);
    CopyRecords(source.GetFloatCurves(), destination.GetFloatCurves(), lo, hi, addLoopFrame, loopTime, none);
}
