/*
 * Packs a rotation curve into integer time steps, packed quaternions and low-precision slopes,
 * unpacks it again, and transfers the packed form. CompressQuatCurve and DecodeKeys are mirror
 * images and must agree on the time unit, the running sum of steps and the order of the slopes.
 * DecompressQuatCurve wraps DecodeKeys, so a record that fails its checks yields an empty curve
 * and not a partial one. The transfer functions at the end handle the same fields in the same
 * order.
 */
#include "Runtime/Animation/CompressedAnimationCurve.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// With four components, one key's slope takes 24 bits.
constexpr int kSlopeBits = 6;

// Whole hundredths of a second from base; times that are not numbers, or lie beyond what 32 bits
// count, are held at the ends instead of converting undefined.
uint32_t HundredthsSince(float time, float base)
{
    const float hundredths = (time - base) * 100.0f;
    // Written as a negated comparison so that a NaN, which fails every comparison, also ends up at
    // 0.
    if (!(hundredths >= 0.0f))
        return 0;
    // 4294967040 is 0xFFFFFF00, the largest float below 2^32, so the cast stays in range.
    return hundredths < 4294967040.0f ? static_cast<uint32_t>(hundredths) : 0xFFFFFF00u;
}

bool SameSlopes(const Quaternionf& a, const Quaternionf& b)
{
    // Exact comparison: a NaN component counts as different, and both slope sets are then stored.
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
}  // namespace

bool CompressedAnimationCurve::CompressQuatCurve(const std::string& path, const AnimationCurveQuat& curve)
{
    const int count = curve.GetKeyCount();
    // Starts at 0, so base moves only for negative times. Keys at 0.5 and 1.0 keep their offset
    // and give steps 50 and 50, while keys at -0.5, 0 and 1.0 give 0, 50 and 100 and come back as
    // 0, 0.5 and 1.5.
    float base = 0.0f;
    for (int i = 0; i < count; ++i)
        base = std::min(base, curve.GetKey(i).time);
    std::vector<uint32_t> steps(static_cast<size_t>(count));
    std::vector<Quaternionf> values(static_cast<size_t>(count));
    std::vector<float> slopes;
    slopes.reserve(static_cast<size_t>(count) * 8);
    uint32_t previous = 0;
    bool sameSlopes = true;
    for (int i = 0; i < count; ++i)
    {
        const auto& key = curve.GetKey(i);
        const uint32_t q = HundredthsSince(key.time, base);
        // Steps are differences of already truncated totals, so the rounding does not add up.
        // Times 0, 0.016, 0.032 and 0.048 become totals 0, 1, 3 and 4 and steps 0, 1, 2 and 1.
        steps[static_cast<size_t>(i)] = q - previous;
        previous = q;
        values[static_cast<size_t>(i)] = key.value;
        sameSlopes = sameSlopes && SameSlopes(key.inSlope, key.outSlope);
        slopes.insert(slopes.end(), key.inSlope.GetPtr(), key.inSlope.GetPtr() + 4);
    }
    // The outgoing slopes follow as a second block after all the incoming ones. Equal slopes are
    // stored once: three keys give 12 floats, or 24 when any key's two slopes differ.
    if (!sameSlopes)
        for (int i = 0; i < count; ++i)
            slopes.insert(slopes.end(), curve.GetKey(i).outSlope.GetPtr(), curve.GetKey(i).outSlope.GetPtr() + 4);
    m_Times.PackInts(steps.data(), static_cast<uint32_t>(count));
    m_Values.PackQuats(values.data(), static_cast<uint32_t>(count));
    m_Slopes.PackFloats(slopes.data(), static_cast<uint32_t>(slopes.size()), kSlopeBits);
    m_PreInfinity = curve.GetPreInfinityMode();
    m_PostInfinity = curve.GetPostInfinityMode();
    m_Path = path;
    // The small tolerance keeps a first key just below 0 from being reported as shifted.
    return count > 0 && curve.GetKey(0).time < -0.00001f;
}

