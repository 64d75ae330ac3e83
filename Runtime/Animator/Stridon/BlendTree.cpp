/*
 * Turns a blend tree and its current parameter values into a list of weighted clips and their
 * blended duration. EvaluateBlendTree walks the nodes from the root, reads the parameters of the
 * inner nodes, lets ComputeBlendWeights choose the weighting scheme, and multiplies the result by
 * the node's own weight on the way down to the leaves. Its scratch arrays live in
 * BlendTreeWorkspace, whose size must cover the node count, and its results in BlendTreeOutput,
 * which takes leaves up to its capacity. GetBlendTreeMaxLeafCount works out from the tree alone
 * how many leaves may carry weight together.
 */
#include "Runtime/Animator/Stridon/BlendTree.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Animator/Stridon/BlockAllocation.h"
#include "Runtime/Animator/Stridon/ClipMuscleConstant.h"
#include "Runtime/Animator/Stridon/ControllerClipSet.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"

namespace stridon
{
namespace
{
float Dot2(float ax, float ay, float bx, float by) { return ax * bx + ay * by; }

bool IsZero(const float2& p) { return p.x == 0 && p.y == 0; }

// Scales the weights to a sum of 1; weights 0.5 and 1.5 become 0.25 and 0.75. When they sum to 0
// all children share equally, so the freeform blends still return a full weight. The count must be
// above 0, which both callers check.
void NormalizeWeights(float* weights, uint32_t count)
{
    float sum = 0;
    for (uint32_t i = 0; i < count; ++i)
        sum += weights[i];
    if (sum > 0)
    {
        const float inverse = 1.0f / sum;
        for (uint32_t i = 0; i < count; ++i)
            weights[i] *= inverse;
    }
    else
    {
        for (uint32_t i = 0; i < count; ++i)
            weights[i] = 1.0f / static_cast<float>(count);
    }
}

// The parameter's float value, when the tree's parameter exists and indexes the float array.
bool ReadParameter(const BlendTreeInput& input, uint32_t id, float& value)
{
    // Two lookups: the ID finds an entry in the value table, and that entry's m_Index is the
    // position in the float array. On failure the caller's value is left unchanged.
    const int32_t found = FindValueIndex(input.m_Constant, id);
    if (found < 0 || input.m_Values == nullptr)
        return false;
    const uint32_t index = input.m_Constant->m_ValueArray[static_cast<uint32_t>(found)].m_Index;
    if (index >= input.m_Values->m_FloatValues.size())
        return false;
    value = input.m_Values->m_FloatValues[index];
    return true;
}

// In seconds from the clip's start to its stop; a missing clip counts as length 0.
float ClipLength(const ControllerClipSet* clips, uint32_t clipIndex)
{
    const ClipMuscleConstant* clip = GetClipConstant(clips, clipIndex);
    return clip != nullptr ? clip->m_StopTime - clip->m_StartTime : 0.0f;
}

// The angle-based split of a simple directional blend whose two nearest directions are
// opposite (no determinant to divide by): weights by closeness of angle.
void SplitByAngle(float ax, float ay, float bx, float by, float x, float y, float& a, float& b)
{
    // The input is never (0, 0) here, because the simple directional blend has returned for it
    // earlier, so the length can be divided by.
    const float length = std::sqrt(x * x + y * y);
    const float toA = std::acos(std::fmax(-1.0f, std::fmin(1.0f, Dot2(ax, ay, x, y) / length)));
    const float toB = std::acos(std::fmax(-1.0f, std::fmin(1.0f, Dot2(bx, by, x, y) / length)));
    const float total = toA + toB;
    // Each child is weighted by the angle to the other one, so the nearer gets more and the two
    // sum to 1: angles of 1 and 3 give 0.75 and 0.25.
    a = total > 0 ? toB / total : 0.5f;
    b = total > 0 ? toA / total : 0.5f;
}
}  // namespace

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(BlendTreeInput), alignof(BlendTreeInput));
    return memory != nullptr ? new (memory) BlendTreeInput() : nullptr;
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator)
{
    if (input != nullptr)
        allocator.Deallocate(input);
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t capacity, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(BlendTreeOutput), alignof(BlendTreeOutput));
    if (memory == nullptr)
        return nullptr;
    auto* output = new (memory) BlendTreeOutput();
    output->m_Leaves = NewBlockArray<BlendTreeLeaf>(allocator, capacity, 4);
    // If the leaf array could not be allocated, the capacity is 0 and the output stays usable: an
    // evaluation simply records no leaves.
    output->m_Capacity = output->m_Leaves != nullptr ? capacity : 0;
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    allocator.Deallocate(output->m_Leaves);
    allocator.Deallocate(output);
}

BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t size, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(BlendTreeWorkspace), alignof(BlendTreeWorkspace));
    if (memory == nullptr)
        return nullptr;
    auto* workspace = new (memory) BlendTreeWorkspace();
    if (size > 0)
    {
        workspace->m_NodeWeights = NewBlockArray<float>(allocator, size, 4);
        workspace->m_ChildWeights = NewBlockArray<float>(allocator, size, 4);
        workspace->m_ChildIndices = NewBlockArray<uint32_t>(allocator, size, 4);
        workspace->m_BlendVectors = NewBlockArray<float2>(allocator, size, 4);
        // The size is set only when all four arrays exist. EvaluateBlendTree compares it with the
        // node count before touching them, so a partly built workspace is not used.
        if (workspace->m_NodeWeights != nullptr && workspace->m_ChildWeights != nullptr &&
            workspace->m_ChildIndices != nullptr && workspace->m_BlendVectors != nullptr)
            workspace->m_Size = size;
    }
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The arrays go first, because their pointers are stored in the block freed last.
    allocator.Deallocate(workspace->m_BlendVectors);
    allocator.Deallocate(workspace->m_ChildIndices);
    allocator.Deallocate(workspace->m_ChildWeights);
    allocator.Deallocate(workspace->m_NodeWeights);
    allocator.Deallocate(workspace);
}

// Linear interpolation between the two thresholds around x, which must be in ascending order. With
// thresholds 0, 1 and 3 and x = 2, child 0 gets 0, child 1 gets (2 - 3) / (1 - 3) = 0.5 and child
// 2 gets (2 - 1) / (3 - 1) = 0.5.
void Blend1dWeights(const Blend1dDataConstant& data, float* weights, float x)
{
    const uint32_t n = data.m_ChildThresholdArray.size();
    if (n == 0)
        return;
    const float* t = data.m_ChildThresholdArray.begin();
    // Clamping to the outer thresholds lets the first or last child play alone for inputs beyond
    // them.
    if (x < t[0])
        x = t[0];
    if (x > t[n - 1])
        x = t[n - 1];
    for (uint32_t i = 0; i < n; ++i)
    {
        float b;
        // b becomes the neighbouring threshold on the side where x lies. If x is past that
        // neighbour too, this child is not one of the two around x and gets 0.
        if (x >= t[i])
        {
            if (i == n - 1)
            {
                weights[i] = 1;
                continue;
            }
            b = t[i + 1];
            if (x > b)
            {
                weights[i] = 0;
                continue;
            }
        }
        else
        {
            if (i == 0)
            {
                weights[i] = 1;
                continue;
            }
            b = t[i - 1];
            if (x < b)
            {
                weights[i] = 0;
                continue;
            }
        }
        // This also keeps the division below from having a zero divisor. With thresholds 0, 1, 1
        // and x = 1, child 1, the first of the equal pair, gets the whole weight.
        if (t[i] == b)
        {
            // Equal thresholds with the input on them: that child alone plays.
            for (uint32_t k = 0; k < n; ++k)
                weights[k] = 0;
            weights[i] = 1;
            return;
        }
        weights[i] = (x - b) / (t[i] - b);
    }
}

