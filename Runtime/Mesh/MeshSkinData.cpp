/*
 * Computes per-bone boxes from weighted vertices and adds blend-shape deltas to a copy of a vertex
 * block. ApplyBlendShapes picks the one or two frames that surround each channel's weight, and
 * ApplyBlendShape adds their deltas in place, so several channels can add up on one vertex.
 * Vertices are handled as raw bytes with a stride and offsets, with the position at byte 0.
 */
#include "Runtime/Mesh/MeshSkinData.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Math/Matrix4x4f.h"

namespace meshskindata_detail
{
constexpr float kMinBlendWeight = 0.0001f;

// Copying through memcpy avoids any demand that the byte pointer be aligned for Vector3f.
Vector3f ReadVector3(const uint8_t* p)
{
    Vector3f v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void AddVector3(uint8_t* p, const Vector3f& delta, float weight)
{
    Vector3f v = ReadVector3(p);
    v = v + delta * weight;
    std::memcpy(p, &v, sizeof v);
}

void GrowBox(MinMaxAABB& box, const Vector3f& point)
{
    box.Encapsulate(point);
}
}

using namespace meshskindata_detail;

void BlendShapeData::Clear()
{
    vertices.clear();
    shapes.clear();
    channels.clear();
    fullWeights.clear();
}

const char* GetBlendShapeChannelName(const BlendShapeData& data, int index)
{
    if (index < 0 || size_t(index) >= data.channels.size())
        return "";
    return data.channels[size_t(index)].name.c_str();
}

int GetBlendShapeChannelIndex(const BlendShapeData& data, const char* name)
{
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (std::strcmp(data.channels[i].name.c_str(), name) == 0)
            return int(i);
    return -1;
}

int GetBlendShapeChannelIndexByHash(const BlendShapeData& data, uint32_t nameHash)
{
    for (size_t i = 0; i < data.channels.size(); ++i)
        if (data.channels[i].nameHash == nameHash)
            return int(i);
    return -1;
}

// The boxes are only grown, never reset, so the caller decides what they hold at the start.
void ComputeBoneBounds(const Matrix4x4f* bindPoses, int bindPoseCount, const uint8_t* positions, int positionStride,
                       const BoneInfluence* influences, int vertexCount, const BlendShapeData& blendShapes,
                       MinMaxAABB* boxes)
{
    if (positions == nullptr || influences == nullptr || vertexCount <= 0)
        return;
    // Each vertex's own box: its position, grown by each blend-shape delta alone.
    std::vector<MinMaxAABB> corners;
    // Without blend shapes corners stays empty, and the bone loop below uses that as its sign to
    // take plain positions.
    if (!blendShapes.vertices.empty())
    {
        corners.resize(size_t(vertexCount));
        for (int v = 0; v < vertexCount; ++v)
            GrowBox(corners[size_t(v)], ReadVector3(positions + size_t(v) * positionStride));
        // With a vertex at x = 1 and deltas of +2 and -3, its box runs from -2 to 3; the deltas
        // are not summed.
        for (const BlendShapeVertex& shape : blendShapes.vertices)
            if (shape.index < uint32_t(vertexCount))
                GrowBox(corners[shape.index],
                        ReadVector3(positions + size_t(shape.index) * positionStride) + shape.vertex);
    }
    for (int v = 0; v < vertexCount; ++v)
    {
        const BoneInfluence& influence = influences[v];
        for (int i = 0; i < 4; ++i)
        {
            const int bone = influence.boneIndex[i];
            // The negated comparison also turns away a NaN weight. The bone is checked before it
            // indexes either boxes or bindPoses.
            if (!(influence.weight[i] > 0) || bone < 0 || bone >= bindPoseCount)
                continue;
            if (corners.empty())
                GrowBox(boxes[bone], bindPoses[bone].MultiplyPoint3(ReadVector3(positions + size_t(v) * positionStride)));
            else
            {
                GrowBox(boxes[bone], bindPoses[bone].MultiplyPoint3(corners[size_t(v)].min));
                GrowBox(boxes[bone], bindPoses[bone].MultiplyPoint3(corners[size_t(v)].max));
            }
        }
    }
}

void ApplyBlendShape(const MeshBlendShape& frame, const BlendShapeData& data, const BlendShapeSkinSource& source,
                     uint8_t* destination, float weight)
{
    if (!(weight > kMinBlendWeight))
        return;
    // Anything above full weight is capped, so 1.5 adds the deltas once, not one and a half times.
    if (weight > 1)
        weight = 1;
    const bool normals = source.hasNormals && frame.hasNormals;
    // Tangents move only when the source and the frame both have normals as well as tangents.
    const bool tangents = normals && source.hasTangents && frame.hasTangents;
    // The sum is 64 bits wide so that it cannot wrap: a first entry of 4294967295 with a count of
    // 2 gives 4294967297 and the whole frame is skipped.
    const uint64_t end = uint64_t(frame.firstVertex) + frame.vertexCount;
    if (end > data.vertices.size())
        return;
    for (uint32_t i = frame.firstVertex; i < end; ++i)
    {
        const BlendShapeVertex& shape = data.vertices[i];
        // The destination holds vertexCount vertices, so a delta for a later one is dropped while
        // the rest of the frame still applies.
        if (shape.index >= uint32_t(source.vertexCount))
            continue;
        uint8_t* vertex = destination + size_t(shape.index) * source.stride;
        AddVector3(vertex, shape.vertex, weight);
        if (normals)
            AddVector3(vertex + source.normalOffset, shape.normal, weight);
        if (tangents)
            AddVector3(vertex + source.tangentOffset, shape.tangent, weight);
    }
}

void ApplyBlendShapes(const BlendShapeSkinSource& source, uint8_t* destination)
{
    if (source.vertices == nullptr || source.vertexCount <= 0)
        return;
    // Whole strides are copied, so channels that no shape touches carry over too. The two blocks
    // must not overlap, and the destination needs vertexCount times stride bytes.
    std::memcpy(destination, source.vertices, size_t(source.vertexCount) * size_t(source.stride));
    if (source.blendShapes == nullptr)
        return;
    const BlendShapeData& data = *source.blendShapes;
    // Surplus weights or surplus channels are ignored.
    const int channels = std::min<int>(source.channelWeightCount, int(data.channels.size()));
    for (int c = 0; c < channels; ++c)
    {
        const float w = source.channelWeights[c];
        if (!(w > kMinBlendWeight))
            continue;
        const MeshBlendShapeChannel& channel = data.channels[size_t(c)];
        const int64_t f = channel.frameIndex;
        const int64_t n = channel.frameCount;
        // Frames and full weights are indexed by the same range, so both arrays have to hold all
        // of it.
        if (f < 0 || n <= 0 || uint64_t(f + n) > data.shapes.size() || uint64_t(f + n) > data.fullWeights.size())
            continue;
        const float* full = data.fullWeights.data() + f;
        const MeshBlendShape* frames = data.shapes.data() + f;
        // Below the first full weight the shape fades in from the base: with full[0] = 50, a
        // weight of 25 applies frame 0 at 0.5. A single frame takes this path at any weight, and
        // 75 / 50 = 1.5 is then capped to 1.
        if (w < full[0] || n == 1)
        {
            ApplyBlendShape(frames[0], data, source, destination, w / full[0]);
            continue;
        }
        // Past the last frame's full weight no segment is defined: the last frame applies fully.
        int64_t j = 0;
        // Finds the segment that holds w. With full weights 20, 60 and 100 and w = 70, j stops at
        // 1 and t = 10 / 40 = 0.25, so frame 1 gets 0.75 and frame 2 gets 0.25. At w = 60, j stays
        // 0 and t = 1, and ApplyBlendShape drops the frame whose weight is 0.
        while (j < n - 2 && full[j + 1] < w)
            ++j;
        if (full[j + 1] < w)
        {
            ApplyBlendShape(frames[n - 1], data, source, destination, 1.0f);
            continue;
        }
        const float t = (w - full[j]) / (full[j + 1] - full[j]);
        ApplyBlendShape(frames[j], data, source, destination, 1 - t);
        ApplyBlendShape(frames[j + 1], data, source, destination, t);
    }
}
