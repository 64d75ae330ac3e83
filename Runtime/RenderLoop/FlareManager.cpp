/*
 * Fades and draws lens flares per camera. A light reaches its record through an integer handle,
 * and each registered camera holds one brightness per record at the same index. RenderFlares first
 * lets Update move those values towards the result of the visibility test, then places each lit
 * record in camera space and has its asset write one batch of quads. The brightness lists grow
 * together with the records, and records are marked unused rather than erased, so handles stay
 * valid.
 */
#include "Runtime/RenderLoop/FlareManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Modules/IRaycast.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/RenderLoop/FlareAsset.h"
#include "Runtime/RenderLoop/HiddenMaterial.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Texture.h"

namespace flaremanager_detail
{
// Position, colour and texture coordinate 0.
constexpr uint32_t kFlareChannels = 13;
// A directional light has no distance of its own, so its occlusion ray is given this length.
constexpr float kDirectionalFlareRayLength = 10000.0f;

FlareManager* g_Manager = nullptr;
int32_t g_FlareMaterial = 0;

// Written straight into the vertex chunk, so the member order and size must match kFlareChannels:
// 12 bytes of position, 4 of packed colour and 8 of texture coordinates.
struct FlareVertex
{
    Vector3f position;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(FlareVertex) == 24, "the flare's vertex layout");

// Null for ID 0 and for an object of another class, so a stale or mistyped ID just draws nothing.
FlareAsset* ResolveFlareAsset(int32_t instanceID)
{
    return instanceID != 0 ? dynamic_cast<FlareAsset*>(Object::IDToPointer(instanceID)) : nullptr;
}

Texture* ResolveFlareTexture(int32_t instanceID)
{
    return instanceID != 0 ? dynamic_cast<Texture*>(Object::IDToPointer(instanceID)) : nullptr;
}

void TryCreateFlareMaterial()
{
    FindOrCreateHiddenMaterial(g_FlareMaterial, "Hidden/Internal-Flare", "Internal-Flare.shader");
}

Camera* CurrentFlareCamera()
{
    CameraManager* manager = GetCameraManager();
    return manager != nullptr ? manager->GetCurrentCamera() : nullptr;
}
} // namespace flaremanager_detail

using namespace flaremanager_detail;

FlareManager& GetFlareManager()
{
    TryCreateFlareMaterial();
    if (g_Manager == nullptr)
        g_Manager = new FlareManager();
    return *g_Manager;
}

Material* GetFlareMaterial()
{
    return CastResolvedObject<Material>(ResolveInstanceID(g_FlareMaterial));
}

// The handle is the record's index. Both paths keep every camera's brightness list as long as
// m_Records, which the indexing by record relies on.
int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Records.size(); ++i)
    {
        if (m_Records[i].used)
            continue;
        m_Records[i].used = true;
        // The slot still holds the fade of the flare deleted from it; without the reset the new
        // flare would start partly lit.
        for (auto& entry : m_CameraBrightness)
            entry.second[i] = 0.0f;
        return static_cast<int>(i);
    }
    FlareRecord record;
    record.used = true;
    m_Records.push_back(record);
    for (auto& entry : m_CameraBrightness)
        entry.second.push_back(0.0f);
    return static_cast<int>(m_Records.size() - 1);
}

void FlareManager::UpdateFlare(int handle, int32_t flareAsset, const Vector3f& position, bool directional,
                               const ColorRGBA& color, uint32_t layers, uint32_t ignoreLayers, float brightness,
                               float fadeSpeed)
{
    if (!IsValidHandle(handle))
        return;
    FlareRecord& record = m_Records[static_cast<size_t>(handle)];
    record.flare = flareAsset;
    record.position = position;
    record.directional = directional;
    record.color = color;
    record.layers = layers;
    record.ignoreLayers = ignoreLayers;
    record.brightness = brightness;
    record.fadeSpeed = fadeSpeed;
}

// Keeps the record in place so that the handles after it do not shift; AddFlare hands the slot out
// again.
void FlareManager::DeleteFlare(int handle)
{
    if (IsValidHandle(handle))
        m_Records[static_cast<size_t>(handle)].used = false;
}

// Adding a camera a second time puts all its flares back to 0, and they fade in anew.
void FlareManager::AddCamera(Camera& camera)
{
    m_CameraBrightness[&camera].assign(m_Records.size(), 0.0f);
}

