#include "Runtime/Navigation/NavMeshTerrainSource.h"

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Modules/ITerrainManager.h"
#include "Runtime/Modules/ModuleInterfaces.h"

namespace navmeshterrainsource_detail
{
// The terrain module's interface gains its height sampling with the terrain module; until a build
// has it, this source answers no height, and with it the call goes through unchanged.
template <class Manager>
bool SampleThrough(Manager& manager, Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                   float& height)
{
    if constexpr (requires { manager.SampleTerrainHeight(terrainData, terrainPosition, point, height); })
        return manager.SampleTerrainHeight(terrainData, terrainPosition, point, height);
    else
        return false;
}

class ModuleTerrainSource : public NavMeshTerrainSource
{
public:
    bool Available() const override { return GetITerrainManager() != nullptr; }

    bool SampleHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& point,
                      float& height) const override
    {
        ITerrainManager* manager = GetITerrainManager();
        return manager != nullptr && SampleThrough(*manager, terrainData, terrainPosition, point, height);
    }
};
}  // namespace navmeshterrainsource_detail

const NavMeshTerrainSource& GetModuleTerrainSource()
{
    static const navmeshterrainsource_detail::ModuleTerrainSource s_Source;
    return s_Source;
}