// Blends the nearest child on either side of the input's direction and gives the rest of the
// weight to a child at the origin, or to all children equally if there is none.
void BlendSimpleDirectional2dWeights(const Blend2dDataConstant& data, float* weights, float x, float y)
{
    const uint32_t n = data.m_ChildPositionArray.size();
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = 0;
    if (n == 0)
        return;
    if (n == 1)
    {
        weights[0] = 1;
        return;
    }
    const float2* p = data.m_ChildPositionArray.begin();
    int32_t centre = -1;
    // An input at the origin has no direction. The first child placed there plays alone; without
    // one, all share equally.
    if (x == 0 && y == 0)
    {
        for (uint32_t i = 0; i < n; ++i)
            if (IsZero(p[i]))
            {
                weights[i] = 1;
                return;
            }
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 1.0f / static_cast<float>(n);
        return;
    }
    int32_t childA = -1, childB = -1;
    float bestA = -100000.0f, bestB = -100000.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (IsZero(p[i]))
        {
            // A second child at the origin makes the centre ambiguous, and the function returns
            // with every weight at 0.
            if (centre != -1)
            {
                for (uint32_t k = 0; k < n; ++k)
                    weights[k] = 0;
                return;
            }
            centre = static_cast<int32_t>(i);
            continue;
        }
        const float inverse = 1.0f / std::sqrt(Dot2(p[i].x, p[i].y, p[i].x, p[i].y));
        const float ux = p[i].x * inverse, uy = p[i].y * inverse;
        // d is the input's length times the cosine of the angle to the child, so the largest d is
        // the nearest direction. The sign of c tells on which side of the child the input lies; an
        // input exactly on the child's line counts for B.
        const float d = Dot2(ux, uy, x, y);
        const float c = ux * y - uy * x;
        if (c > 0)
        {
            if (d > bestA)
            {
                bestA = d;
                childA = static_cast<int32_t>(i);
            }
        }
        else if (d > bestB)
        {
            bestB = d;
            childB = static_cast<int32_t>(i);
        }
    }
    // g is the weight left for the centre. It stays 1 when there is no child on one of the two
    // sides.
    float g = 1;
    if (childA != -1 && childB != -1)
    {
        const float2& A = p[childA];
        const float2& B = p[childB];
        const float det = A.x * B.y - A.y * B.x;
        float a, b;
        if (std::fabs(det) < 1e-6f)
        {
            SplitByAngle(A.x, A.y, B.x, B.y, x, y, a, b);
            g = 0;
        }
        else
        {
            // Solves input = a * A + b * B. With A = (1, 0), B = (0, 1) and input (0.5, 0.25) this
            // gives a = 0.5, b = 0.25 and g = 0.25.
            a = (B.y * x - B.x * y) / det;
            b = (A.x * y - A.y * x) / det;
            g = 1 - a - b;
            // The input lies beyond the line through A and B, so the centre gets nothing and a and
            // b are scaled to sum to 1. Input (1, 1) in the example above gives 0.5 each.
            if (g < 0)
            {
                g = 0;
                const float sum = a + b;
                a /= sum;
                b /= sum;
            }
            else if (g > 1)
            {
                g = 1;
                a = b = 0;
            }
        }
        weights[childA] = a;
        weights[childB] = b;
    }
    // Without a centre child the rest is added on top of a and b. The example above then ends at
    // 0.625 and 0.375 for two children.
    if (centre != -1)
        weights[centre] = g;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += g / static_cast<float>(n);
}

namespace
{
// How strongly child i holds against child j: 1 where the input has no offset from i along the
// pair vector, falling linearly as it moves along it. The first component is an angle, the second
// a scaled difference in magnitude. The pair tables are indexed i + j * n, so swapping i and j
// reads another entry.
float FreeformDirectionalPairWeight(const Blend2dDataConstant& data, const float2* vectors, uint32_t i, uint32_t j,
                                    uint32_t n, float r, bool inputIsZero)
{
    const float2& pair = data.m_ChildPairVectorArray[i + j * n];
    float px = pair.x;
    const float py = pair.y;
    float u = vectors[i].x;
    const float s = data.m_ChildPairAvgMagInvArray[i + j * n] * (r - data.m_ChildMagnitudeArray[i]);
    const float2* positions = data.m_ChildPositionArray.begin();
    // A child at the origin has no direction of its own, so the angle from the other child to the
    // input takes the place of the stored one.
    if (IsZero(positions[i]))
        px = vectors[j].x;
    else if (IsZero(positions[j]))
        px = vectors[i].x;
    else if (px == 0)
        u = 0;
    else if (inputIsZero)
        u = px;
    return 1 - (px * u + py * s) * Reciprocal(px * px + py * py);
}
}  // namespace

