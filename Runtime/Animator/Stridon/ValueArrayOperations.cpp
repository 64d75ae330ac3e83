/*
 * Copies, combines and blends value arrays kind by kind, with flags deciding which entries the
 * masked operations touch. The public functions split the work by kind and pass each part to small
 * templates, which limit their loops to the shorter of the arrays they compare. Layers are stacked
 * by calling ValueArrayLayerBlend in order on the same output and unwritten mask, which carries
 * from call to call what has been written so far. Additive input is a difference from a reference,
 * as ValueArraySubtract produces, with quaternion deltas multiplied on the right.
 */
#include "Runtime/Animator/Stridon/ValueArrayOperations.h"

#include <algorithm>

#include "Runtime/Animator/Stridon/Quaternion.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"

namespace stridon
{
namespace
{
// The bool part is left out here and in ForEachMaskPair, so no mask operation built on them
// touches it.
template <class Function>
void ForEachMaskPart(ValueArrayMask& a, Function function)
{
    function(a.m_IntValues);
    function(a.m_FloatValues);
    function(a.m_PositionValues);
    function(a.m_QuaternionValues);
    function(a.m_ScaleValues);
}

// The mask that may be modified comes first, and the functions passed in have to take their
// parameters in that order.
template <class Function>
void ForEachMaskPair(ValueArrayMask& a, const ValueArrayMask& b, Function function)
{
    function(a.m_IntValues, b.m_IntValues);
    function(a.m_FloatValues, b.m_FloatValues);
    function(a.m_PositionValues, b.m_PositionValues);
    function(a.m_QuaternionValues, b.m_QuaternionValues);
    function(a.m_ScaleValues, b.m_ScaleValues);
}

uint32_t Common(uint32_t a, uint32_t b) { return std::min(a, b); }

template <class T>
void CopyPrefix(const BlobArray<T>& source, BlobArray<T>& destination)
{
    // Entries past the shorter array keep their old contents: copying 3 values into 5 leaves the
    // last two as they were.
    const uint32_t count = Common(source.size(), destination.size());
    for (uint32_t i = 0; i < count; ++i)
        destination[i] = source[i];
}

template <class T>
void CopyMaskedPart(const BlobArray<T>& source, BlobArray<T>& destination, const BlobArray<bool>& mask)
{
    // The mask's size is a limit too, so an empty mask part copies nothing.
    const uint32_t count = Common(Common(source.size(), destination.size()), mask.size());
    const T* from = source.begin();
    T* to = destination.begin();
    const bool* flags = mask.begin();
    for (uint32_t i = 0; i < count; ++i)
        if (flags[i])
            to[i] = from[i];
}

// Copies one value between two arrays of the same layout kind, when both indices are inside.
void CopyValue(uint32_t type, const ValueArray& source, uint32_t from, ValueArray& destination, uint32_t to)
{
    // One generic lambda serves all element types. An index outside its array drops the copy
    // silently and the destination value stays as it was.
    auto copy = [from, to](const auto& a, auto& b) {
        if (from < a.size() && to < b.size())
            b[to] = a[from];
    };
    switch (type)
    {
        case kBoolValueType:
        case kTriggerValueType: copy(source.m_BoolValues, destination.m_BoolValues); break;
        case kIntValueType: copy(source.m_IntValues, destination.m_IntValues); break;
        case kFloatValueType: copy(source.m_FloatValues, destination.m_FloatValues); break;
        case kPositionValueType: copy(source.m_PositionValues, destination.m_PositionValues); break;
        case kQuaternionValueType: copy(source.m_QuaternionValues, destination.m_QuaternionValues); break;
        case kScaleValueType: copy(source.m_ScaleValues, destination.m_ScaleValues); break;
        default: break;
    }
}

// The codes have to be equal, so a bool is not carried into a trigger even though both live in the
// bool array.
bool SameKind(uint32_t a, uint32_t b) { return a == b; }

// Sum of the weights, and the weight left for the defaults.
float TotalWeight(const float* weights, uint32_t count)
{
    float total = 0;
    for (uint32_t j = 0; j < count; ++j)
        total += weights[j];
    return total;
}

// Each flagged entry becomes the sum of inputs times weights, without dividing by the total. With
// weights 0.5 and 0.25, inputs 2 and 4 and a default of 8, the result is 1 + 1 + 8 x 0.25 = 4;
// without defaults it is 2. Inputs and defaults must cover every flagged index of the output.
template <class T>
void BlendLinear(const BlobArray<T>* defaults, BlobArray<T>& output, const ValueArray* const* inputs,
                 BlobArray<T> ValueArray::*part, const float* weights, uint32_t count, const BlobArray<bool>& mask,
                 float total)
{
    const uint32_t size = Common(output.size(), mask.size());
    // A total of 1 or more leaves no share for the defaults; filling anyway would give them a zero
    // or negative weight.
    const bool fill = defaults != nullptr && total < 1.0f;
    for (uint32_t i = 0; i < size; ++i)
    {
        if (!mask[i])
            continue;
        T sum = T();
        for (uint32_t j = 0; j < count; ++j)
            sum = sum + (inputs[j]->*part)[i] * weights[j];
        if (fill)
            sum = sum + (*defaults)[i] * (1.0f - total);
        // Stored only after all reads at this index, so the output may also be one of the inputs.
        output[i] = sum;
    }
}

void BlendQuaternions(const BlobArray<float4>* defaults, BlobArray<float4>& output, const ValueArray* const* inputs,
                      const float* weights, uint32_t count, const BlobArray<bool>& mask, float total)
{
    const uint32_t size = Common(output.size(), mask.size());
    const bool fill = defaults != nullptr && total < 1.0f;
    for (uint32_t i = 0; i < size; ++i)
    {
        if (!mask[i])
            continue;
        float4 sum;
        // q and -q are the same rotation, yet adding them would cancel, so each input is first
        // turned to the side of the sum so far.
        for (uint32_t j = 0; j < count; ++j)
            sum = sum + QuatAlign(sum, inputs[j]->m_QuaternionValues[i]) * weights[j];
        if (fill)
            sum = sum + QuatAlign(sum, (*defaults)[i]) * (1.0f - total);
        // A weighted sum of unit quaternions is generally not of length 1, so the length is
        // restored here. The total weight therefore does not scale a rotation the way it scales a
        // position.
        output[i] = QuatNormalize(sum);
    }
}

void BlendInts(BlobArray<int32_t>& output, const ValueArray* const* inputs, const float* weights, uint32_t count,
               const BlobArray<bool>& mask)
{
    // Without inputs there is nothing to pick and inputs[best] would read past the list. The ints
    // then keep their old values, whereas the summed kinds turn into the defaults when these are
    // given.
    if (count == 0)
        return;
    uint32_t best = 0;
    // The strict comparison keeps the earliest of equal weights: 0.3, 0.5, 0.5 picks input 1.
    for (uint32_t j = 1; j < count; ++j)
        if (weights[j] > weights[best])
            best = j;
    const uint32_t size = Common(output.size(), mask.size());
    for (uint32_t i = 0; i < size; ++i)
        if (mask[i])
            output[i] = inputs[best]->m_IntValues[i];
}

template <class T>
const BlobArray<T>* PartOf(const ValueArray* values, BlobArray<T> ValueArray::*part)
{
    // Missing defaults stay a null part pointer, which switches the fill off in the blend
    // functions.
    return values != nullptr ? &(values->*part) : nullptr;
}

// The layer blend of linear kinds (positions, scales, floats).
template <class T>
T LayerValue(const T& base, const T& value, bool additive, float weight)
{
    // With base 10, value 4 and weight 0.5 an additive layer gives 10 + 2 = 12 and an overriding
    // one 10 - 3 = 7. From weight 1 on, the overriding value is returned as it is, so nothing is
    // lost to rounding and nothing overshoots.
    if (additive)
        return base + value * weight;
    if (weight < 1.0f)
        return base + (value - base) * weight;
    return value;
}

float4 LayerQuaternion(const float4& base, const float4& value, bool additive, float weight)
{
    // Scaling the vector part, keeping w and normalizing shortens the turn: a 90 degree delta at
    // weight 0.5 becomes about 53 degrees, not exactly 45. The delta is the right-hand factor,
    // which matches the conj(reference) on the left in ValueArraySubtract.
    if (additive)
        return QuatMul(base, QuatNormalize(float4{value.x * weight, value.y * weight, value.z * weight, value.w}));
    // Normalized linear interpolation; aligning value to base first makes it take the shorter way
    // round.
    if (weight < 1.0f)
        return QuatNormalize(base + (QuatAlign(base, value) - base) * weight);
    return value;
}

template <class T, class Blend>
void LayerBlendPart(const BlobArray<T>& defaults, const BlobArray<T>& input, const BlobArray<bool>& layerMask,
                    BlobArray<T>& output, BlobArray<bool>& unwritten, Blend blend)
{
    // The defaults are not part of this limit, so they have to cover the same range as the output.
    const uint32_t size = Common(Common(output.size(), layerMask.size()), Common(unwritten.size(), input.size()));
    for (uint32_t i = 0; i < size; ++i)
    {
        if (!layerMask[i])
            continue;
        // The first layer to reach an entry starts from the default, later ones from the result so
        // far. The flag is cleared even at weight 0, in which case the default itself has been
        // written.
        const T& base = unwritten[i] ? defaults[i] : output[i];
        output[i] = blend(base, input[i]);
        unwritten[i] = false;
    }
}

// The operation gets the entry by reference to change it in place, and the index to find its
// partner in other arrays, which must be at least as long as the range walked here.
template <class T, class Operation>
void ForMasked(BlobArray<T>& values, const BlobArray<bool>& mask, Operation operation)
{
    const uint32_t size = Common(values.size(), mask.size());
    for (uint32_t i = 0; i < size; ++i)
        if (mask[i])
            operation(values[i], i);
}
}  // namespace

void ValueArrayMaskFill(ValueArrayMask& mask, bool value)
{
    ForEachMaskPart(mask, [value](BlobArray<bool>& part) { std::fill(part.begin(), part.end(), value); });
}

void ValueArrayMaskCopy(ValueArrayMask& destination, const ValueArrayMask& source)
{
    // CopyPrefix takes the source first, hence the swapped arguments.
    ForEachMaskPair(destination, source, [](BlobArray<bool>& to, const BlobArray<bool>& from) { CopyPrefix(from, to); });
}

void ValueArrayMaskOr(ValueArrayMask& destination, const ValueArrayMask& source)
{
    ForEachMaskPair(destination, source, [](BlobArray<bool>& to, const BlobArray<bool>& from) {
        const uint32_t count = Common(to.size(), from.size());
        // Flags beyond the source's size stay as they are, here and in ValueArrayMaskAnd, so a
        // shorter source does not clear the tail.
        for (uint32_t i = 0; i < count; ++i)
            to[i] = to[i] || from[i];
    });
}

void ValueArrayMaskAnd(ValueArrayMask& destination, const ValueArrayMask& source)
{
    ForEachMaskPair(destination, source, [](BlobArray<bool>& to, const BlobArray<bool>& from) {
        const uint32_t count = Common(to.size(), from.size());
        for (uint32_t i = 0; i < count; ++i)
            to[i] = to[i] && from[i];
    });
}

void ValueArrayMaskInvert(ValueArrayMask& mask)
{
    ForEachMaskPart(mask, [](BlobArray<bool>& part) {
        for (bool& flag : part)
            flag = !flag;
    });
}

void ValueArrayCopy(const ValueArray& source, ValueArray& destination)
{
    CopyPrefix(source.m_BoolValues, destination.m_BoolValues);
    CopyPrefix(source.m_IntValues, destination.m_IntValues);
    CopyPrefix(source.m_FloatValues, destination.m_FloatValues);
    CopyPrefix(source.m_PositionValues, destination.m_PositionValues);
    CopyPrefix(source.m_QuaternionValues, destination.m_QuaternionValues);
    CopyPrefix(source.m_ScaleValues, destination.m_ScaleValues);
}

void ValueArrayCopyMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    CopyMaskedPart(source.m_PositionValues, destination.m_PositionValues, mask.m_PositionValues);
    CopyMaskedPart(source.m_QuaternionValues, destination.m_QuaternionValues, mask.m_QuaternionValues);
    CopyMaskedPart(source.m_ScaleValues, destination.m_ScaleValues, mask.m_ScaleValues);
    CopyMaskedPart(source.m_FloatValues, destination.m_FloatValues, mask.m_FloatValues);
    CopyMaskedPart(source.m_IntValues, destination.m_IntValues, mask.m_IntValues);
    // A mask from CreateValueArrayMask has no bool flags, so with such a mask this call copies
    // nothing.
    CopyMaskedPart(source.m_BoolValues, destination.m_BoolValues, mask.m_BoolValues);
}

