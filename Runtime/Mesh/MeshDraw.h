#pragma once
// Drawing one submesh of a mesh through a vertex buffer. The submesh index is
// clamped to the last submesh.

class Mesh;
class VBO;
class VertexChannelBinding;

// The last submesh for an index past it; 0 for a negative one.
int GetClampedSubMesh(const Mesh& mesh, int submesh);
// Through the mesh's shared buffer for the channels bound; nothing without one.
void DrawMeshSubmesh(const VertexChannelBinding& channels, Mesh& mesh, int submesh);
void DrawVBOSubmesh(VBO& vbo, const Mesh& mesh, const VertexChannelBinding& channels, int submesh);
