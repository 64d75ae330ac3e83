#pragma once
// Merging meshes into one: the records script code hands over, checked and then merged into the
// destination, in one submesh or one per input, with or without each input's transform.
#include <vector>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector4f.h"

class Mesh;

struct CombineInstance
{
    Mesh* mesh = nullptr;  // null when the instance ID named nothing
    int subMeshIndex = 0;
    Matrix4x4f transform;
    Vector4f lightmapTilingOffset = Vector4f(1, 1, 0, 0);
    int vertexOffset = 0;
};

// Logs and changes nothing for an unreadable destination or input, an input that is the
// destination, or more than Mesh::kMaxVertexCount vertices in all; warns about and leaves out a
// null input or one with a submesh it lacks. Otherwise the destination holds every input's whole
// vertex data (skin and bind poses appended, blend shapes dropped) and the chosen submeshes'
// triangles, in one submesh or one per input, with its bounds recalculated.
void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& destination, bool mergeSubMeshes,
                   bool useMatrices);
