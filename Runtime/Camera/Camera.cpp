/*
 * Holds a camera's settings and derives its matrices, pixel rectangle and render targets from
 * them. The view, projection and clip matrices are cached behind dirty flags: changes mark them
 * and the getters rebuild them on demand, while a matrix set by hand is returned as it stands. The
 * aspect ratio likewise follows the target until SetAspect fixes it. Render checks the camera,
 * sends the script messages and leaves the drawing to an installed step. RenderStereo culls and
 * renders once per eye with temporary matrices and then restores the camera's own.
 */
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/SceneCullingParameters.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/Math/MathUtility.h"
#include "Runtime/Math/RectInt.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/TimeManager.h"

namespace camera_detail
{
// These hooks start out null and are filled by the setters further down. Without a render step
// Render returns before it sends any message; without a display provider one display is assumed.
CameraRenderStep g_RenderStep = nullptr;
CameraGUILayerHook g_GUILayerHook = nullptr;
DisplayCountProvider g_DisplayCount = nullptr;

const ColorRGBA kDefaultBackground(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
// Applied to perspective cameras only; an orthographic near plane may be zero or negative.
constexpr float kMinimumNear = 0.01f;
constexpr float kMinimumPlaneSeparation = 0.01f;
constexpr float kProjectionEpsilon = 1e-7f;

// The cast holds because InitializeClass registers this handler under the camera's class ID.
void CameraTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Camera*>(receiver)->TransformChanged();
}

void RegisterCameraRecord()
{
    // The camera's record names Behaviour as its parent, so that record is put in place first.
    RegisterBaseClassIfMissing(kBehaviourClassID);
    Object::RegisterClass(kCameraClassID, kBehaviourClassID, "Camera", sizeof(Camera), ProduceObject<Camera>, false);
}

bool IsFinite(float value)
{
    return std::isfinite(value);
}

bool DeviceRendersIntoHDR(const GfxDevice& device)
{
    const int format = device.GetDefaultHDRRTFormat();
    // The format is used as an index, so the range is tested before the table is read; a format
    // outside it counts as unsupported.
    return format >= 0 && format < kRenderTextureFormatCount && GetDeviceCaps().renderTargetFormatSupported[format];
}

// Replaces a value that is not finite by its default.
void Repair(float& value, float fallback)
{
    if (!IsFinite(value))
        value = fallback;
}
}  // namespace camera_detail

using namespace camera_detail;

Camera::Camera(MemoryLabel label) : Behaviour(label)
{
    if (GfxDevice* device = GetGfxDevice())
    {
        m_ColorSurfaces[0] = device->GetBackBufferColorSurface();
        m_DepthSurface = device->GetBackBufferDepthSurface();
    }
    // Reset restores settings but leaves the surfaces chosen above alone, so resetting a camera
    // does not change where it draws.
    Reset();
}

Camera::~Camera()
{
    m_IntermediateRenderers.Clear(0);
}

// ---- life cycle ----

void Camera::Reset()
{
    Behaviour::Reset();
    m_ClearFlags = kClearSkybox;
    m_BackGroundColor = kDefaultBackground;
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_Orthographic = false;
    m_OrthographicSize = 5.0f;
    m_Depth = 0.0f;
    m_RenderingPath = -1;
    m_HDR = false;
    m_Aspect = 1.0f;
    m_TransparencySortMode = 0;
    m_TargetDisplay = 0;
    SetDirty(true, true);
}

void Camera::CheckConsistency()
{
    Behaviour::CheckConsistency();
    RepairStoredValues();
}

