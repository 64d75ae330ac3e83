#pragma once
// Blending a layer's slots into the layer's output, and mixing the layers' outputs into the
// avatar's: dynamic values (through the value-array operations), root motion and human poses.
// Which parts of a motion take part follows the root-bone flag r (the root-motion bone is
// animated), the humanoid flag h and the humanoid body mask.

#include <cstdint>

namespace stridon
{
struct Human;
struct HumanPose;
struct HumanPoseMask;
struct MotionOutput;
struct ValueArray;
struct ValueArrayMask;

// The motion parts of one mix: r, h and the body mask.
struct MotionSelection
{
    bool rootBone = false;
    bool humanoid = false;
    uint64_t bodyMask = 0;

    bool Delta() const;        // m_DX and the gravity weight
    bool Motion() const;       // m_MotionX, m_MotionStartX, m_MotionStopX
    bool PreviousFeet() const; // m_PrevRootX, m_PrevLeftFootX, m_PrevRightFootX
    bool Target() const;       // m_TargetX
};

uint64_t BodyMaskBits(const HumanPoseMask& mask);

void CopyMotionOutputMasked(MotionOutput& destination, const MotionOutput& source, const MotionSelection& selection);
void BlendMotionOutputs(MotionOutput& destination, const MotionOutput* const* sources, const float* weights,
                        uint32_t count, const MotionSelection& selection);
void LerpMotionOutput(MotionOutput& destination, const MotionOutput& source, const MotionSelection& selection,
                      float weight);

// Returns true for the direct case: one slot of weight 1 on the first layer, whose values the
// clip already wrote into the output.
bool BlendSlotValues(const ValueArray& defaults, const ValueArrayMask& layerMask, ValueArray** slotValues,
                     const float* weights, uint32_t count, ValueArray& layerOutput, ValueArray* savedValues,
                     ValueArrayMask* savedMask, ValueArray* outputValues, bool additive);
void BlendSlotMotions(MotionOutput* const* slotMotions, const float* weights, uint32_t count, MotionOutput& layerOutput,
                      MotionOutput* savedMotion, const MotionSelection& selection);
void MixLayerMotion(const MotionOutput& layerMotion, bool notFirst, bool additive, MotionOutput& output,
                    const MotionSelection& selection, float weight);
// One slot of weight 1 is copied whole, more are blended; then saved when a transition runs.
void BlendSlotPoses(HumanPose* const* slotPoses, const float* weights, uint32_t count, HumanPose& layerOutput,
                    HumanPose* savedPose);
// The full pose receives every layer, the body pose the first and every later one whose mask has
// the root; a hand bit counts only for a human that has that hand.
void MixLayerPose(const Human& human, const HumanPose& layerPose, uint64_t bodyMask, uint32_t layerIndex, bool additive,
                  HumanPose& fullPose, HumanPose& bodyPose, float weight);
}  // namespace stridon