void BlendFreeformDirectional2dWeights(const Blend2dDataConstant& data, float* weights, uint32_t*, float2* blendVectors,
                                       float x, float y)
{
    const uint32_t n = data.m_ChildPositionArray.size();
    if (n == 0)
        return;
    const float r = std::sqrt(x * x + y * y);
    const bool inputIsZero = x == 0 && y == 0;
    const float2* p = data.m_ChildPositionArray.begin();
    for (uint32_t k = 0; k < n; ++k)
    {
        const float magnitude = data.m_ChildMagnitudeArray[k];
        // No angle exists for an input or child at the origin. Setting it to 0 leaves the
        // magnitude alone to separate them and avoids dividing by a zero length.
        if (inputIsZero || IsZero(p[k]))
        {
            blendVectors[k] = {0, r - magnitude};
            continue;
        }
        const float length = std::sqrt(Dot2(p[k].x, p[k].y, p[k].x, p[k].y));
        float cosine = Dot2(p[k].x, p[k].y, x, y) / (r * length);
        // Rounding can push the cosine slightly past 1, where acos returns NaN.
        cosine = std::fmax(-1.0f, std::fmin(1.0f, cosine));
        float theta = std::acos(cosine);
        // acos loses the side, so the sign of the cross product restores it: positive when the
        // input lies counterclockwise from the child.
        if (p[k].x * y - p[k].y * x < 0)
            theta = -theta;
        blendVectors[k] = {theta, r - magnitude};
    }
    for (uint32_t j = 0; j < n; ++j)
    {
        // The weight starts from the angle alone, so a child facing away fades even without
        // neighbours: a quarter turn, 1.5708 * 0.31830987, leaves 0.5.
        float c = 1 - std::fabs(blendVectors[j].x) * 0.31830987f;
        for (uint32_t k : data.m_ChildNeighborListArray[j].m_NeighborArray)
        {
            const float w = FreeformDirectionalPairWeight(data, blendVectors, j, k, n, r, inputIsZero);
            // One neighbour that fully outweighs this child settles it at 0, so the others need no
            // look. Otherwise the smallest pair weight counts.
            if (w <= 0)
            {
                c = 0;
                break;
            }
            c = std::fmin(c, w);
        }
        weights[j] = c;
    }
    NormalizeWeights(weights, n);
}

// Each child keeps the smallest of its pair weights against its neighbours, and the results are
// then normalised. Only positions and differences count here, not directions from the origin, so a
// child at (0, 0) needs no special case.
void BlendFreeformCartesian2dWeights(const Blend2dDataConstant& data, float* weights, uint32_t*, float2* blendVectors,
                                     float x, float y)
{
    const uint32_t n = data.m_ChildPositionArray.size();
    if (n == 0)
        return;
    const float2* p = data.m_ChildPositionArray.begin();
    for (uint32_t i = 0; i < n; ++i)
        blendVectors[i] = {x - p[i].x, y - p[i].y};
    for (uint32_t i = 0; i < n; ++i)
    {
        float c = 1;
        for (uint32_t h : data.m_ChildNeighborListArray[i].m_NeighborArray)
        {
            if (h == i)
                continue;
            const float2& pair = data.m_ChildPairVectorArray[i + h * n];
            // The input's offset from child i is projected on the pair vector and scaled. An
            // offset of (0.5, 0) with a pair vector (2, 0) and a factor of 0.25 gives 1 - 0.25 * 1
            // = 0.75.
            const float w = 1 - data.m_ChildPairAvgMagInvArray[i + h * n] *
                                    Dot2(blendVectors[i].x, blendVectors[i].y, pair.x, pair.y);
            if (w < 0)
            {
                c = 0;
                break;
            }
            c = std::fmin(c, w);
        }
        weights[i] = c;
    }
    NormalizeWeights(weights, n);
}

// Leaves the weights as they were when the type is none of these or the node has no data for it.
// EvaluateBlendTree therefore clears them before the call.
void ComputeBlendWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* weights, float x,
                         float y)
{
    switch (node.m_BlendType)
    {
        case kBlend1d:
            if (const Blend1dDataConstant* data = node.m_Blend1dData.Get())
                Blend1dWeights(*data, weights, x);
            break;
        case kBlendSimpleDirectional2d:
            if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
                BlendSimpleDirectional2dWeights(*data, weights, x, y);
            break;
        case kBlendFreeformDirectional2d:
            if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
                BlendFreeformDirectional2dWeights(*data, weights, workspace.m_ChildIndices, workspace.m_BlendVectors, x,
                                                  y);
            break;
        case kBlendFreeformCartesian2d:
            if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
                BlendFreeformCartesian2dWeights(*data, weights, workspace.m_ChildIndices, workspace.m_BlendVectors, x,
                                                y);
            break;
        default: break;
    }
}