void Camera::RepairStoredValues()
{
    // Stored data may come from downloaded bundles: a value that is not a number would make
    // every matrix of the camera one.
    Repair(m_NearClip, 0.3f);
    Repair(m_FarClip, 1000.0f);
    Repair(m_FieldOfView, 60.0f);
    Repair(m_OrthographicSize, 5.0f);
    Repair(m_Depth, 0.0f);
    Repair(m_StereoSeparation, 0.022f);
    Repair(m_StereoConvergence, 10.0f);
    Rectf& rect = m_NormalizedViewPortRect;
    // One component that is not finite resets the whole rectangle to the full target.
    if (!IsFinite(rect.x) || !IsFinite(rect.y) || !IsFinite(rect.width) || !IsFinite(rect.height))
        rect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);

    m_RenderingPath = std::clamp(m_RenderingPath, -1, 2);
    // Near is settled before far because the far limit is derived from it. A perspective camera
    // stored with near 0.001 and far 0.005 ends up with near 0.01 and far 0.02.
    if (!m_Orthographic && m_NearClip < kMinimumNear)
        m_NearClip = kMinimumNear;
    if (m_FarClip < m_NearClip + kMinimumPlaneSeparation)
        m_FarClip = m_NearClip + kMinimumPlaneSeparation;
}

void Camera::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    // Loading can change the settings of a camera the manager already holds. One that is not yet
    // added needs nothing here, since AddToManager will see the loaded values.
    if ((mode & kPersistentManagerAwakeFromLoad) == 0 && IsAddedToManager())
        ReinsertIntoManager();
    SetDirty(true, true);
    // The loaded viewport rectangle may have other proportions. An aspect fixed by SetAspect is
    // kept.
    if (m_ImplicitAspect)
        ResetAspect();
    if (m_HDR)
        WarnIfHDRUnsupported();
}

void Camera::ReinsertIntoManager()
{
    if (CameraManager* manager = GetCameraManager())
    {
        // Removed before it is added, so that the manager does not hold the camera twice and can
        // place it afresh by its current settings.
        manager->RemoveCamera(*this);
        manager->AddCamera(*this);
    }
}

void Camera::AddToManager()
{
    if (CameraManager* manager = GetCameraManager())
        manager->AddCamera(*this);
    if (m_ImplicitAspect)
        ResetAspect();
    // Starting from the present position keeps the first Render from counting a move made before
    // this point as velocity.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    // Displays count from 0: with a single display, a camera that targets display 1 or higher is
    // disabled here.
    if (m_TargetDisplay >= static_cast<uint32_t>(GetTargetDisplayCount()))
        SetEnabled(false);
}

void Camera::ActivateTargetDisplay()
{
    // Only the last reported display is remembered, so repeated calls for one display warn once,
    // while a camera that goes from 1 to 2 and back to 1 warns at each change. Display 0 is never
    // reported.
    if (m_TargetDisplay == 0 || m_TargetDisplay == m_ReportedTargetDisplay)
        return;
    m_ReportedTargetDisplay = m_TargetDisplay;
    WarningStringObject("Camera '" + std::string(GetName()) + "' targets display " + std::to_string(m_TargetDisplay) +
                            ", which is not available: it draws to display 0.",
                        GetInstanceID());
}

void Camera::RemoveFromManager()
{
    if (CameraManager* manager = GetCameraManager())
        manager->RemoveCamera(*this);
}

// Only marks the matrices; however often the object moves, they are rebuilt once, when a getter
// next asks for them.
void Camera::TransformChanged()
{
    m_WorldToCameraDirty = true;
    m_WorldToClipDirty = true;
}

void Camera::SetDirty(bool worldToCamera, bool projection)
{
    if (worldToCamera)
        m_WorldToCameraDirty = true;
    if (projection)
        m_ProjectionDirty = true;
    // The clip matrix is the product of the other two, so it goes stale with either of them.
    m_WorldToClipDirty = true;
}

void Camera::WarnIfHDRUnsupported()
{
    QualitySettings* quality = GetQualitySettings();
    // This check and the next are independent, so one camera can log both warnings. They only
    // report; whether HDR is used is decided by CalculateUsingHDR.
    if (quality != nullptr && quality->GetCurrent().antiAliasing >= 1 && CalculateRenderingPath() == 1)
        WarningStringObject("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera "
                            "will render without HDR buffers. Disable Antialiasing in the Quality settings if you want "
                            "to use HDR.",
                            GetInstanceID());
    const GfxDevice* device = GetGfxDevice();
    if (device != nullptr && !DeviceRendersIntoHDR(*device))
        WarningStringObject("HDR RenderTexture format is not supported on this platform. This camera will render "
                            "without HDR buffers.",
                            GetInstanceID());
}

