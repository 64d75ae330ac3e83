/*
 * Keeps a list of halos and draws them for the current camera as one triangle strip of
 * camera-facing shapes. AwakeFromLoad hooks the manager into the camera manager's custom
 * renderables, and RenderRenderable is the drawing entry. AddHalo hands out a handle, UpdateHalo
 * fills in the halo's values and DeleteHalo removes it. Drawing moves each centre into view space,
 * skips or fades halos close to the camera and writes the vertices straight into a dynamic buffer.
 */
#include "Runtime/RenderLoop/HaloManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/RenderLoop/HiddenMaterial.h"

namespace halomanager_detail
{
// Position, colour and texture coordinate 0.
constexpr uint32_t kHaloChannels = 13;
// One leading centre, eight pairs of centre and rim vertex, and four closing vertices: 1 + 16 + 4.
// It must match what WriteHaloVertices writes, as both the reserved and the released size rest on
// it.
constexpr int kVerticesPerHalo = 21;

int32_t g_HaloMaterial = 0;

struct HaloVertex
{
    Vector3f position;
    uint32_t color;
    float u, v;
};
// Twelve bytes of position, four of colour and eight of texture coordinates, with no padding,
// because the structs are written directly into the vertex chunk.
static_assert(sizeof(HaloVertex) == 24, "the halo's vertex layout");

Material* GetHaloMaterial()
{
    return FindOrCreateHiddenMaterial(g_HaloMaterial, "Hidden/Internal-Halo", "Internal-Halo.shader");
}

// Each channel scaled by k / 256 on the packed colour, two channels at a time.
uint32_t FadeHaloColor(uint32_t c, uint32_t k)
{
    // A channel of 200 with k = 128 becomes 100, and k = 256 leaves the colour unchanged. Larger
    // factors would spill into the neighbouring channel, so the caller clamps k. Alpha fades along
    // with the rest.
    return (((c & 0x00FF00FFu) * k) >> 8 & 0x00FF00FFu) | (((c >> 8) & 0x00FF00FFu) * k & 0xFF00FF00u);
}

// Eight triangles round the centre as one strip, its ends doubled to join the next halo.
HaloVertex* WriteHaloVertices(HaloVertex* out, const Vector3f& view, float s, uint32_t color)
{
    const float x = view.x, y = view.y, z = view.z;
    // The centre lies a third of the size nearer to the camera than the rim, which makes the halo
    // a shallow pyramid.
    const HaloVertex centre{Vector3f(x, y, z + 0.333f * s), color, 0.5f, 0.5f};
    // The rim walks round a square of side 2s, with the texture spanning it from 0 to 1. Going
    // back to the first rim point after the loop closes the eighth triangle.
    const float rim[8][4] = {{x - s, y, 0, 0.5f}, {x - s, y - s, 0, 0}, {x, y - s, 0.5f, 0}, {x + s, y - s, 1, 0},
                             {x + s, y, 1, 0.5f}, {x + s, y + s, 1, 1}, {x, y + s, 0.5f, 1}, {x - s, y + s, 0, 1}};
    *out++ = centre;
    for (int i = 0; i < 8; ++i)
    {
        *out++ = centre;
        *out++ = HaloVertex{Vector3f(rim[i][0], rim[i][1], z), color, rim[i][2], rim[i][3]};
    }
    *out++ = centre;
    *out++ = HaloVertex{Vector3f(x - s, y, z), color, 0, 0.5f};
    *out++ = centre;
    *out++ = centre;
    return out;
}

// The base class is registered first, since the halo manager's record names it as its parent.
void RegisterHaloManagerRecord()
{
    RegisterBaseClassIfMissing(kLevelGameManagerClassID);
    Object::RegisterClass(kHaloManagerClassID, kLevelGameManagerClassID, "HaloManager", sizeof(HaloManager),
                          ProduceObject<HaloManager>, false);
}
} // namespace halomanager_detail

using namespace halomanager_detail;

// Without this the camera manager would keep a pointer to a destroyed object.
HaloManager::~HaloManager()
{
    if (CameraManager* manager = GetCameraManager())
        manager->RemoveCustomRenderable(this);
}

void HaloManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeFromLoad(mode);
    if (CameraManager* manager = GetCameraManager())
    {
        // Removing first keeps a repeated awake from registering the manager twice.
        manager->RemoveCustomRenderable(this);
        manager->AddCustomRenderable(this, kRenderQueue);
    }
}