void FlareManager::RemoveCamera(Camera& camera)
{
    m_CameraBrightness.erase(&camera);
}

const std::vector<float>* FlareManager::GetBrightness(const Camera& camera) const
{
    auto found = m_CameraBrightness.find(&camera);
    return found != m_CameraBrightness.end() ? &found->second : nullptr;
}

// Gives the value the fade moves towards: 1 when the flare's source is on screen and unobstructed,
// otherwise 0. The ray is cast last, after the plain screen tests have had a chance to reject the
// flare.
float FlareManager::TargetBrightness(Camera& camera, const FlareRecord& record) const
{
    const Vector3f eye = camera.GetPosition();
    // A directional record stores an axis, so it is offset from the eye to get a point that can be
    // projected. For the same reason the far plane test below leaves it out.
    const Vector3f source = record.directional ? eye + record.position : record.position;
    const Vector3f viewport = camera.WorldToViewportPoint(source);
    if (!record.directional && viewport.z >= camera.GetFar())
        return 0.0f;
    // The viewport's edges count as outside.
    if (!(viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f))
        return 0.0f;
    // Without a raycast service nothing can hide a flare, so being on screen is enough.
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr)
        return 1.0f;
    Vector3f direction;
    float distance;
    if (record.directional)
    {
        direction = Vector3f(-record.position.x, -record.position.y, -record.position.z);
        distance = kDirectionalFlareRayLength;
    }
    else
    {
        // The ray ends at the light, so objects behind it do not count. With the eye exactly on
        // the light the length is 0 and the division is skipped.
        direction = record.position - eye;
        distance = Magnitude(direction);
        if (distance > 0.0f)
            direction = direction * (1.0f / distance);
    }
    RaycastServiceHit hit;
    // Layers in ignoreLayers are taken out of the mask: with ignoreLayers 0x4, an object on layer
    // 2 does not hide the flare.
    return raycast->Raycast(Ray(eye, direction), distance, ~record.ignoreLayers, hit) ? 0.0f : 1.0f;
}

void FlareManager::Update()
{
    Camera* camera = CurrentFlareCamera();
    if (camera == nullptr || m_Records.empty())
        return;
    auto found = m_CameraBrightness.find(camera);
    if (found == m_CameraBrightness.end())
        return;
    std::vector<float>& brightness = found->second;
    TimeManager* time = GetTimeManager();
    // Without a time manager the step is 0 and the brightness stays as it is.
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    for (size_t i = 0; i < m_Records.size() && i < brightness.size(); ++i)
    {
        const FlareRecord& record = m_Records[i];
        // Skipped records keep their brightness. A record fresh from AddFlare has all bits set in
        // ignoreLayers, so it stays dark until UpdateFlare gives it other layers.
        if (!record.used || (record.layers & ~record.ignoreLayers) == 0)
            continue;
        // Flares fade out at half the speed they fade in. With fadeSpeed 3 and a frame of 0.02 s
        // the step is 0.06: about 17 frames from 0 to 1, and about 34 back.
        const float step = record.fadeSpeed * deltaTime;
        const float target = TargetBrightness(*camera, record);
        float& b = brightness[i];
        if (target > b)
            b = std::min(b + step, 1.0f);
        else if (target < b)
            b = std::max(b - step * 0.5f, 0.0f);
    }
}

