#pragma once
// What a skinned mesh carries besides its vertices: one bone influence per
// vertex, and blend shapes (position, normal and tangent deltas grouped into
// frames and named channels); the reduced influences and bone boxes derived
// from them; and the weighted application of blend shapes to a vertex block.

#include <cstdint>
#include <vector>

#include "Runtime/Core/SharedNameString.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/SkinVertices.h"
#include "Runtime/Math/Vector3f.h"

class Matrix4x4f;

// An influence with weight 0 does not count. The two-bone form of the
// skinning kernels (BoneInfluence2) is the reduced cache.
struct BoneInfluence
{
    float weight[4] = {0, 0, 0, 0};
    int32_t boneIndex[4] = {0, 0, 0, 0};
};


struct BlendShapeVertex
{
    Vector3f vertex = Vector3f(0, 0, 0);  // position delta
    Vector3f normal = Vector3f(0, 0, 0);  // normal delta
    Vector3f tangent = Vector3f(0, 0, 0); // tangent delta
    uint32_t index = 0;                   // the mesh vertex it moves
};

// One frame of a channel.
struct MeshBlendShape
{
    uint32_t firstVertex = 0; // first entry in the vertices
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;
};

struct MeshBlendShapeChannel
{
    SharedNameString name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0; // first frame in the shapes
    int32_t frameCount = 0;
};

struct BlendShapeData
{
    std::vector<BlendShapeVertex> vertices;
    std::vector<MeshBlendShape> shapes;
    std::vector<MeshBlendShapeChannel> channels;
    // One per frame: the channel weight at which that frame applies fully.
    std::vector<float> fullWeights;

    void Clear();
};

// "" for an index outside the channels.
const char* GetBlendShapeChannelName(const BlendShapeData& data, int index);
// The first channel with exactly that name or hash; -1 when none.
int GetBlendShapeChannelIndex(const BlendShapeData& data, const char* name);
int GetBlendShapeChannelIndexByHash(const BlendShapeData& data, uint32_t nameHash);

// Grows box b for every vertex position (each blend-shape delta applied alone)
// transformed by the bind pose of each bone with weight above 0. boxes holds
// one box per bind pose; influences one per vertex. Bone indices outside the
// bind poses and blend-shape vertices outside the count are skipped.
void ComputeBoneBounds(const Matrix4x4f* bindPoses, int bindPoseCount, const uint8_t* positions, int positionStride,
                       const BoneInfluence* influences, int vertexCount, const BlendShapeData& blendShapes,
                       MinMaxAABB* boxes);

// The source vertex block and weights of one blend-shape application.
struct BlendShapeSkinSource
{
    const uint8_t* vertices = nullptr; // first vertex
    int vertexCount = 0;
    int stride = 0;
    int normalOffset = 0; // bytes into a vertex
    int tangentOffset = 0;
    bool hasNormals = false;
    bool hasTangents = false;
    const float* channelWeights = nullptr; // one per channel
    int channelWeightCount = 0;
    const BlendShapeData* blendShapes = nullptr;
};

// Copies the source block to the destination, then adds every channel whose
// weight exceeds 0.0001, blending between the two frames whose full weights
// enclose it.
void ApplyBlendShapes(const BlendShapeSkinSource& source, uint8_t* destination);
// Adds weight (at most 1) times the frame's deltas; nothing at 0.0001 or less.
void ApplyBlendShape(const MeshBlendShape& frame, const BlendShapeData& data, const BlendShapeSkinSource& source,
                     uint8_t* destination, float weight);
