#pragma once
// Blend tree evaluation: one tree and the current parameter values give the weighted clip leaves
// a state plays and their weighted duration. Inner nodes blend their children along thresholds
// (1D) or over child positions (three 2D kinds); leaves name clips. The records here are made
// when an animator binds; an evaluation only writes into them.

#include <cstdint>

#include "Runtime/Animator/Stridon/BlendTreeConstant.h"

namespace stridon
{
namespace memory
{
class Allocator;
}
struct ControllerClipSet;
struct ValueArray;
struct ValueArrayConstant;

struct BlendTreeInput
{
    const ValueArrayConstant* m_Constant = nullptr;
    const ValueArray* m_Values = nullptr;
};

struct BlendTreeLeaf
{
    float m_Weight = 0;
    uint32_t m_ClipID = kNoClip;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0;
};

struct BlendTreeOutput
{
    BlendTreeLeaf* m_Leaves = nullptr;
    uint32_t m_Capacity = 0;
    float m_Duration = 0;
};

// Scratch for one evaluation, sized for the largest tree it serves.
struct BlendTreeWorkspace
{
    float* m_NodeWeights = nullptr;
    float* m_ChildWeights = nullptr;
    uint32_t* m_ChildIndices = nullptr;
    float2* m_BlendVectors = nullptr;
    uint32_t m_Size = 0;
};

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator);
BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t size, memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator);

// The leaves with weight, in tree order, at most the output's capacity of them; leaf j of the
// tree plays clip index clipOffset + j. A tree that weights no leaf gives duration 1.
uint32_t EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                           BlendTreeWorkspace& workspace, const ControllerClipSet* clips, uint32_t clipOffset);

// The child weights of one inner node for the parameter values x (and y).
void ComputeBlendWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights, float x,
                         float y);
void Blend1dWeights(const Blend1dDataConstant& data, float* weights, float x);
void BlendSimpleDirectional2dWeights(const Blend2dDataConstant& data, float* weights, float x, float y);
void BlendFreeformDirectional2dWeights(const Blend2dDataConstant& data, float* weights, uint32_t* indices,
                                       float2* blendVectors, float x, float y);
void BlendFreeformCartesian2dWeights(const Blend2dDataConstant& data, float* weights, uint32_t* indices,
                                     float2* blendVectors, float x, float y);

// The most leaves the tree can weight at once (0 for a tree without nodes).
uint32_t GetBlendTreeMaxLeafCount(const BlendTreeConstant& tree);
// The most nodes of any tree of a state machine's states: what its workspaces need.
uint32_t GetBlendTreeNodeCount(const BlendTreeConstant& tree);
}  // namespace stridon