void FlareManager::RenderFlares()
{
    Material* material = GetFlareMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    Camera* camera = CurrentFlareCamera();
    GfxDevice* device = GetGfxDevice();
    if (shader == nullptr || camera == nullptr || device == nullptr)
        return;
    const float nearClip = camera->GetNear();
    // Must run before the brightness is read, so that this frame is drawn with its own fade step.
    Update();
    const std::vector<float>* brightness = GetBrightness(*camera);
    if (brightness == nullptr)
        return;

    // The quads are written in camera space, so the view matrix must not transform them again.
    // Both matrices are put back at the end for whatever draws next.
    const Matrix4x4f savedView = device->GetViewMatrix();
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    device->SetViewMatrix(Matrix4x4f());
    const Matrix4x4f worldToCamera = camera->GetWorldToCameraMatrix();
    // Looked up at each use: names get new IDs when the engine starts again in this process.
    const FastPropertyName flareTexture = Tintforge::GetPropertyID("_FlareTexture");
    // Consecutive records with the same texture share one pass set-up; a change of texture needs a
    // new one.
    Texture* lastTexture = nullptr;
    const VertexChannelBinding* channels = nullptr;
    for (size_t i = 0; i < m_Records.size() && i < brightness->size(); ++i)
    {
        const FlareRecord& record = m_Records[i];
        if (!record.used || (*brightness)[i] <= 0.0f)
            continue;
        FlareAsset* asset = ResolveFlareAsset(record.flare);
        Texture* texture = asset != nullptr ? ResolveFlareTexture(asset->texture) : nullptr;
        if (texture == nullptr)
            continue;
        Vector3f position;
        // The negated forward axis points towards the light, and MultiplyVector3 leaves out the
        // camera's translation. Twice the near distance keeps the quad clear of the near plane:
        // with a near clip of 0.3 it lies 0.6 away. Draw scales sizes by depth, so this choice
        // does not change the size on screen.
        if (record.directional)
            position = worldToCamera.MultiplyVector3(record.position) * (-2.0f * nearClip);
        else
            position = worldToCamera.MultiplyPoint3(record.position);
        if (texture != lastTexture)
        {
            // The texture is set before the pass, so that the pass set-up finds the new one.
            Tintforge::GetGlobalProperties().SetTexture(flareTexture, texture);
            channels = material->SetPassWithShader(0, shader, 0);
            lastTexture = texture;
        }
        if (channels != nullptr)
            asset->Draw(position, record, *channels, (*brightness)[i] * record.brightness);
    }
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}

// Each rectangle is drawn in by half a texel at its inner borders, so that filtering does not pick
// up the neighbouring image. The v values are flipped by Draw, which passes on 1 - v.
void FlareAsset::GetImageRect(int m, float rect[4]) const
{
    const float hx = halfTexel[0], hy = halfTexel[1];
    float ua, ub, va, vb;
    if (textureLayout == 0)
    {
        // Image 0 takes the full width and v from 0 to 0.5; images 1 to 4 are cells half as wide
        // and a quarter as high, two to a row. Image 4 gives c = 1, r = 1: u from 0.5 to 1, v from
        // 0.75 to 1, before the inset.
        if (m <= 0)
        {
            ua = hx, ub = 1 - hx, va = hy, vb = 0.5f - hy;
        }
        else
        {
            const int c = (m - 1) % 2, r = (m - 1) / 2;
            ua = 0.5f * c + hx, ub = 0.5f * (c + 1) - hx;
            va = 0.5f + 0.25f * r + hy, vb = 0.5f + 0.25f * (r + 1) - hy;
        }
    }
    else if (textureLayout == 1)
    {
        if (m <= 0)
            ua = 0, ub = 1 - hx, va = 0, vb = 0.5f - hy;
        else if (m == 1)
            ua = 0, ub = 0.5f - hx, va = 0.5f, vb = 0.75f - hy;
        else if (m == 2)
            ua = 0, ub = 0.5f - hx, va = 0.75f, vb = 1 - hy;
        else
        {
            // Images 3 to 10 fill the remaining quarter in two columns and four rows. Image 6
            // gives c = 1, r = 1: u from 0.75 to 1, v from 0.625 to 0.75.
            const int c = (m - 3) % 2, r = (m - 3) / 2;
            ua = 0.5f + 0.25f * c + hx, ub = 0.5f + 0.25f * (c + 1) - hx;
            va = 0.5f + 0.125f * r + hy, vb = 0.5f + 0.125f * (r + 1) - hy;
        }
    }
    else
    {
        // An n × n grid; a layout below 0 counts as a 1 × 1 grid.
        const int n = std::max(1, textureLayout - 1);
        // Images count along the rows. With textureLayout 3, n is 2 and image 3 lands in column 1,
        // row 1: u and v both from 0.5 to 1.
        const int index = std::max(0, m);
        const int c = index % n, r = index / n;
        ua = static_cast<float>(c) / n + hx, ub = static_cast<float>(c + 1) / n - hx;
        va = static_cast<float>(r) / n + hy, vb = static_cast<float>(r + 1) / n - hy;
    }
    rect[0] = ua, rect[1] = ub, rect[2] = va, rect[3] = vb;
}

