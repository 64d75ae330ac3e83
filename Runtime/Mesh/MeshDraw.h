#pragma once
// Drawing one submesh of a mesh through a vertex buffer. The submesh index is
// clamped to the last submesh.

class Matrix4x4f;
class Mesh;
struct Quaternionf;
struct Vector3f;
class VBO;
class VertexChannelBinding;

// The last submesh for an index past it; 0 for a negative one.
int GetClampedSubMesh(const Mesh& mesh, int submesh);
// Through the mesh's shared buffer for the channels bound; nothing without one.
void DrawMeshSubmesh(const VertexChannelBinding& channels, Mesh& mesh, int submesh);
void DrawVBOSubmesh(VBO& vbo, const Mesh& mesh, const VertexChannelBinding& channels, int submesh);

// Draws with the given world matrix and transform type, and the current camera's view when
// there is one; submesh -1 draws every submesh. The device's view and world matrices are
// restored afterwards.
void DrawMeshWithMatrix(const VertexChannelBinding& channels, Mesh& mesh, const Matrix4x4f& matrix, int submesh,
                        int transformType);
// With transform type 1 (light volumes, the script's immediate draw).
void DrawMeshNow(const VertexChannelBinding& channels, Mesh& mesh, const Matrix4x4f& matrix, int submesh);
// At a position and rotation, transform type 0.
void DrawMeshAt(const VertexChannelBinding& channels, Mesh& mesh, const Vector3f& position,
                const Quaternionf& rotation, int submesh);
