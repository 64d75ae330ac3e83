#pragma once
// The meshes' entry in the program's class list: Mesh and MeshFilter, and the
// CPU skinning job the device runs for skinned meshes.

void RegisterMeshClasses();
