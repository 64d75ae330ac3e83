/*
 * Holds non-owning pointers to lights in one global registry, so a light has to be removed before
 * it is destroyed or a later scan would read freed memory.
 */
#include "Runtime/RenderLoop/LightRegistry.h"

#include <algorithm>
#include <memory>

#include "Runtime/RenderLoop/Light.h"

namespace
{
std::unique_ptr<LightRegistry> g_LightRegistry;
}

void LightRegistry::Add(Light& light)
{
    if (std::find(m_Lights.begin(), m_Lights.end(), &light) == m_Lights.end())
        m_Lights.push_back(&light);
}

void LightRegistry::Remove(Light& light)
{
    m_Lights.erase(std::remove(m_Lights.begin(), m_Lights.end(), &light), m_Lights.end());
}

std::vector<Light*> LightRegistry::FindLightsOfType(int type, int layer) const
{
    std::vector<Light*> found;
    // The range test stands before the shift because shifting a 32-bit value by a negative count
    // or by 32 and more is undefined; layer 3 tests mask bit 8.
    for (Light* light : m_Lights)
        if (light->type == type && layer >= 0 && layer < 32 && (light->cullingMask & (1u << layer)) != 0)
            found.push_back(light);
    return found;
}

LightRegistry* GetLightRegistry()
{
    return g_LightRegistry.get();
}

void CreateLightRegistry()
{
    if (!g_LightRegistry)
        g_LightRegistry = std::make_unique<LightRegistry>();
}

void DestroyLightRegistry()
{
    g_LightRegistry.reset();
}
