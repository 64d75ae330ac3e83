/*
 * Lays the tree prototypes out as a strip of cells and draws each one through a hidden camera that
 * copies the pitch and yaw of the current camera. The constructor fixes the width, the cells and
 * both textures from the runtime prototypes, so rectangle i belongs to prototype i and a changed
 * prototype list needs a new atlas. Update picks the plain or the mip-mapped texture and decides
 * whether Render runs; Render turns the camera, clears the target and calls RenderPrototype per
 * cell. The pitch and yaw stored there feed both the next stillness test and GetBlendFactors,
 * which therefore describes the view last drawn.
 */
#include "Runtime/Terrain/TreeImposterAtlas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDraw.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Terrain/TerrainHideFlags.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Textures/RenderTexture.h"

namespace treeimposteratlas_detail
{
constexpr float kAtlasPi = 3.14159265358979f;
constexpr float kStillAngle = 0.0017453292f;
constexpr float kRadiansToDegrees = 57.295776f;

// Brings a difference of two angles in radians into (-pi, pi], so that a turn across the 0/360
// degree seam counts as small: 6.2 passes the floor step unchanged, exceeds pi and becomes about
// -0.083.
float WrapAngle(float difference)
{
    float d = difference - std::floor(difference / (2.0f * kAtlasPi)) * 2.0f * kAtlasPi;
    if (d > kAtlasPi)
        d -= 2.0f * kAtlasPi;
    return d;
}

RenderTexture* CreateImposterTexture(int width, int height, bool mipMapped)
{
    RenderTexture* texture =
        static_cast<RenderTexture*>(Object::CreateByClassID(kRenderTextureClassID, 0, kMemTerrain, kCreateObjectDefault));
    texture->Reset();
    texture->SetHideFlags(kTerrainHideAndDontSave);
    texture->SetName("Tree Imposter Texture");
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(0);
    texture->SetDepthFormat(1);
    texture->SetMipMap(mipMapped);
    // A bias of -1 samples one mip level sharper than the size on screen would choose.
    texture->SetMipMapBias(-1.0f);
    texture->SetSRGBReadWrite(false);
    texture->AwakeFromLoad(kCreatedAwakeFromLoad);
    return texture;
}
}  // namespace treeimposteratlas_detail

using namespace treeimposteratlas_detail;

int TreeImposterAtlas::AtlasWidthFor(const std::vector<float>& aspects)
{
    float sum = 0.0f;
    for (float aspect : aspects)
        sum += float(kCellHeight) * std::min(aspect, 1.0f) + 1.0f;
    const int d = int(sum + 0.5f);
    int e = 1;
    while (e < d && e < (1 << 30))
        e <<= 1;
    // Here e is the smallest power of two not below d, so the choice is between e / 2 and e. Two
    // aspects of 1 give d = 514 and e = 1024: 2 is less than 510, so the width is 512. Three give
    // d = 771, where 259 is not less than 253, so it is 1024. An empty list ends at 0.
    const int width = d - e / 2 < e - d ? e / 2 : e;
    return std::min(width, kMaximumWidth);
}