bool Camera::CalculateUsingHDR() const
{
    const GfxDevice* device = GetGfxDevice();
    if (!m_HDR || device == nullptr || !DeviceRendersIntoHDR(*device))
        return false;
    const QualitySettings* quality = GetQualitySettings();
    const int antiAliasing = quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
    // With antialiasing off any rendering path may use HDR; with it on only kRenderPathPrePass
    // may.
    return antiAliasing == 0 || CalculateRenderingPath() == kRenderPathPrePass;
}

// ---- matrices ----

const Matrix4x4f& Camera::GetWorldToCameraMatrix()
{
    // When the view was set by hand the flag is left set, so the transform is read again once the
    // view becomes implicit.
    if (m_WorldToCameraDirty && m_ImplicitWorldToCamera)
    {
        Matrix4x4f flipZ;
        // View space looks down negative z while the object's forward is positive z: a point 5
        // units ahead, at local z 5, lands at view z -5. Using the transform without its scale
        // keeps a scaled object from distorting the view.
        flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Matrix4x4f worldToLocal;
        GameObject* gameObject = GetGameObjectPtr();
        if (Transform* transform = gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr)
            worldToLocal = transform->GetWorldToLocalMatrixNoScale();
        MultiplyMatrices4x4(flipZ, worldToLocal, m_WorldToCameraMatrix);
        m_WorldToCameraDirty = false;
    }
    return m_WorldToCameraMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix()
{
    Matrix4x4f cameraToWorld;
    // Inverts the view matrix instead of reading the transform, so that a view set by hand is
    // respected here too.
    GetWorldToCameraMatrix().Invert(cameraToWorld);
    return cameraToWorld;
}

const Matrix4x4f& Camera::GetProjectionMatrix()
{
    if (m_ProjectionDirty && m_ImplicitProjection)
    {
        m_ProjectionMatrix = CalculateProjection(m_NearClip, m_FarClip);
        m_ProjectionDirty = false;
    }
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix()
{
    if (m_WorldToClipDirty)
    {
        // Both getters bring their own matrix up to date before the product is formed. The
        // projection stands on the left, so a point goes to view space first and to clip space
        // second.
        const Matrix4x4f projection = GetProjectionMatrix();
        MultiplyMatrices4x4(projection, GetWorldToCameraMatrix(), m_WorldToClipMatrix);
        m_WorldToClipDirty = false;
    }
    return m_WorldToClipMatrix;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjection = false;
    m_WorldToClipDirty = true;
    // Only a matrix with zeros in these two places becomes the frustum source. A tilted near plane
    // puts values there, and such a matrix leaves the earlier source in place for
    // CalculateProjectionForNearPlane.
    if (matrix.Get(2, 0) == 0.0f && matrix.Get(2, 1) == 0.0f)
    {
        m_FrustumSourceProjection = matrix;
        m_ImplicitFrustumSource = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = true;
    SetDirty(false, true);
}

void Camera::ResetAspect()
{
    Rectf rect = GetPixelRect(true);
    // A target of 1920 by 1080 gives about 1.78. A rectangle without height gives 1 instead of a
    // division by zero.
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    SetDirty(false, true);
    m_ImplicitAspect = true;
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    SetDirty(false, true);
    // From here on a change of window, viewport or target leaves the aspect alone, until
    // ResetAspect is called.
    m_ImplicitAspect = false;
}

void Camera::WindowSizeChanged()
{
    if (m_ImplicitAspect)
        ResetAspect();
}

Matrix4x4f Camera::CalculateProjection(float zNear, float zFar) const
{
    Matrix4x4f projection;
    // The orthographic size is half the visible height: size 5 with aspect 2 spans -10 to 10
    // across and -5 to 5 upwards.
    if (m_Orthographic)
        projection.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                            m_OrthographicSize, zNear, zFar);
    else
        projection.SetPerspective(m_FieldOfView, m_Aspect, zNear, zFar);
    return projection;
}

Matrix4x4f Camera::CalculateProjectionForNearPlane(float zNear) const
{
    if (m_ImplicitFrustumSource)
        return CalculateProjection(zNear, m_FarClip);
    const Matrix4x4f& source = m_FrustumSourceProjection;
    const float cameraNear = m_NearClip;
    // Recovers the near rectangle from the matrix, then scales it to the new distance, which keeps
    // the angles of view. With a camera near of 0.5, entry (0,0) of 1 and entry (0,2) of 0.2, the
    // width is 1, the right fraction 0.6, right 0.6 and left -0.4. For a zNear of 1 the scale is
    // 2, giving 1.2 and -0.8. The camera's near distance must not be zero, as it is a divisor.
    const float width = 2.0f * cameraNear / source.Get(0, 0);
    const float height = 2.0f * cameraNear / source.Get(1, 1);
    const float rightFraction = (source.Get(0, 2) + 1.0f) * 0.5f;
    const double topFraction = (static_cast<double>(source.Get(1, 2)) + 1.0) * 0.5;
    float right = rightFraction * width;
    float left = width * (rightFraction - 1.0f);
    float top = static_cast<float>(topFraction * height);
    float bottom = static_cast<float>(static_cast<double>(height) * (topFraction - 1.0));
    const float scale = zNear / cameraNear;
    Matrix4x4f projection;
    projection.SetFrustum(left * scale, right * scale, top * scale, bottom * scale, zNear, m_FarClip);
    return projection;
}

float Camera::GetProjectionNear()
{
    const Matrix4x4f& p = GetProjectionMatrix();
    // The distance is read from the matrix only when that was set by hand and has none of these
    // off-diagonal terms; otherwise the near setting is the answer.
    if (m_ImplicitProjection || p.Get(0, 1) != 0.0f || p.Get(0, 2) != 0.0f || p.Get(1, 0) != 0.0f ||
        p.Get(1, 2) != 0.0f || p.Get(2, 0) != 0.0f || p.Get(2, 1) != 0.0f)
        return m_NearClip;
    // The near plane is the sum of rows 3 and 2, and its offset divided by the length of its
    // normal is the distance. With (2,2) = -2, (2,3) = -3, (3,2) = -1 and (3,3) = 0, z is -3 and
    // the result is 3 / 3 = 1.
    const float x = p.Get(3, 0) + p.Get(2, 0);
    const float y = p.Get(3, 1) + p.Get(2, 1);
    const float z = p.Get(3, 2) + p.Get(2, 2);
    return -(p.Get(3, 3) + p.Get(2, 3)) / std::sqrt(x * x + y * y + z * z);
}

float Camera::GetProjectionFar()
{
    const Matrix4x4f& p = GetProjectionMatrix();
    if (m_ImplicitProjection || p.Get(0, 1) != 0.0f || p.Get(0, 2) != 0.0f || p.Get(1, 0) != 0.0f ||
        p.Get(1, 2) != 0.0f || p.Get(2, 0) != 0.0f || p.Get(2, 1) != 0.0f)
        return m_FarClip;
    // The far plane is row 3 minus row 2. The matrix of the near example gives z = 1 and so a
    // distance of 3 / 1 = 3.
    const float x = p.Get(3, 0) - p.Get(2, 0);
    const float y = p.Get(3, 1) - p.Get(2, 1);
    const float z = p.Get(3, 2) - p.Get(2, 2);
    return (p.Get(3, 3) - p.Get(2, 3)) / std::sqrt(x * x + y * y + z * z);
}

Vector3f Camera::GetPosition() const
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

// ---- rectangles and targets ----

Object* Camera::GetTargetTexture() const
{
    // The texture is kept as an instance ID and looked up on each call; 0 stands for no texture.
    return m_TargetTexture != 0 ? ResolveInstanceID(m_TargetTexture) : nullptr;
}

bool Camera::GetStereoEnabled() const
{
    const ScreenManager* screen = GetScreenManager();
    return GetTargetTexture() == nullptr && screen != nullptr && screen->IsStereoscopic();
}

Rectf Camera::GetPixelRect(bool windowRelative) const
{
    Rectf target;
    RenderSurfaceHandle surface = m_ColorSurfaces[0];
    if (GetTargetTexture() != nullptr || surface != nullptr)
    {
        // A target texture's size is that of its colour surface.
        if (surface != nullptr)
            target = Rectf(0.0f, 0.0f, static_cast<float>(surface->width), static_cast<float>(surface->height));
    }
    else if (CameraManager* manager = GetCameraManager())
    {
        // Secondary displays report no size on this platform.
        const Rectf& window = manager->GetWindowRect();
        // The relative form drops the window's own offset and keeps its size, which is all
        // ResetAspect needs.
        target = windowRelative ? Rectf(0.0f, 0.0f, window.width, window.height) : window;
    }
    const Rectf& n = m_NormalizedViewPortRect;
    // On a target of 800 by 600 at the origin, a viewport of (0.5, 0, 0.5, 1) becomes (400, 0,
    // 400, 600). One with x 0.75 and width 0.5 would run from 600 to 1000, past the target's edge,
    // hence the clamp.
    Rectf result(target.x + n.x * target.width, target.y + n.y * target.height, n.width * target.width,
                 n.height * target.height);
    ClampRectToRect(result, target);
    return result;
}

Rectf Camera::GetRenderRect() const
{
    // A texture bound in place of the camera's own target (the image filters' temporary one) is the
    // camera's size and drawn whole from its origin.
    if (const GfxDevice* device = GetGfxDevice(); device != nullptr && device->GetActiveRenderTexture() != nullptr)
    {
        RenderSurfaceHandle active = device->GetActiveRenderColorSurface(0);
        if (active != nullptr && active != m_ColorSurfaces[0])
            return Rectf(0.0f, 0.0f, static_cast<float>(active->width), static_cast<float>(active->height));
    }
    return GetPixelRect(false);
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetTargetTexture(std::nullptr_t)
{
    GfxDevice* device = GetGfxDevice();
    RenderSurfaceHandle color = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
    RenderSurfaceHandle depth = device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
    Object* noTexture = nullptr;
    // One colour slot is passed even when there is no device, in which case its surface is null.
    SetTargetBuffers(nullptr, 1, &color, depth, &noTexture);
}

void Camera::SetTargetBuffers(Object* texture, int count, const RenderSurfaceHandle* colorSurfaces,
                              RenderSurfaceHandle depthSurface, Object* const* colorTextures)
{
    count = std::clamp(count, 0, kMaxColorTargets);
    const int32_t textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    // ID 0 covers every target without a texture, so in that case the surfaces themselves are
    // compared. For a texture the matching ID alone ends the call.
    if (textureID == m_TargetTexture)
    {
        if (texture != nullptr)
            return;
        bool unchanged = count == m_ColorTargetCount && depthSurface == m_DepthSurface;
        for (int i = 0; unchanged && i < count; ++i)
            unchanged = colorSurfaces[i] == m_ColorSurfaces[i];
        if (unchanged)
            return;
    }
    m_TargetTexture = textureID;
    // Slots from count upwards are cleared, so going from three targets to one leaves no old
    // surface in slots 1 and 2.
    for (int i = 0; i < kMaxColorTargets; ++i)
    {
        m_ColorSurfaces[i] = i < count ? colorSurfaces[i] : nullptr;
        m_ColorTextures[i] = i < count ? colorTextures[i] : nullptr;
    }
    m_ColorTargetCount = count;
    m_DepthSurface = depthSurface;
    // Has to follow the assignments above, because ResetAspect measures the new target through
    // them.
    if (m_ImplicitAspect)
        ResetAspect();
    if (IsAddedToManager())
        ReinsertIntoManager();
}

bool Camera::IsValidToRender() const
{
    const Rectf& r = m_NormalizedViewPortRect;
    if (!(r.width > 1e-5f) || !(r.height > 1e-5f))
        return false;
    // The viewport must overlap the unit square: x 1.2 lies wholly to the right, and x -0.5 with
    // width 0.5 ends exactly at 0, so both are refused.
    if (!(r.x < 1.0f) || !(r.x + r.width > 0.0f) || !(r.y < 1.0f) || !(r.y + r.height > 0.0f))
        return false;
    if (!(m_FarClip > m_NearClip))
        return false;
    if (!m_Orthographic && !(m_NearClip > 0.0f))
        return false;
    // Only the magnitude is tested, so a negative size or field of view passes this check.
    const float size = m_Orthographic ? m_OrthographicSize : m_FieldOfView;
    // Written as "not at least" so that values that are not numbers fail too.
    if (!(std::fabs(size) >= 1e-6f))
        return false;
    // Planes near the float limit overflow the projection: as degenerate as planes that meet.
    const Matrix4x4f projection = m_ImplicitProjection ? CalculateProjection(m_NearClip, m_FarClip) : m_ProjectionMatrix;
    // The matrix is calculated into a local because GetProjectionMatrix would write to the cache,
    // which a const method cannot do.
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(projection[i]))
            return false;
    return true;
}

void Camera::SetLayerCullDistances(const float distances[kLayerCount])
{
    // An array parameter is only a pointer, so the caller must supply kLayerCount values; that
    // many are read in any case.
    std::copy(distances, distances + kLayerCount, m_LayerCullDistances);
}

// ---- settings ----

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    SetDirty(false, true);
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    SetDirty(false, true);
}

// ---- rendering ----

void Camera::Render(CameraCullOutput& output, int renderFlags)
{
    // The output must already have been filled by a cull; a camera whose settings cannot give an
    // image is passed over without a message.
    if (!output.isCulled || !IsValidToRender())
        return;
    if (m_IsRendering)
    {
        WarningStringObject("Attempting to render from a camera that is currently rendering. Create a copy of the "
                            "camera (Camear.CopyFrom) if you wish to do this.",
                            GetInstanceID());
        return;
    }
    if (g_RenderStep == nullptr)
        return;
    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManager();
    // Moving 0.5 units in a frame of 0.02 seconds gives 0.5 * 50 = 25 units per second. Without a
    // time manager the velocity is zero.
    m_Velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    m_LastPosition = position;
    const int instanceID = GetInstanceID();
    const bool sendMessages = (renderFlags & kRenderWithoutMessages) == 0;
    // Still rendering while "OnPostRender" runs, so that a script rendering this camera from there is refused.
    m_IsRendering = true;
    MessageData data;
    if (sendMessages)
    {
        SendMessage(kOnPreRender, data);
        // The script may have destroyed the camera.
        if (Object::IDToPointer(instanceID) != this)
            return;
    }
    g_RenderStep(*this, output, renderFlags);
    if (sendMessages)
    {
        SendMessage(kOnPostRender, data);
        if (Object::IDToPointer(instanceID) != this)
            return;
    }
    m_IsRendering = false;
    if ((renderFlags & kRenderKeepIntermediateRenderers) == 0)
        m_IntermediateRenderers.Clear(0);
}

void Camera::RenderStereo(int renderFlags)
{
    // These are copies, since InstallEyeMatrices overwrites the very members the getters refer to.
    const Matrix4x4f view = GetWorldToCameraMatrix();
    const Matrix4x4f projection = GetProjectionMatrix();
    const bool implicitView = m_ImplicitWorldToCamera;
    const bool implicitProjection = m_ImplicitProjection;
    // An eye's projection must not stay behind as the frustum the sky's near-plane projection comes from.
    const Matrix4x4f frustumSource = m_FrustumSourceProjection;
    const bool implicitFrustumSource = m_ImplicitFrustumSource;

    const float separation = m_StereoSeparation;
    const float shear = -(separation * 0.5f * m_NearClip / m_StereoConvergence) /
                        (m_NearClip * std::tan(m_FieldOfView * 0.5f * kDeg2Rad) * m_Aspect);
    Matrix4x4f eyeViews[2] = {view, view};
    Matrix4x4f eyeProjections[2] = {projection, projection};
    const int instanceID = GetInstanceID();
    CameraCullOutput outputs[2];
    // Both eyes are culled before either is drawn, each with its own matrices in place. The
    // drawing loop therefore has to install them again.
    for (int eye = 0; eye < 2; ++eye)
    {
        // Eye 0 gets -1 and eye 1 gets +1, so with a separation of 0.022 the two views are shifted
        // by -0.011 and +0.011.
        const float side = static_cast<float>(2 * eye - 1);
        eyeViews[eye].Get(0, 3) += side * 0.5f * separation;
        eyeProjections[eye].Get(0, 2) += side * shear;
        InstallEyeMatrices(eyeViews[eye], eyeProjections[eye]);
        Cull(outputs[eye]);
        // A culling script may have destroyed the camera.
        if (Object::IDToPointer(instanceID) != this)
            return;
    }
    // Tested after the culling, whose scripts may have disabled the camera. The matrices are
    // restored below either way.
    if (GetEnabled())
    {
        GfxDevice* device = GetGfxDevice();
        for (int eye = 0; eye < 2; ++eye)
        {
            if (device != nullptr)
                device->SetStereoTarget(eye);
            InstallEyeMatrices(eyeViews[eye], eyeProjections[eye]);
            // The second eye's output still points at the camera's one-frame renderers.
            Render(outputs[eye], renderFlags | (eye == 0 ? kRenderKeepIntermediateRenderers : 0));
            if (Object::IDToPointer(instanceID) != this)
            {
                // The camera's members can no longer be touched, so only the device's stereo
                // target is put back.
                if (device != nullptr)
                    device->SetStereoTarget(0);
                return;
            }
        }
        if (device != nullptr)
            device->SetStereoTarget(0);
    }
    m_WorldToCameraMatrix = view;
    m_ProjectionMatrix = projection;
    // The view's dirty flag was not cleared while the eye matrices were in place, so if the object
    // moved meanwhile an implicit view is rebuilt at the next read.
    m_ImplicitWorldToCamera = implicitView;
    m_ImplicitProjection = implicitProjection;
    m_FrustumSourceProjection = frustumSource;
    m_ImplicitFrustumSource = implicitFrustumSource;
    m_WorldToClipDirty = true;
}

// Marks both matrices as set by hand, so that the getters return them instead of rebuilding from
// the transform and settings. SetProjectionMatrix also marks the clip matrix stale, which covers
// the new view as well.
void Camera::InstallEyeMatrices(const Matrix4x4f& worldToCamera, const Matrix4x4f& projection)
{
    m_WorldToCameraMatrix = worldToCamera;
    m_ImplicitWorldToCamera = false;
    SetProjectionMatrix(projection);
}

void SetCameraRenderStep(CameraRenderStep step)
{
    g_RenderStep = step;
}

void Camera::RenderGUILayer()
{
    // With no hook installed the camera simply has no GUI layer to draw.
    if (g_GUILayerHook != nullptr)
        g_GUILayerHook(*this);
}

void SetCameraGUILayerHook(CameraGUILayerHook hook)
{
    g_GUILayerHook = hook;
}

void SetDisplayCountProvider(DisplayCountProvider provider)
{
    g_DisplayCount = provider;
}

int GetTargetDisplayCount()
{
    // A provider that reports 0 or less still yields 1, so AddToManager never disables a camera on
    // display 0.
    return g_DisplayCount != nullptr ? std::max(1, g_DisplayCount()) : 1;
}

// ---- class ----

void Camera::InitializeClass()
{
    RegisterMessageHandler(kCameraClassID, kOnTransformChanged, CameraTransformChanged, kIntMessageParameter);
    // Lets data stored under the older field name be read as the present one.
    RegisterRenamedField("Camera", "is ortho graphic", "orthographic");
}

void RegisterCameraClass()
{
    // Hands the two callbacks to the registry rather than calling them here.
    RegisterClassCallbacks(kCameraClassID, RegisterCameraRecord, Camera::InitializeClass, nullptr, nullptr);
}
