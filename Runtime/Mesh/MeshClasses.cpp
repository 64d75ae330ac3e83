#include "Runtime/Mesh/MeshClasses.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"

void RegisterMeshClasses()
{
    RegisterMeshClass();
    RegisterMeshFilterClass();
}