// The infinite last angles cannot pass the stillness test in Update, so no view counts as still
// before the first Render. Each early return leaves m_Supported false, which makes Update a no-op.
TreeImposterAtlas::TreeImposterAtlas(TreeDatabase& database)
    : m_Database(&database), m_LastPitch(std::numeric_limits<float>::infinity()),
      m_LastYaw(std::numeric_limits<float>::infinity())
{
    if (!RenderTexture::IsEnabled())
        return;
    const std::vector<RuntimeTreePrototype>& prototypes = database.GetRuntimePrototypes();
    std::vector<float> aspects;
    for (const RuntimeTreePrototype& prototype : prototypes)
        aspects.push_back(prototype.treeAspectRatio);
    m_Width = AtlasWidthFor(aspects);
    // No prototype leaves nothing to render: an atlas of width 0 would not be made.
    if (m_Width <= 0)
        return;
    float sum = 0.0f;
    for (float aspect : aspects)
        sum += float(kCellHeight) * std::min(aspect, 1.0f) + 1.0f;
    const float texel = 1.0f / float(m_Width);
    float offset = 0.0f;
    for (float aspect : aspects)
    {
        // Shares are taken of the unrounded sum, so the cells fill the strip whatever width was
        // chosen. The inset of one texel per side keeps filtering from reaching into the
        // neighbouring cell. Two aspects of 1 give a share of 256 / 514 = 0.498, and at width 512
        // the first rectangle runs from about 0.002 to 0.496.
        const float share = float(kCellHeight) * std::min(aspect, 1.0f) / sum;
        m_Rects.push_back(Rectf(offset + texel, 0.0f, share - 2.0f * texel, 1.0f));
        offset += share;
    }
    m_PlainTexture = CreateImposterTexture(m_Width, kCellHeight, false);
    m_MipMappedTexture = CreateImposterTexture(m_Width, kCellHeight, true);
    m_CameraObject = &CreateGameObjectWithHideFlags("Imposter Camera", true, kTerrainHideAndDontSave,
                                                    {"Transform", "Camera"});
    m_Camera = static_cast<Camera*>(m_CameraObject->QueryComponentExactClass(kCameraClassID));
    m_Camera->SetClearFlags(2);
    m_Camera->SetBackgroundColor(ColorRGBA(0.2f, 0.2f, 0.2f, 0.0f));
    m_Camera->SetOrthographic(true);
    m_Camera->SetCullingMask(0);
    m_Camera->SetEnabled(false);
    m_Supported = true;
}

TreeImposterAtlas::~TreeImposterAtlas()
{
    if (m_CameraObject != nullptr)
        DestroyGameObjectHierarchy(*m_CameraObject);
    DestroySingleObject(m_PlainTexture);
    DestroySingleObject(m_MipMappedTexture);
}

bool TreeImposterAtlas::Update(Camera& camera)
{
    if (!m_Supported)
        return false;
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr && !device->IsInsideFrame())
        device->BeginFrame();
    bool switched = false;
    bool forced = false;
    // The switch forces a render because the view is normally still at this point, and the test
    // below would return before the mip-mapped texture had been drawn.
    if (m_StillCount >= kStillUpdatesBeforeMipMaps && !m_UseMipMapped)
    {
        m_UseMipMapped = true;
        forced = switched = true;
    }
    Transform* transform = static_cast<Transform*>(camera.GetGameObject().QueryTransform());
    const Vector3f angles = QuaternionToEuler(transform->GetRotation());
    const float pitch = angles.x;
    const float yaw = angles.y;
    // A texture that is not created holds no picture, so it is drawn even when the view has not
    // moved.
    if (!forced && GetTexture()->IsCreated())
    {
        const bool still = std::isfinite(m_LastPitch) && std::isfinite(m_LastYaw) &&
                           std::fabs(WrapAngle(pitch - m_LastPitch)) < kStillAngle &&
                           std::fabs(WrapAngle(yaw - m_LastYaw)) < kStillAngle;
        if (still)
        {
            ++m_StillCount;
            return false;
        }
        // With the count left at its limit, the next update would go straight back to the
        // mip-mapped texture.
        m_StillCount = 0;
        if (m_UseMipMapped)
        {
            m_UseMipMapped = false;
            switched = true;
        }
    }
    Render(camera, pitch, yaw);
    return switched;
}

void TreeImposterAtlas::Render(Camera& camera, float pitch, float yaw)
{
    m_LastPitch = pitch;
    m_LastYaw = yaw;
    Transform* transform = static_cast<Transform*>(m_CameraObject->QueryTransform());
    // Roll is left out, so rolling the camera alone leaves the picture as it is. The angles are
    // radians up to here, while this setter takes degrees.
    transform->SetRotation(Vector3f(pitch * kRadiansToDegrees, yaw * kRadiansToDegrees, 0.0f));
    m_CameraMatrix = m_Camera->GetWorldToCameraMatrix();
    m_Camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    m_Camera->SetClearFlags(2);
    CameraManager* cameras = GetCameraManager();
    // Remembered and put back at the end, since Render runs in the middle of another camera's
    // frame.
    Camera* previous = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr;
    if (cameras != nullptr)
        cameras->SetCurrentCamera(m_Camera);
    RenderTexture* target = GetTexture();
    RenderTexture::SetActive(target, 0, -1, 0);
    if (GfxDevice* device = GetGfxDevice())
    {
        // The whole target is cleared once, before any cell narrows the viewport. Alpha 0 in the
        // background keeps texels without a tree transparent.
        device->SetViewport(0, 0, target->GetDataWidth(), target->GetDataHeight());
        device->Clear(kClearAll, m_Camera->GetBackgroundColor(), 1.0f, 0);
    }
    if (RenderSettings* settings = GetRenderSettings())
        settings->SetupAmbient();
    const std::vector<RuntimeTreePrototype>& prototypes = m_Database->GetRuntimePrototypes();
    for (size_t i = 0; i < prototypes.size() && i < m_Rects.size(); ++i)
        RenderPrototype(m_Rects[i], prototypes[i]);
    RenderTexture::SetActive(nullptr, 0, -1, 0);
    if (cameras != nullptr)
        cameras->SetCurrentCamera(previous);
    (void)camera;
}

