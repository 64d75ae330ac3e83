#pragma once
// The meshes' entry in the program's class list: Mesh and MeshFilter.

void RegisterMeshClasses();