void ValueArrayGather(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                      const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map)
{
    for (uint32_t i = 0; i < destinationConstant.m_ValueArray.size(); ++i)
    {
        // The map needs one entry per destination value: map[2] = 5 makes destination value 2 read
        // source value 5. These are positions in the constants, and m_Index then leads to the slot
        // within the kind. A skipped destination value keeps its old contents.
        const int32_t from = map[i];
        if (from < 0 || static_cast<uint32_t>(from) >= sourceConstant.m_ValueArray.size())
            continue;
        const ValueConstant& s = sourceConstant.m_ValueArray[static_cast<uint32_t>(from)];
        const ValueConstant& d = destinationConstant.m_ValueArray[i];
        if (SameKind(s.m_Type, d.m_Type))
            CopyValue(s.m_Type, source, s.m_Index, destination, d.m_Index);
    }
}

void ValueArrayScatter(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                       const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map)
{
    // Here the map has one entry per source value. If two sources name the same destination, the
    // later one wins because the loop runs upward.
    for (uint32_t i = 0; i < sourceConstant.m_ValueArray.size(); ++i)
    {
        const int32_t to = map[i];
        if (to < 0 || static_cast<uint32_t>(to) >= destinationConstant.m_ValueArray.size())
            continue;
        const ValueConstant& s = sourceConstant.m_ValueArray[i];
        const ValueConstant& d = destinationConstant.m_ValueArray[static_cast<uint32_t>(to)];
        if (SameKind(s.m_Type, d.m_Type))
            CopyValue(s.m_Type, source, s.m_Index, destination, d.m_Index);
    }
}

