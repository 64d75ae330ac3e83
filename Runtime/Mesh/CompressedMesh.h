#pragma once
// The compressed stored form of a mesh: eleven bit-packed vectors holding
// positions, texture coordinates, bind poses, normals and tangents (x and y,
// with z's sign apart), bone weights in 31sts with their bone indices,
// triangle indices and colours, quantised by the compression level.

#include "Runtime/Mesh/PackedBitVector.h"

class Mesh;

struct CompressedMesh
{
    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_BindPoses;
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    PackedIntVector m_Weights;
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    PackedIntVector m_Colors;

    // Fills the (empty) block from the mesh at level 1, 2 or 3.
    void Compress(Mesh& mesh, int level);
    // Rebuilds the mesh's indices, vertices, bind poses and skin. A block whose
    // vectors cannot hold what their counts say, or whose counts disagree with
    // the vertex count, changes nothing and answers false.
    bool Decompress(Mesh& mesh) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
