#pragma once
// What the controller evaluation does with value arrays and masks: copies, mask algebra,
// weighted blends, layer blends and the differences of additive layers. Every masked operation
// leaves an entry whose mask flag is false unchanged and runs over the counts of the array it
// writes. Nothing here allocates.

#include <cstdint>

namespace stridon
{
struct ValueArray;
struct ValueArrayConstant;
struct ValueArrayMask;

// Every flag of the five masked kinds set to `value`.
void ValueArrayMaskFill(ValueArrayMask& mask, bool value);
void ValueArrayMaskCopy(ValueArrayMask& destination, const ValueArrayMask& source);
void ValueArrayMaskOr(ValueArrayMask& destination, const ValueArrayMask& source);
void ValueArrayMaskAnd(ValueArrayMask& destination, const ValueArrayMask& source);
void ValueArrayMaskInvert(ValueArrayMask& mask);

// Per kind, bools included, the common prefix of the two arrays.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination);
// Per kind, destination[i] = source[i] where the mask is set.
void ValueArrayCopyMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);

// Values carried between two layouts through a map (-1 = no counterpart). Gather walks the
// destination's values (map[i] names a source value), Scatter the source's (map[i] names a
// destination value); values of different kinds, or indices outside their arrays, are skipped.
void ValueArrayGather(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                      const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map);
void ValueArrayScatter(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                       const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map);

// The weighted sum of `count` inputs; with defaults, a total weight below 1 is filled from
// them. Quaternions are summed on the side of the running sum and normalised; ints take the
// input of the largest weight (the first of equals); bools are left alone.
void ValueArrayBlend(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs,
                     const float* weights, uint32_t count, const ValueArrayMask& mask);

// One layer's values over what the layers before it wrote (or over the defaults where nothing
// was written yet), by weight; entries it writes are cleared in `unwritten`.
void ValueArrayLayerBlend(const ValueArray& defaults, const ValueArray& input, const ValueArrayMask& layerMask,
                          bool additive, ValueArray& output, ValueArrayMask& unwritten, float weight);

// values = values - reference (conj(reference) ⊗ values for quaternions); ints untouched.
void ValueArraySubtract(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
// output += (a - b) x weight (output ⊗ the weighted rotation from b to a for quaternions).
void ValueArrayAddDelta(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueArrayMask& mask,
                        float weight);
}  // namespace stridon
