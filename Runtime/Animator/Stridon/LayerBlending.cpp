/*
 * Brings one animation layer into the final result in two steps: its clips, held in slots, are
 * blended into a layer output, and that output is then mixed onto what the layers before it
 * produced. Values, motions and human poses each have their own slot blend, which can also save a
 * copy for a transition. A selection decides which parts of a motion take part, and a body mask
 * does so for poses. The first layer must be mixed first, because it overwrites where later ones
 * blend or add.
 */
#include "Runtime/Animator/Stridon/LayerBlending.h"

#include <cmath>

#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/Human.h"
#include "Runtime/Animator/Stridon/HumanPose.h"
#include "Runtime/Animator/Stridon/HumanPoseOperations.h"
#include "Runtime/Animator/Stridon/MotionOutput.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayOperations.h"

namespace stridon
{
namespace
{
// A tolerance rather than equality, so a lone clip whose weight came out as 0.9999999 still takes
// the copying path.
bool IsOne(float weight) { return std::fabs(weight - 1.0f) < 1e-6f; }

// The eight transforms of a motion, with the selection each belongs to.
enum class Part
{
    kDelta,
    kMotion,
    kPreviousFeet,
    kTarget
};

struct PartOf
{
    xform MotionOutput::*member;
    Part part;
};

// One table of member pointers lets copy, blend and lerp share the same loop; a transform missing
// from it would be skipped by all three. The gravity weight is no transform, so it is handled
// beside each loop under the delta's selection.
constexpr PartOf kParts[8] = {
    {&MotionOutput::m_DX, Part::kDelta},          {&MotionOutput::m_MotionX, Part::kMotion},
    {&MotionOutput::m_MotionStartX, Part::kMotion}, {&MotionOutput::m_MotionStopX, Part::kMotion},
    {&MotionOutput::m_PrevRootX, Part::kPreviousFeet}, {&MotionOutput::m_PrevLeftFootX, Part::kPreviousFeet},
    {&MotionOutput::m_PrevRightFootX, Part::kPreviousFeet}, {&MotionOutput::m_TargetX, Part::kTarget},
};

bool Selected(const MotionSelection& selection, Part part)
{
    switch (part)
    {
        case Part::kDelta: return selection.Delta();
        case Part::kMotion: return selection.Motion();
        case Part::kPreviousFeet: return selection.PreviousFeet();
        default: return selection.Target();
    }
}

}  // namespace

// A humanoid without a root bone whose mask has only bit 0 takes delta and target, but neither
// motion nor previous feet: those need a root bone and every muscle of both legs.
bool MotionSelection::Delta() const { return rootBone || (humanoid && MaskBit(bodyMask, 0)); }
bool MotionSelection::Motion() const { return rootBone; }
bool MotionSelection::Target() const { return humanoid && MaskBit(bodyMask, 0); }
bool MotionSelection::PreviousFeet() const { return humanoid && MaskHasBothLegs(bodyMask); }

uint64_t BodyMaskBits(const HumanPoseMask& mask)
{
    // Widened before the shift, because shifting a 32-bit word by 32 is undefined. The left hand's
    // bit 57 is thus bit 25 of word1.
    return uint64_t(mask.word0) | (uint64_t(mask.word1) << 32);
}

void CopyMotionOutputMasked(MotionOutput& destination, const MotionOutput& source, const MotionSelection& selection)
{
    for (const PartOf& part : kParts)
        if (Selected(selection, part.part))
            destination.*part.member = source.*part.member;
    if (selection.Delta())
        destination.m_GravityWeight = source.m_GravityWeight;
}

void BlendMotionOutputs(MotionOutput& destination, const MotionOutput* const* sources, const float* weights,
                        uint32_t count, const MotionSelection& selection)
{
    for (const PartOf& part : kParts)
        destination.*part.member = xform{float4{0, 0, 0, 0}, float4{0, 0, 0, 0}, float4{1, 1, 1, 1}};
    destination.m_GravityWeight = 0;
    float total = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        total += w;
        for (const PartOf& part : kParts)
        {
            if (!Selected(selection, part.part))
                continue;
            xform& sum = destination.*part.member;
            const xform& x = sources[i]->*part.member;
            sum.t = sum.t + x.t * w;
            sum.q = sum.q + QuatAlign(sum.q, x.q) * w;
        }
        if (selection.Delta())
            destination.m_GravityWeight += w * sources[i]->m_GravityWeight;
    }
    // Missing weight goes to the identity rotation only: weights 0.25 and 0.25 add 0.5 of it,
    // while positions stay the plain weighted sum.
    const float rest = total >= 1 ? 0.0f : (total <= 0 ? 1.0f : 1.0f - total);
    for (const PartOf& part : kParts)
        if (Selected(selection, part.part))
        {
            xform& sum = destination.*part.member;
            sum.q = QuatNormalize(sum.q + float4{0, 0, 0, rest});
        }
    // Unlike the positions, the gravity weight is a true average: 1 and 0 at weight 0.25 each give
    // 0.25 / 0.5 = 0.5. A zero total skips the division.
    if (selection.Delta() && total > 0)
        destination.m_GravityWeight /= total;
}

void LerpMotionOutput(MotionOutput& destination, const MotionOutput& source, const MotionSelection& selection,
                      float weight)
{
    if (weight >= 1)
    {
        CopyMotionOutputMasked(destination, source, selection);
        return;
    }
    for (const PartOf& part : kParts)
        if (Selected(selection, part.part))
            destination.*part.member = XformLerp(destination.*part.member, source.*part.member, weight);
    if (selection.Delta())
        destination.m_GravityWeight += (source.m_GravityWeight - destination.m_GravityWeight) * weight;
}