int HaloManager::AddHalo()
{
    HaloRecord record;
    // Handles rise along the list, so the last one plus 1 is unused. With 1, 2 and 3 in the list,
    // deleting 2 makes the next handle 4, but deleting 3 hands out 3 again. A deleted handle must
    // therefore no longer be used.
    record.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(record);
    return record.handle;
}

void HaloManager::UpdateHalo(int handle, const ColorRGBA32& color, int32_t layerMask, const Vector3f& position,
                             float size)
{
    auto found = std::find_if(m_Halos.begin(), m_Halos.end(), [handle](const HaloRecord& r) { return r.handle == handle; });
    // An unknown handle is ignored.
    if (found == m_Halos.end())
        return;
    found->position = position;
    found->color = color;
    found->size = size;
    found->layerMask = layerMask;
}

void HaloManager::DeleteHalo(int handle)
{
    auto found = std::find_if(m_Halos.begin(), m_Halos.end(), [handle](const HaloRecord& r) { return r.handle == handle; });
    // Erasing keeps the order of the remaining halos, which AddHalo depends on for unused handles.
    if (found != m_Halos.end())
        m_Halos.erase(found);
}

void HaloManager::RenderRenderable(const CameraCullOutput& cullOutput)
{
    if (m_Halos.empty() || cullOutput.replacementShader != 0)
        return;
    Material* material = GetHaloMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    CameraManager* cameras = GetCameraManager();
    Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    GfxDevice* device = GetGfxDevice();
    if (shader == nullptr || camera == nullptr || device == nullptr)
        return;
    // The limit counts list entries before culling, so only the earliest halos up to it are
    // considered, visible or not.
    const size_t count = std::min(m_Halos.size(), kMaxHalosPerDraw);
    DynamicVBO& vbo = device->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(kHaloChannels, static_cast<uint32_t>(count * kVerticesPerHalo), 0, kDrawTriangleStrip,
                      &vertices, &indices))
        return;
    const uint32_t cullingMask = camera->GetCullingMask();
    const Matrix4x4f view = camera->GetWorldToCameraMatrix();
    HaloVertex* out = static_cast<HaloVertex*>(vertices);
    uint32_t drawn = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const HaloRecord& halo = m_Halos[i];
        const Vector3f p = view.MultiplyPoint3(halo.position);
        const float s = halo.size;
        // Reaching the camera plane or behind it, or NaN: not drawn.
        if (!(p.z <= -s) || (static_cast<uint32_t>(halo.layerMask) & cullingMask) == 0)
            continue;
        uint32_t color = halo.color.AsUInt32();
        if (p.z > -2.0f * s)
        {
            // Between one and two sizes from the camera plane the halo fades in. With s = 2 and z
            // = -3 the rounded value is 128 and k = 129, about half strength, while close to z =
            // -4 it reaches 256. Both tests can only hold for a positive s, so the division never
            // meets zero.
            const int k = static_cast<int>(std::floor(-255.0f * p.z / s - 255.0f + 0.5f)) + 1;
            color = FadeHaloColor(color, static_cast<uint32_t>(std::clamp(k, 0, 256)));
        }
        out = WriteHaloVertices(out, p, s, color);
        ++drawn;
    }
    // The chunk was reserved for every candidate but is closed with the vertices really written:
    // ten halos reserve 210, and with three skipped 147 remain.
    vbo.ReleaseChunk(drawn * kVerticesPerHalo, 0);
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    const Matrix4x4f savedView = device->GetViewMatrix();
    // The vertices are already in view space, so the camera's view matrix must not be applied to
    // them again.
    device->SetViewMatrix(Matrix4x4f());
    if (const VertexChannelBinding* channels = material->SetPassWithShader(0, shader, 0))
        vbo.DrawChunk(*channels);
    // Restored even when the pass could not be set, so later renderables find the matrices as they
    // were.
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}

HaloManager* GetHaloManager()
{
    return static_cast<HaloManager*>(GetManagerFromContext(ManagerContext::kHaloManager));
}

void RegisterHaloManagerClass()
{
    RegisterClassCallbacks(kHaloManagerClassID, RegisterHaloManagerRecord, nullptr, nullptr, nullptr);
}
