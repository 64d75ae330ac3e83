#pragma once
// The flares of the program's lights: one record per flaring light, each
// faded in and out per camera by whether the light is on screen and nothing
// hides it, drawn after a camera's scene when its game object has an enabled
// FlareLayer.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3f.h"

class Camera;
class Material;

struct FlareRecord
{
    ColorRGBA color = ColorRGBA(0, 0, 0, 0);
    // The light's world position; a directional flare's forward axis.
    Vector3f position;
    int32_t flare = 0;
    uint32_t layers = 0xFFFFFFFFu;
    // Layers that neither show the flare nor hide it.
    uint32_t ignoreLayers = 0xFFFFFFFFu;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool used = false;
};

class FlareManager
{
public:
    // The handle: the first unused record, else a new one; at brightness 0 for every camera.
    int AddFlare();
    void UpdateFlare(int handle, int32_t flareAsset, const Vector3f& position, bool directional,
                     const ColorRGBA& color, uint32_t layers, uint32_t ignoreLayers, float brightness,
                     float fadeSpeed);
    void DeleteFlare(int handle);

    // The camera's brightness for every record starts at 0.
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    // Fades the current camera's flares one frame towards visible or hidden.
    void Update();
    // Draws the current camera's flares in camera space with its projection.
    void RenderFlares();

    const std::vector<FlareRecord>& GetRecords() const { return m_Records; }
    // Null when the camera has no entry.
    const std::vector<float>* GetBrightness(const Camera& camera) const;

private:
    bool IsValidHandle(int handle) const { return handle >= 0 && static_cast<size_t>(handle) < m_Records.size(); }
    float TargetBrightness(Camera& camera, const FlareRecord& record) const;

    std::vector<FlareRecord> m_Records;
    std::map<const Camera*, std::vector<float>> m_CameraBrightness;
};

// The program's manager, created on first use; each call also tries to make the flare material
// while it is missing.
FlareManager& GetFlareManager();
// The material of "Hidden/Internal-Flare", or null while the shader is missing.
Material* GetFlareMaterial();