// Writes four vertices per element. The position p serves three ends: its x and y give the line
// the elements lie on, its z the depth of the quads and their scale.
void FlareAsset::Draw(const Vector3f& p, const FlareRecord& record, const VertexChannelBinding& channels,
                      float brightness)
{
    // The -1 is the mark for "not computed yet"; afterwards the value is 0 or more, so the texture
    // size is read once.
    if (halfTexel[0] == -1.0f)
    {
        Texture* image = ResolveFlareTexture(texture);
        const bool sized = image != nullptr && image->GetDataWidth() > 0 && image->GetDataHeight() > 0;
        halfTexel[0] = sized ? 0.5f / static_cast<float>(image->GetDataWidth()) : 0.0f;
        halfTexel[1] = sized ? 0.5f / static_cast<float>(image->GetDataHeight()) : 0.0f;
    }
    // Unit direction from the screen centre to the light. Close to the centre there is no usable
    // direction, so the x axis stands in and the division by nearly 0 is avoided.
    float dx = 1.0f, dy = 0.0f;
    const float lengthSquared = p.x * p.x + p.y * p.y;
    if (lengthSquared > 1e-5f)
    {
        const float length = std::sqrt(lengthSquared);
        dx = p.x / length;
        dy = p.y / length;
    }
    if (useFog)
        if (RenderSettings* settings = GetRenderSettings())
            brightness *= 1.0f - settings->CalcFogFactor(p.z);
    if (elements.empty())
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    DynamicVBO& vbo = device->GetDynamicVBO();
    const uint32_t vertexCount = 4u * static_cast<uint32_t>(elements.size());
    void* vertices = nullptr;
    void* indices = nullptr;
    // When no chunk is to be had, the flare is left out for this frame.
    if (!vbo.GetChunk(kFlareChannels, vertexCount, 0, kDrawQuads, &vertices, &indices))
        return;
    FlareVertex* out = static_cast<FlareVertex*>(vertices);
    for (const FlareElement& element : elements)
    {
        float rect[4];
        GetImageRect(element.imageIndex, rect);
        const float ua = rect[0], ub = rect[1], va = rect[2], vb = rect[3];
        const float scale = 1.0f - element.position;
        const float cx = scale * p.x, cy = scale * p.y;
        // Growing with depth cancels the perspective division, so the size on screen stays the
        // same: size 10 gives h = 5 at depth 50 and h = 10 at depth 100.
        float h = element.size * p.z * 0.01f;
        if (element.zoom)
            h *= brightness;
        // The corners lie at (a, b) and (b, -a) from the centre and at their opposites. Unrotated,
        // a = b = h gives an upright square. Rotated, a diagonal follows the flare line, and 1.4,
        // about the square root of 2, keeps the corners as far out: for direction (1, 0) they are
        // at 1.4h along each axis.
        const float a = element.rotate ? dx * 1.4f * h : h;
        const float b = element.rotate ? dy * 1.4f * h : h;
        ColorRGBA color = element.color;
        if (element.useLightColor)
        {
            color = ColorRGBA(color.r * record.color.r, color.g * record.color.g, color.b * record.color.b,
                              color.a * record.color.a);
            // The fade flag is looked at only for elements tinted by the light; the others are
            // scaled by the brightness in any case.
            if (element.fade)
                color = ColorRGBA(color.r * brightness, color.g * brightness, color.b * brightness, color.a * brightness);
        }
        else
            color = ColorRGBA(color.r * brightness, color.g * brightness, color.b * brightness, color.a * brightness);
        const uint32_t packed = ColorRGBA32::FromColorRGBA(color).AsUInt32();
        *out++ = FlareVertex{Vector3f(cx - a, cy - b, p.z), packed, ub, 1 - va};
        *out++ = FlareVertex{Vector3f(cx + b, cy - a, p.z), packed, ua, 1 - va};
        *out++ = FlareVertex{Vector3f(cx + a, cy + b, p.z), packed, ua, 1 - vb};
        *out++ = FlareVertex{Vector3f(cx - b, cy + a, p.z), packed, ub, 1 - vb};
    }
    // The chunk is closed with its full vertex count before it is drawn.
    vbo.ReleaseChunk(vertexCount, 0);
    vbo.DrawChunk(channels);
}
