#pragma once
// Every enabled light, in the order they were added. The render settings class
// creates the registry at start-up and destroys it at shutdown; lights add and
// remove themselves.

#include <vector>

struct Light;

class LightRegistry
{
public:
    // Adding a light that is present already keeps its place.
    void Add(Light& light);
    void Remove(Light& light);
    const std::vector<Light*>& GetLights() const { return m_Lights; }
    // The lights of a type whose culling mask holds the layer.
    std::vector<Light*> FindLightsOfType(int type, int layer) const;

private:
    std::vector<Light*> m_Lights;
};

// Null outside the render settings class's lifetime.
LightRegistry* GetLightRegistry();
void CreateLightRegistry();
void DestroyLightRegistry();
