#pragma once
// Linear-blend skinning kernels. Source and destination share one packed layout: positions
// (12 bytes per vertex), positions and normals (24) or positions, normals and tangents (40).
// The blended matrix of a vertex is its bone's matrix (one bone) or the weighted element-wise
// sum of its bones' matrices; weights are used as given. Bone indices must be below the number
// of bone matrices: the mesh that owns the influences checks them when it is loaded.

#include <cstdint>

class Matrix4x4f;

struct BoneInfluence2
{
    float weight[2];
    int32_t boneIndex[2];
};

struct BoneInfluence4
{
    float weight[4];
    int32_t boneIndex[4];
};

// One bone: the influences are one 32-bit bone index per vertex.
void SkinVertices1BonePos(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const int32_t* influences, void* destination);
void SkinVertices1BonePosNormal(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const int32_t* influences, void* destination);
void SkinVertices1BonePosNormalTangent(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const int32_t* influences, void* destination);

void SkinVertices2BonesPos(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const BoneInfluence2* influences, void* destination);
void SkinVertices2BonesPosNormal(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const BoneInfluence2* influences, void* destination);
void SkinVertices2BonesPosNormalTangent(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const BoneInfluence2* influences, void* destination);

void SkinVertices4BonesPos(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const BoneInfluence4* influences, void* destination);
void SkinVertices4BonesPosNormal(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const BoneInfluence4* influences, void* destination);
void SkinVertices4BonesPosNormalTangent(const Matrix4x4f* bones, const void* sourceBegin, const void* sourceEnd, const BoneInfluence4* influences, void* destination);