uint32_t EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                           BlendTreeWorkspace& workspace, const ControllerClipSet* clips, uint32_t clipOffset)
{
    // The whole capacity is cleared, not just the part used now, so entries from an earlier
    // evaluation cannot be mistaken for current ones.
    for (uint32_t i = 0; i < output.m_Capacity; ++i)
        output.m_Leaves[i].m_ClipID = kNoClip;
    output.m_Duration = 0;
    const uint32_t nodeCount = tree.m_NodeArray.size();
    uint32_t written = 0;
    // A tree larger than the workspace is not evaluated and ends like an empty one, with no leaves
    // and a duration of 1.
    if (nodeCount > 0 && nodeCount <= workspace.m_Size)
    {
        float* nodeWeights = workspace.m_NodeWeights;
        std::memset(nodeWeights, 0, sizeof(float) * nodeCount);
        nodeWeights[0] = 1;
        uint32_t leaf = 0;
        // A single forward pass is enough only if parents come before their children in the array,
        // since a node's weight must be set before the node is reached.
        for (uint32_t n = 0; n < nodeCount; ++n)
        {
            const BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
            const float weight = nodeWeights[n];
            if (node.IsLeaf())
            {
                // Leaves without weight take no entry, and those beyond the capacity are dropped
                // together with their share of the duration.
                if (weight > 0 && written < output.m_Capacity)
                {
                    // The leaf's m_Duration scales the clip's length, and a negative one marks
                    // reverse play: a 2 s clip with -0.5 gives -1, so m_Reverse is set and 1 s
                    // times the weight is added.
                    const float length = ClipLength(clips, clipOffset + leaf) * node.m_Duration;
                    BlendTreeLeaf& entry = output.m_Leaves[written++];
                    entry.m_Weight = weight;
                    entry.m_ClipID = node.m_ClipID;
                    entry.m_Reverse = length < 0;
                    entry.m_Mirror = node.m_Mirror;
                    entry.m_CycleOffset = node.m_CycleOffset;
                    output.m_Duration += std::fabs(length) * weight;
                }
                // Counted for leaves without weight too, because clips are looked up by the leaf's
                // place among all leaves, not among the written ones.
                ++leaf;
                continue;
            }
            const uint32_t children = node.m_ChildIndices.size();
            if (children == 0 || children > workspace.m_Size)
                continue;
            float* childWeights = workspace.m_ChildWeights;
            // A missing parameter leaves every child without weight.
            std::memset(childWeights, 0, sizeof(float) * children);
            float x = 0, y = 0;
            const bool hasX = ReadParameter(input, node.m_BlendEventID, x);
            // A 1D node needs just the first parameter, the 2D kinds need both. If one is missing
            // the weights stay 0, and so does the whole branch below.
            if (node.m_BlendType == kBlend1d ? hasX : hasX && ReadParameter(input, node.m_BlendEventYID, y))
                ComputeBlendWeights(node, workspace, childWeights, x, node.m_BlendType == kBlend1d ? 0.0f : y);
            // The child weights share one buffer across nodes, so they are passed on here before
            // the next node overwrites them.
            for (uint32_t l = 0; l < children; ++l)
                nodeWeights[node.m_ChildIndices[l]] = childWeights[l] * weight;
        }
    }
    if (written > 0)
        return written;
    // With nothing to play the duration is 1, not 0. Leaves that were written but have no clip can
    // still leave it at 0.
    output.m_Duration = 1.0f;
    return 0;
}

uint32_t GetBlendTreeNodeCount(const BlendTreeConstant& tree)
{
    return tree.m_NodeArray.size();
}

// The working array comes from the ordinary heap and not from an Allocator.
uint32_t GetBlendTreeMaxLeafCount(const BlendTreeConstant& tree)
{
    const uint32_t nodeCount = tree.m_NodeArray.size();
    if (nodeCount == 0)
        return 0;
    // Bottom up, children after their parents; no tree weights more leaves than it has.
    std::vector<uint64_t> counts(nodeCount, 0);
    uint64_t leafNodes = 0;
    for (uint32_t n = nodeCount; n-- > 0;)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[n];
        const uint64_t own = node.IsLeaf() ? 1 : 0;
        leafNodes += own;
        uint64_t result = own;
        // The 2D blends can give weight to all children at once, so their counts add up.
        if (node.m_BlendType != kBlend1d)
        {
            for (uint32_t child : node.m_ChildIndices)
                result += child < nodeCount ? counts[child] : 0;
        }
        else
        {
            // A 1D blend weights at most two neighbouring children, so the largest sum of an
            // adjacent pair counts. Child counts of 1, 3 and 2 give 4 and 5, so 5.
            uint64_t previous = 0;
            for (uint32_t child : node.m_ChildIndices)
            {
                const uint64_t current = child < nodeCount ? counts[child] : 0;
                if (previous + current > result)
                    result = previous + current;
                previous = current;
            }
        }
        // The cap keeps the sums from growing without limit when several parents share a child.
        counts[n] = result < nodeCount ? result : nodeCount;
    }
    const uint64_t root = counts[0] < leafNodes ? counts[0] : leafNodes;
    return static_cast<uint32_t>(root);
}
}  // namespace stridon