bool CompressedAnimationCurve::DecompressQuatCurve(AnimationCurveQuat& curve) const
{
    curve.Assign(nullptr, nullptr);
    if (!DecodeKeys(curve))
    {
        ErrorString(FormatString("The compressed rotation curve '%s' is damaged: its key times, values and slopes "
                                 "do not agree. The curve is left empty.",
                                 m_Path.c_str()));
        curve.Assign(nullptr, nullptr);
        return false;
    }
    return true;
}

bool CompressedAnimationCurve::DecodeKeys(AnimationCurveQuat& curve) const
{
    std::vector<uint32_t> steps;
    std::vector<Quaternionf> values;
    std::vector<float> slopes;
    // Taken as 64 bits so that the products below do not wrap for large 32-bit counts.
    const uint64_t count = m_Times.m_NumItems;
    const uint64_t slopeCount = m_Slopes.m_NumItems;
    // The values take 32 bits each, so their data bounds the key count before anything is sized
    // (times and slopes of width 0 take no data at all).
    if (m_Values.m_NumItems != count || count * 4 > m_Values.m_Data.size() ||
        (slopeCount != 4 * count && slopeCount != 8 * count))
        return false;
    const bool whole = m_Times.UnpackInts(steps) && m_Values.UnpackQuats(values) && m_Slopes.UnpackFloats(slopes);
    if (!whole)
        return false;
    std::vector<AnimationCurveQuat::KeyframeType> keys(static_cast<size_t>(count));
    // The number of slopes alone tells the two layouts apart; no flag is stored.
    const bool separateOut = slopes.size() == 8 * count;
    uint32_t sum = 0;
    for (size_t i = 0; i < keys.size(); ++i)
    {
        sum += steps[i];
        keys[i].time = static_cast<float>(sum * 0.01);
        keys[i].value = values[i];
        std::memcpy(keys[i].inSlope.GetPtr(), &slopes[4 * i], 4 * sizeof(float));
        // With three keys and separate slopes, key 1 takes its outgoing slope from floats 16 to
        // 19. With shared slopes it takes floats 4 to 7, the same as its incoming one.
        std::memcpy(keys[i].outSlope.GetPtr(), &slopes[(separateOut ? 4 * count : 0) + 4 * i], 4 * sizeof(float));
    }
    // Steps wrap round in 32 bits: keep the keys in order whatever the record says.
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time)
            return false;
    // The curve is first touched here, after every check. A record with no keys also gets this far
    // and gives an empty curve and true.
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinityMode(m_PreInfinity);
    curve.SetPostInfinityMode(m_PostInfinity);
    return true;
}

void TransferCompressedCurve(CompressedAnimationCurve& curve, BinaryReadTransfer& transfer)
{
    // The path can have any length, so the stream is realigned before the packed vectors. The
    // writing overload below has to keep the same sequence.
    transfer.TransferString(curve.m_Path);
    transfer.Align();
    TransferPacked(curve.m_Times, transfer);
    TransferPacked(curve.m_Values, transfer);
    TransferPacked(curve.m_Slopes, transfer);
    transfer.Transfer(curve.m_PreInfinity);
    transfer.Transfer(curve.m_PostInfinity);
}

void TransferCompressedCurve(const CompressedAnimationCurve& curve, BinaryWriteTransfer& transfer)
{
    transfer.TransferString(curve.m_Path);
    transfer.Align();
    TransferPacked(curve.m_Times, transfer);
    TransferPacked(curve.m_Values, transfer);
    TransferPacked(curve.m_Slopes, transfer);
    transfer.Transfer(curve.m_PreInfinity);
    transfer.Transfer(curve.m_PostInfinity);
}

void DescribeCompressedCurve(TypeTreeTransfer& transfer)
{
    // A default curve is enough, because the description needs the fields' names and types and not
    // a real curve's contents.
    const CompressedAnimationCurve curve;
    transfer.BeginTransfer("data", "CompressedAnimationCurve", nullptr, kNoFieldFlags);
    transfer.TransferString(curve.m_Path, "m_Path");
    TransferPacked(curve.m_Times, "m_Times", transfer);
    TransferPacked(curve.m_Values, "m_Values", transfer);
    TransferPacked(curve.m_Slopes, "m_Slopes", transfer);
    transfer.Transfer(curve.m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(curve.m_PostInfinity, "m_PostInfinity");
    transfer.EndTransfer();
}
