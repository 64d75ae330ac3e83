#pragma once
// The script members of Mesh and MeshFilter: their internal calls, with the
// readable checks and messages, registered by name.

void RegisterMeshInternalCalls();