bool BlendSlotValues(const ValueArray& defaults, const ValueArrayMask& layerMask, ValueArray** slotValues,
                     const float* weights, uint32_t count, ValueArray& layerOutput, ValueArray* savedValues,
                     ValueArrayMask* savedMask, ValueArray* outputValues, bool additive)
{
    // True tells the caller that the values are already in outputValues and that layerOutput
    // wasn't written.
    bool direct = false;
    const ValueArray* blended = &layerOutput;
    if (count == 0)
    {
        ValueArrayCopyMasked(defaults, layerOutput, layerMask);
    }
    else if (count == 1 && IsOne(weights[0]))
    {
        if (outputValues != nullptr)
        {
            direct = true;
            // The clip wrote the layer's values into the output: that is what a transition saves.
            blended = outputValues;
        }
        else
            ValueArrayCopyMasked(*slotValues[0], layerOutput, layerMask);
    }
    else
    {
        // The first layer's first clip was sampled into the output, which stands for slot 0
        // while the slots blend.
        ValueArray* first = slotValues[0];
        if (outputValues != nullptr)
            slotValues[0] = outputValues;
        const ValueArray* const* from = slotValues;
        ValueArrayBlend(additive ? nullptr : &defaults, layerOutput, from, weights, count, layerMask);
        // The array belongs to the caller, so its first pointer is put back after the blend.
        slotValues[0] = first;
    }
    if (savedValues != nullptr && savedMask != nullptr)
    {
        // blended names whichever array holds the result; after the direct case layerOutput would
        // be stale.
        ValueArrayCopyMasked(*blended, *savedValues, layerMask);
        ValueArrayMaskCopy(*savedMask, layerMask);
    }
    return direct;
}

void BlendSlotMotions(MotionOutput* const* slotMotions, const float* weights, uint32_t count, MotionOutput& layerOutput,
                      MotionOutput* savedMotion, const MotionSelection& selection)
{
    if (count > 0)
    {
        if (count == 1 && IsOne(weights[0]))
            CopyMotionOutputMasked(layerOutput, *slotMotions[0], selection);
        else
            BlendMotionOutputs(layerOutput, slotMotions, weights, count, selection);
    }
    if (savedMotion != nullptr)
        CopyMotionOutputMasked(*savedMotion, layerOutput, selection);
}

void MixLayerMotion(const MotionOutput& layerMotion, bool notFirst, bool additive, MotionOutput& output,
                    const MotionSelection& selection, float weight)
{
    if (!notFirst)
    {
        // The first layer replaces the output whole, whatever its selection, weight or additive
        // flag, so nothing from an earlier evaluation remains.
        output = layerMotion;
        return;
    }
    if (weight <= 0)
        return;
    if (!additive)
    {
        LerpMotionOutput(output, layerMotion, selection, weight);
        return;
    }
    // The weighted motion is composed onto the earlier layers' result, so mixing order matters.
    // The weight isn't capped at 1 as it is in the lerp.
    for (const PartOf& part : kParts)
        if (Selected(selection, part.part))
            output.*part.member = XformMul(output.*part.member, XformWeight(layerMotion.*part.member, weight));
    if (selection.Delta())
        output.m_GravityWeight += layerMotion.m_GravityWeight * weight;
}

void BlendSlotPoses(HumanPose* const* slotPoses, const float* weights, uint32_t count, HumanPose& layerOutput,
                    HumanPose* savedPose)
{
    if (count > 0)
    {
        if (count == 1 && IsOne(weights[0]))
            HumanPoseCopy(layerOutput, *slotPoses[0]);
        else
            HumanPoseBlend(layerOutput, slotPoses, weights, count);
    }
    if (savedPose != nullptr)
        HumanPoseCopy(*savedPose, layerOutput);
}

void MixLayerPose(const Human& human, const HumanPose& layerPose, uint64_t bodyMask, uint32_t layerIndex, bool additive,
                  HumanPose& fullPose, HumanPose& bodyPose, float weight)
{
    if (layerIndex == 0)
    {
        // Both poses start from the first layer at full strength, with unselected parts at rest
        // values, so later layers have something defined to blend onto.
        HumanPoseCopyMasked(bodyPose, layerPose, bodyMask);
        HumanPoseCopyMasked(fullPose, layerPose, bodyMask);
        return;
    }
    if (weight <= 0)
        return;
    // A hand the avatar lacks is dropped from the mask: without a left hand a full mask loses bit
    // 57, and fullPose keeps its left finger values as they were.
    uint64_t mask = bodyMask;
    if (!human.m_HasLeftHand)
        mask &= ~(uint64_t(1) << kMaskLeftHandBit);
    if (!human.m_HasRightHand)
        mask &= ~(uint64_t(1) << kMaskRightHandBit);
    // fullPose takes each layer that gets this far, bodyPose only those whose mask holds the root.
    // It then takes all the selected parts, not the root alone, while an arms-only layer leaves it
    // untouched.
    const bool body = MaskBit(mask, kMaskRootBit);
    if (additive)
    {
        HumanPoseAddMasked(fullPose, layerPose, mask, weight);
        if (body)
            HumanPoseAddMasked(bodyPose, layerPose, mask, weight);
    }
    else
    {
        HumanPoseBlendMasked(fullPose, layerPose, mask, weight);
        if (body)
            HumanPoseBlendMasked(bodyPose, layerPose, mask, weight);
    }
}
}  // namespace stridon
