#include "Runtime/Mesh/MeshFilter.h"

#include "Runtime/Objects/ClassRegistry.h"

namespace meshfilter_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kComponentClassID);
    Object::RegisterClass(kMeshFilterClassID, kComponentClassID, "MeshFilter", sizeof(MeshFilter),
                          ProduceObject<MeshFilter>, false);
}
}

void RegisterMeshFilterClass()
{
    RegisterClassCallbacks(kMeshFilterClassID, meshfilter_detail::RegisterClass, nullptr, nullptr, nullptr);
}
