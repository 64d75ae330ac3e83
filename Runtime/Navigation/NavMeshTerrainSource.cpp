/*
 * Passes height queries on to the terrain module through one stateless, shared source object.
 */
#include "Runtime/Navigation/NavMeshTerrainSource.h"

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Modules/ITerrainManager.h"
#include "Runtime/Modules/ModuleInterfaces.h"

namespace navmeshterrainsource_detail
{
class ModuleTerrainSource : public NavMeshTerrainSource
{
public:
    bool Available() const override { return GetITerrainManager() != nullptr; }

    bool SampleHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                      float& height) const override
    {
        // Fetched on each call, not kept, so a missing module simply yields false with the height
        // left untouched.
        ITerrainManager* manager = GetITerrainManager();
        return manager != nullptr && manager->SampleTerrainHeight(terrainData, terrainPosition, point, height);
    }
};
}  // namespace navmeshterrainsource_detail

const NavMeshTerrainSource& GetModuleTerrainSource()
{
    // C++ makes the first initialisation of a local static thread-safe, which matters for worker
    // threads.
    static const navmeshterrainsource_detail::ModuleTerrainSource s_Source;
    return s_Source;
}
