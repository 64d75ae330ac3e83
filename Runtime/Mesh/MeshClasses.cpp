/*
 * Registers the mesh and mesh filter classes, then installs the skinning job.
 */
#include "Runtime/Mesh/MeshClasses.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshSkinning.h"

void RegisterMeshClasses()
{
    RegisterMeshClass();
    RegisterMeshFilterClass();
    InstallSkinMeshJob();
}
