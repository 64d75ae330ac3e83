/*
 * Turns a ClipDesc into the constant data of an AnimationClip. Small helpers make the curve
 * descriptions; BuildAnimatorClip groups them by storage, encodes them as a key stream, a table of
 * dense samples and a list of constants, and copies the results into the clip's blob allocator.
 * The curve numbering set by that grouping is shared by the value deltas, the humanoid index array
 * and the generic bindings, so these must be written in the same order. The humanoid start and end
 * summary is sampled from the description, not from the encoded data.
 */
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <new>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Stridon/ClipMuscleConstant.h"
#include "Runtime/Animator/Stridon/HumanPoseOperations.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Core/MemoryLabels.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"

using namespace stridon;

namespace animatorbuilders
{
namespace
{
constexpr uint16_t kTransformClass = 4;

// Gives the number of scalar curves a description expands to: 4 for a rotation, 1 for a float, 3
// for other kinds. BuildAnimatorClip indexes components up to this count, so a description needs
// at least that many key lists.
uint32_t FloatCountOf(const CurveDesc& curve)
{
    return curve.kind == kRotationCurve ? 4 : (curve.kind == kFloatCurve ? 1 : 3);
}

// Linear between keys, held before the first and after the last.
float Sample(const std::vector<Key>& keys, float time)
{
    if (keys.empty())
        return 0;
    if (time <= keys.front().time)
        return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (time <= keys[i].time)
        {
            // Getting here means time is later than a.time, so the divisor is above zero even
            // where two keys share a time. Keys (0, 10) and (2, 20) sampled at 0.5 give 10 + 10 *
            // 0.25 = 12.5.
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            return a.value + (b.value - a.value) * ((time - a.time) / (b.time - a.time));
        }
    return keys.back().value;
}

uint32_t Word(float value)
{
    // The stream mixes integers and floats in one array of words, so the float's bits are kept,
    // not its rounded value. Copying bytes avoids the aliasing violation a pointer cast would
    // cause.
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

// The animator's own binding that takes a humanoid curve without a bound value.
constexpr uint16_t kAnimatorClass = 95;
constexpr uint8_t kHumanValueBinding = 8;

GenericBinding BindingOf(const CurveDesc& curve)
{
    GenericBinding binding;
    // The humanoid position is tested first because such curves also have kind kFloatCurve and
    // would otherwise be bound by path and attribute hashes.
    if (curve.humanValue >= 0)
    {
        binding.classID = kAnimatorClass;
        binding.customType = kHumanValueBinding;
        binding.attribute = static_cast<uint32_t>(curve.humanValue);
        return binding;
    }
    binding.path = CRC32(curve.path.c_str());
    if (curve.kind == kFloatCurve)
    {
        binding.classID = curve.classID;
        binding.attribute = CRC32(curve.attribute.c_str());
    }
    else
    {
        binding.classID = kTransformClass;
        // A transform curve has no attribute name; the kind number itself says which property is
        // driven.
        binding.attribute = static_cast<uint32_t>(curve.kind);
    }
    return binding;
}

// One float curve of the clip, in curve order.
struct Component
{
    // Borrowed from the ClipDesc, which has to stay unchanged while the clip is being built.
    const std::vector<Key>* keys;
};

// The key stream of the streamed curves: one record per key time, each key a cubic whose only
// terms are the value and the slope to the next key.
std::vector<uint32_t> StreamKeys(const std::vector<Component>& streamed)
{
    // The map sorts the records by time and merges keys of different curves that fall on exactly
    // the same float. Curves are visited in ascending number, so keys inside a record are in curve
    // order as well.
    std::map<float, std::vector<uint32_t>> records;
    for (uint32_t curve = 0; curve < streamed.size(); ++curve)
    {
        const std::vector<Key>& keys = *streamed[curve].keys;
        for (size_t k = 0; k < keys.size(); ++k)
        {
            // The last key gets slope 0, which holds its value. Keys (0, 1) and (2, 5) give slopes
            // 2 and 0. Times within one curve must differ, as their gap is the divisor.
            const float slope =
                k + 1 < keys.size() ? (keys[k + 1].value - keys[k].value) / (keys[k + 1].time - keys[k].time) : 0.0f;
            std::vector<uint32_t>& words = records[keys[k].time];
            words.insert(words.end(), {curve, Word(0), Word(0), Word(slope), Word(keys[k].value)});
        }
    }
    std::vector<uint32_t> stream;
    for (const auto& [time, words] : records)
    {
        stream.push_back(Word(time));
        // Five words were added per key: curve number, two zero terms, slope and value. Ten words
        // therefore mean two keys.
        stream.push_back(static_cast<uint32_t>(words.size() / 5));
        stream.insert(stream.end(), words.begin(), words.end());
    }
    return stream;
}

// A humanoid value of the clip at a time: its curve's, or the value of a pose at rest.
float HumanValueAt(const ClipDesc& description, int position, float time)
{
    for (const CurveDesc& curve : description.curves)
        if (curve.humanValue == position && !curve.components.empty())
            return Sample(curve.components[0], time);
    // Positions below 42 are six transforms of seven values, the last being the quaternion's w.
    // Positions 6, 13 and so on up to 41 thus rest at 1, which makes a transform without curves
    // the identity.
    const bool rotationW = position < 42 && position % 7 == 6;
    return rotationW ? 1.0f : 0.0f;
}

xform HumanTransformAt(const ClipDesc& description, int first, float time)
{
    float v[7];
    for (int k = 0; k < 7; ++k)
        v[k] = HumanValueAt(description, first + k, time);
    xform x;
    x.t = {v[0], v[1], v[2], 0};
    // The four components are interpolated separately, which shortens the quaternion between keys,
    // so it is brought back to unit length.
    x.q = QuatNormalize(float4{v[3], v[4], v[5], v[6]});
    return x;
}

HumanPose HumanPoseAt(const ClipDesc& description, float time)
{
    HumanPose pose;
    InitHumanPose(pose);
    pose.m_RootX = HumanTransformAt(description, kRootTransform, time);
    for (int g = 0; g < 4; ++g)
        pose.m_GoalArray[static_cast<size_t>(g)].m_X = HumanTransformAt(description, kGoalTransform + 7 * g, time);
    // The positions run on without gaps: 52 body values from 42 to 93, 20 left hand values from 94
    // to 113 and 20 right hand values from 114 to 133.
    for (int m = 0; m < 52; ++m)
        pose.m_DoFArray[static_cast<size_t>(m)] = HumanValueAt(description, 42 + m, time);
    for (int f = 0; f < 20; ++f)
    {
        pose.m_LeftHandPose.m_DoFArray[static_cast<size_t>(f)] = HumanValueAt(description, 94 + f, time);
        pose.m_RightHandPose.m_DoFArray[static_cast<size_t>(f)] = HumanValueAt(description, 114 + f, time);
    }
    return pose;
}

// What a humanoid clip keeps of its own start and end: the motion and root there, the feet at the
// start, and the delta pose that takes the last frame back to the first.
void FillHumanSummary(const ClipDesc& description, ClipMuscleConstant& muscle)
{
    // This also runs for clips without humanoid curves; the transforms then come out as identities
    // through the rest values of HumanValueAt.
    const float start = description.startTime, stop = description.stopTime;
    muscle.m_MotionStartX = HumanTransformAt(description, kMotionTransform, start);
    muscle.m_MotionStopX = HumanTransformAt(description, kMotionTransform, stop);
    muscle.m_StartX = HumanTransformAt(description, kRootTransform, start);
    muscle.m_LeftFootStartX = HumanTransformAt(description, kGoalTransform, start);
    muscle.m_RightFootStartX = HumanTransformAt(description, kGoalTransform + 7, start);
    HumanPoseSub(muscle.m_DeltaPose, HumanPoseAt(description, start), HumanPoseAt(description, stop));
}

template <class T>
void Fill(BlobArray<T>& array, const std::vector<T>& values, memory::Allocator& allocator)
{
    array.Allocate(allocator, static_cast<uint32_t>(values.size()));
    for (uint32_t i = 0; i < array.size(); ++i)
        array[i] = values[i];
}
}  // namespace

// Each row is a time followed by x, y and z, and is read without a length check, so it needs four
// floats. The kind has to be one that FloatCountOf counts as 3, to match the components made here.
CurveDesc VectorCurveDesc(const std::string& path, int kind, const std::vector<std::vector<float>>& keys)
{
    CurveDesc curve;
    curve.path = path;
    curve.kind = kind;
    curve.components.resize(3);
    for (const std::vector<float>& key : keys)
        for (int c = 0; c < 3; ++c)
            curve.components[static_cast<size_t>(c)].push_back({key[0], key[static_cast<size_t>(c) + 1]});
    return curve;
}

// Rows hold a time and then the four quaternion components, so five floats are needed in each.
CurveDesc RotationCurveDesc(const std::string& path, const std::vector<std::vector<float>>& keys)
{
    CurveDesc curve;
    curve.path = path;
    curve.kind = kRotationCurve;
    curve.components.resize(4);
    for (const std::vector<float>& key : keys)
        for (int c = 0; c < 4; ++c)
            curve.components[static_cast<size_t>(c)].push_back({key[0], key[static_cast<size_t>(c) + 1]});
    return curve;
}

// Splits rows of a time and seven values into seven scalar curves at positions first to first + 6.
// The values must be in the order HumanTransformAt reads back: translation x, y, z, then
// quaternion x, y, z, w.
std::vector<CurveDesc> HumanTransformCurves(int first, const std::vector<std::vector<float>>& keys)
{
    std::vector<CurveDesc> curves;
    for (int k = 0; k < 7; ++k)
    {
        std::vector<Key> values;
        for (const std::vector<float>& key : keys)
            values.push_back({key[0], key[static_cast<size_t>(k) + 1]});
        curves.push_back(HumanValueCurveDesc(first + k, values));
    }
    return curves;
}

CurveDesc HumanValueCurveDesc(int position, const std::vector<Key>& keys)
{
    CurveDesc curve;
    curve.kind = kFloatCurve;
    curve.humanValue = position;
    curve.components = {keys};
    return curve;
}

// Muscles follow the six transforms of seven values, so muscle 3 is position 45.
CurveDesc MuscleCurveDesc(int muscle, const std::vector<Key>& keys)
{
    return HumanValueCurveDesc(42 + muscle, keys);
}

CurveDesc FloatCurveDesc(const std::string& attribute, const std::vector<Key>& keys, uint16_t classID, const std::string& path)
{
    CurveDesc curve;
    curve.path = path;
    curve.kind = kFloatCurve;
    curve.classID = classID;
    curve.attribute = attribute;
    curve.components = {keys};
    return curve;
}

void BuildAnimatorClip(const ClipDesc& description, AnimationClip& clip)
{
    // Curves are numbered streamed first, then dense, then constant; a binding's curves stay together.
    std::vector<const CurveDesc*> ordered;
    for (CurveStorage storage : {CurveStorage::kStreamed, CurveStorage::kDense, CurveStorage::kConstant})
        for (const CurveDesc& curve : description.curves)
            if (curve.storage == storage)
                ordered.push_back(&curve);
    // Indexed by the storage value, with 0 read below as streamed, 1 as dense and 2 as constant.
    // The enumerators must keep these numbers, or the parts would no longer follow the numbering
    // of ordered.
    std::vector<Component> parts[3];
    for (const CurveDesc* curve : ordered)
        for (uint32_t c = 0; c < FloatCountOf(*curve); ++c)
            parts[static_cast<int>(curve->storage)].push_back({&curve->components[c]});

    const std::vector<uint32_t> stream = StreamKeys(parts[0]);
    const float rate = description.denseSampleRate;
    // The two extra frames put the last sample beyond the stop time, leaving a following frame to
    // blend towards. One second at 30 samples gives 32 frames, the last at 31/30. The rate must
    // not be zero when there are dense curves.
    const int32_t frames =
        parts[1].empty() ? 0 : static_cast<int32_t>((description.stopTime - description.startTime) * rate) + 2;
    std::vector<float> samples;
    // Samples are laid out frame by frame, so curve c of frame f sits at f * curve count + c.
    for (int32_t f = 0; f < frames; ++f)
        for (const Component& component : parts[1])
            samples.push_back(Sample(*component.keys, description.startTime + static_cast<float>(f) / rate));
    std::vector<float> constants;
    for (const Component& component : parts[2])
        constants.push_back(Sample(*component.keys, description.startTime));
    // Walking the parts in order gives delta i the same curve number i as the bindings and the
    // index array.
    std::vector<ValueDelta> deltas;
    for (const std::vector<Component>& part : parts)
        for (const Component& component : part)
            deltas.push_back({Sample(*component.keys, description.startTime), Sample(*component.keys, description.stopTime)});
    const uint32_t curveCount = static_cast<uint32_t>(deltas.size());

    clip.SetName(description.name.c_str());
    clip.SetAnimationType(2);
    // The total is worked out up front because NewMuscleClip takes it before the arrays are
    // allocated.
    const uint64_t size = sizeof(ClipMuscleConstant) + sizeof(Clip) + sizeof(ValueArrayConstant) + 16 * 8 +
                          4 * (stream.size() + samples.size() + constants.size()) + 8 * deltas.size() +
                          sizeof(ValueConstant) * curveCount;
    ClipMuscleConstant& muscle = clip.NewMuscleClip(static_cast<uint32_t>(size));
    memory::Allocator& allocator = clip.GetBlobAllocatorForBuilding();
    Clip* curves = new (allocator.Allocate(sizeof(Clip), alignof(Clip))) Clip();
    muscle.m_Clip.Set(curves);
    Fill(curves->m_StreamedClip.data, stream, allocator);
    curves->m_StreamedClip.curveCount = static_cast<uint32_t>(parts[0].size());
    curves->m_DenseClip.m_FrameCount = frames;
    curves->m_DenseClip.m_CurveCount = static_cast<uint32_t>(parts[1].size());
    curves->m_DenseClip.m_SampleRate = rate;
    curves->m_DenseClip.m_BeginTime = description.startTime;
    Fill(curves->m_DenseClip.m_SampleArray, samples, allocator);
    Fill(curves->m_ConstantClip.data, constants, allocator);
    auto* binding = new (allocator.Allocate(sizeof(ValueArrayConstant), alignof(ValueArrayConstant))) ValueArrayConstant();
    binding->m_ValueArray.Allocate(allocator, curveCount, 4);
    // Clip values have no names, so the curve number serves as both the id and the index.
    for (uint32_t i = 0; i < curveCount; ++i)
        binding->m_ValueArray[i] = {i, 0, kFloatValueType, i};
    curves->m_Binding.Set(binding);
    Fill(muscle.m_ValueArrayDelta, deltas, allocator);
    muscle.m_StartTime = description.startTime;
    muscle.m_StopTime = description.stopTime;
    muscle.m_LoopTime = description.loopTime;
    muscle.m_LoopBlend = description.loopBlend;
    muscle.m_LoopBlendPositionY = description.loopBlendPositionY;
    muscle.m_CycleOffset = description.cycleOffset;
    muscle.m_LoopBlendOrientation = description.loopBlendOrientation;
    muscle.m_LoopBlendPositionXZ = description.loopBlendPositionXZ;
    muscle.m_KeepOriginalOrientation = description.keepOriginalOrientation;
    muscle.m_KeepOriginalPositionY = description.keepOriginalPositionY;
    muscle.m_KeepOriginalPositionXZ = description.keepOriginalPositionXZ;
    muscle.m_HeightFromFeet = description.heightFromFeet;
    muscle.m_Mirror = description.mirror;
    muscle.m_OrientationOffsetY = description.orientationOffsetY;
    muscle.m_Level = description.level;
    // Maps each humanoid position to the number of its curve. The counter moves on by scalar
    // curves, not descriptions: after one rotation curve, a muscle curve gets index 4.
    int32_t index = 0;
    for (const CurveDesc* curve : ordered)
    {
        if (curve->humanValue >= 0 && static_cast<size_t>(curve->humanValue) < ClipMuscleConstant::kIndexCount)
            muscle.m_IndexArray[static_cast<size_t>(curve->humanValue)] = index;
        index += static_cast<int32_t>(FloatCountOf(*curve));
    }
    FillHumanSummary(description, muscle);

    AnimationClipBindingConstant& bindings = clip.GetClipBindingConstantForBuilding();
    // Clearing first lets a clip be built again without keeping its old bindings. There is one
    // binding per description, so a rotation's four curves share one.
    bindings.genericBindings.clear();
    for (const CurveDesc* curve : ordered)
        bindings.genericBindings.push_back(BindingOf(*curve));
}

AnimationClip& NewAnimatorClip(const ClipDesc& description)
{
    auto* clip = static_cast<AnimationClip*>(
        Object::CreateByClassID(kAnimationClipClassID, 0, kMemBaseObject, kCreateObjectDefault));
    BuildAnimatorClip(description, *clip);
    return *clip;
}
}  // namespace animatorbuilders