void TreeImposterAtlas::RenderPrototype(const Rectf& rect, const RuntimeTreePrototype& prototype)
{
    Mesh* mesh = prototype.mesh.Get();
    if (prototype.imposterMaterials.empty() || mesh == nullptr)
        return;
    Transform* transform = static_cast<Transform*>(m_CameraObject->QueryTransform());
    const Quaternionf rotation = transform->GetRotation();
    const float back = -2.0f * (prototype.treeVisibleHeight + prototype.treeWidth);
    // Aims at the middle of the visible part, then steps back against the view direction:
    // treeHeight 10 and treeVisibleHeight 8 put the aim at height 6. The rotation must already be
    // the one set by Render.
    transform->SetPosition(Vector3f(0.0f, prototype.treeHeight - prototype.treeVisibleHeight / 2.0f, 0.0f) +
                           RotateVectorByQuat(rotation, Vector3f(0.0f, 0.0f, back)));
    m_Camera->SetClearFlags(4);
    m_Camera->SetNormalizedViewportRect(rect);
    m_Camera->SetAspect(std::min(prototype.treeAspectRatio, 1.0f));
    // The orthographic size is half the view height, so a cell spans the larger of visible height
    // and width. The billboard quads of the tree renderer are sized by the same maximum, and the
    // two must stay in step.
    m_Camera->SetOrthographicSize(std::max(prototype.treeVisibleHeight, prototype.treeWidth) / 2.0f);
    GfxDevice* device = GetGfxDevice();
    RenderTexture* target = GetTexture();
    if (device == nullptr || target == nullptr)
        return;
    device->SetViewport(int(rect.x * float(target->GetDataWidth())), int(rect.y * float(target->GetDataHeight())),
                        int(rect.width * float(target->GetDataWidth())),
                        int(rect.height * float(target->GetDataHeight())));
    device->SetProjectionMatrix(m_Camera->GetProjectionMatrix());
    device->SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
    Matrix4x4f identity;
    for (size_t i = 0; i < prototype.imposterMaterials.size(); ++i)
    {
        Material* material = prototype.imposterMaterials[i];
        if (material == nullptr)
            continue;
        for (int pass = 0; pass < material->GetPassCount(); ++pass)
            if (const VertexChannelBinding* channels = material->SetPass(pass))
                DrawMeshNow(*channels, *mesh, identity, int(i));
    }
}

void TreeImposterAtlas::GetBlendFactors(float& f1, float& f2) const
{
    float a = m_LastPitch * 180.0f / kAtlasPi;
    if (a > 90.0f)
        a -= 360.0f;
    // A pitch of 350 degrees becomes -10 and gives about 0.015.
    f1 = 1.0f - std::cos(a * kAtlasPi / 180.0f);
    float smooth = 0.0f;
    if (std::fabs(a) >= 40.0f)
    {
        const float s = std::clamp((std::fabs(a) - 40.0f) / 50.0f, 0.0f, 1.0f);
        smooth = 3.0f * s * s - 2.0f * s * s * s;
    }
    // Up to 40 degrees of pitch this stays at 0.1; 65 degrees gives s = 0.5 and a factor of 0.5,
    // and 90 degrees gives 1.
    f2 = std::max(smooth, 0.1f);
}