void ValueArrayBlend(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs,
                     const float* weights, uint32_t count, const ValueArrayMask& mask)
{
    // One total serves the four summed kinds, so they agree on the share left to the defaults;
    // ints need only the largest weight.
    const float total = TotalWeight(weights, count);
    BlendLinear(PartOf(defaults, &ValueArray::m_PositionValues), output.m_PositionValues, inputs,
                &ValueArray::m_PositionValues, weights, count, mask.m_PositionValues, total);
    BlendQuaternions(PartOf(defaults, &ValueArray::m_QuaternionValues), output.m_QuaternionValues, inputs, weights,
                     count, mask.m_QuaternionValues, total);
    BlendLinear(PartOf(defaults, &ValueArray::m_ScaleValues), output.m_ScaleValues, inputs, &ValueArray::m_ScaleValues,
                weights, count, mask.m_ScaleValues, total);
    BlendLinear(PartOf(defaults, &ValueArray::m_FloatValues), output.m_FloatValues, inputs, &ValueArray::m_FloatValues,
                weights, count, mask.m_FloatValues, total);
    BlendInts(output.m_IntValues, inputs, weights, count, mask.m_IntValues);
}

void ValueArrayLayerBlend(const ValueArray& defaults, const ValueArray& input, const ValueArrayMask& layerMask,
                          bool additive, ValueArray& output, ValueArrayMask& unwritten, float weight)
{
    auto linear4 = [additive, weight](const float4& base, const float4& value) {
        return LayerValue(base, value, additive, weight);
    };
    auto rotation = [additive, weight](const float4& base, const float4& value) {
        return LayerQuaternion(base, value, additive, weight);
    };
    auto scalar = [additive, weight](const float& base, const float& value) {
        return LayerValue(base, value, additive, weight);
    };
    // Integers are not mixed: the layer takes over above half weight, and at exactly 0.5 the base
    // stays. The additive flag plays no part, so an additive layer replaces ints as well.
    auto integer = [weight](const int32_t& base, const int32_t& value) { return weight > 0.5f ? value : base; };
    LayerBlendPart(defaults.m_PositionValues, input.m_PositionValues, layerMask.m_PositionValues, output.m_PositionValues,
                   unwritten.m_PositionValues, linear4);
    LayerBlendPart(defaults.m_QuaternionValues, input.m_QuaternionValues, layerMask.m_QuaternionValues,
                   output.m_QuaternionValues, unwritten.m_QuaternionValues, rotation);
    LayerBlendPart(defaults.m_ScaleValues, input.m_ScaleValues, layerMask.m_ScaleValues, output.m_ScaleValues,
                   unwritten.m_ScaleValues, linear4);
    LayerBlendPart(defaults.m_FloatValues, input.m_FloatValues, layerMask.m_FloatValues, output.m_FloatValues,
                   unwritten.m_FloatValues, scalar);
    LayerBlendPart(defaults.m_IntValues, input.m_IntValues, layerMask.m_IntValues, output.m_IntValues,
                   unwritten.m_IntValues, integer);
}

void ValueArraySubtract(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    ForMasked(values.m_PositionValues, mask.m_PositionValues,
              [&](float4& v, uint32_t i) { v = v - reference.m_PositionValues[i]; });
    // The difference of two rotations is the turn that leads from the reference to the value: for
    // a unit reference, multiplying reference by this result gives the value's rotation back.
    ForMasked(values.m_QuaternionValues, mask.m_QuaternionValues,
              [&](float4& v, uint32_t i) { v = QuatNormalize(QuatMul(QuatConj(reference.m_QuaternionValues[i]), v)); });
    // Scale differences are plain subtractions, so 1.2 against a reference of 1 leaves 0.2, which
    // an additive LayerValue adds on by weight.
    ForMasked(values.m_ScaleValues, mask.m_ScaleValues, [&](float4& v, uint32_t i) { v = v - reference.m_ScaleValues[i]; });
    ForMasked(values.m_FloatValues, mask.m_FloatValues, [&](float& v, uint32_t i) { v = v - reference.m_FloatValues[i]; });
}

void ValueArrayAddDelta(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueArrayMask& mask,
                        float weight)
{
    ForMasked(output.m_PositionValues, mask.m_PositionValues, [&](float4& v, uint32_t i) {
        v = v + (a.m_PositionValues[i] - b.m_PositionValues[i]) * weight;
    });
    ForMasked(output.m_QuaternionValues, mask.m_QuaternionValues, [&](float4& v, uint32_t i) {
        // The turn from b to a is reduced to its weighted share as in LayerQuaternion and applied
        // on the right of v. When a equals b it is no turn at all, and v keeps its rotation.
        const float4 t = QuatMul(QuatConj(b.m_QuaternionValues[i]), a.m_QuaternionValues[i]);
        const float4 k = QuatNormalize(float4{weight * t.x, weight * t.y, weight * t.z, t.w});
        v = QuatNormalize(QuatMul(v, k));
    });
    ForMasked(output.m_ScaleValues, mask.m_ScaleValues,
              [&](float4& v, uint32_t i) { v = v + (a.m_ScaleValues[i] - b.m_ScaleValues[i]) * weight; });
    ForMasked(output.m_FloatValues, mask.m_FloatValues,
              [&](float& v, uint32_t i) { v = v + (a.m_FloatValues[i] - b.m_FloatValues[i]) * weight; });
}
}  // namespace stridon
