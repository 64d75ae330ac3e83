#pragma once
// Camera (class 20): one view of the scene. It describes where it draws (a
// normalized rectangle of the screen or of its target buffers, a target
// display), how it projects (field of view or orthographic size, near and far
// planes, aspect, or an explicit matrix), what it shows (culling mask, layer
// cull distances, occlusion culling, rendering path, clear flags and colour)
// and its order among cameras (depth). Its matrices are cached behind dirty
// flags: transform changes dirty the view, projection changes the projection,
// and the getters recompute on demand.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Camera/ImageFilterList.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/Behaviour.h"

class CameraCullOutput;
struct CullingRequest;
struct Plane;
struct SceneCullingParameters;

class Camera : public Behaviour
{
public:
    static constexpr int kClassID = kCameraClassID;
    static constexpr int kMaxColorTargets = 4;
    static constexpr int kLayerCount = 32;

    enum ClearFlags
    {
        kClearSkybox = 1,
        kClearSolidColor = 2,
        kClearDepthOnly = 3,
        kClearNothing = 4,
    };
    // Bits of the depth texture mode: the textures the camera draws for its shaders.
    enum DepthTextureMode
    {
        kDepthTextureDepth = 1,
        kDepthTextureDepthNormals = 2,
    };

    explicit Camera(MemoryLabel label);
    ~Camera() override;

    // ---- life cycle ----
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Rendering path clamped to -1 .. 2, near and far planes kept apart; values that are
    // not finite return to their defaults.
    void CheckConsistency() override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AddToManager() override;
    void RemoveFromManager() override;
    // The "OnTransformChanged" handler.
    void TransformChanged();

    // ---- matrices ----
    const Matrix4x4f& GetWorldToCameraMatrix();
    Matrix4x4f GetCameraToWorldMatrix();
    const Matrix4x4f& GetProjectionMatrix();
    const Matrix4x4f& GetWorldToClipMatrix();
    // An oblique matrix keeps the frustum source; a plain one replaces it.
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsImplicitProjection() const { return m_ImplicitProjection; }
    bool IsImplicitWorldToCamera() const { return m_ImplicitWorldToCamera; }
    const Matrix4x4f& GetFrustumSourceProjection() const { return m_FrustumSourceProjection; }
    void ResetAspect();
    void SetAspect(float aspect);
    float GetAspect() const { return m_Aspect; }
    void WindowSizeChanged();
    // The implicit projection with other planes, without touching the cache.
    Matrix4x4f CalculateProjection(float zNear, float zFar) const;
    Matrix4x4f CalculateProjectionForNearPlane(float zNear) const;
    float GetProjectionNear();
    float GetProjectionFar();
    Vector3f GetPosition() const;

    // ---- rectangles and targets ----
    // The target texture when it resolves, else null.
    Object* GetTargetTexture() const;
    int32_t GetTargetTextureID() const { return m_TargetTexture; }
    // Whether the camera draws once per eye: no target texture and a stereoscopic screen.
    bool GetStereoEnabled() const;
    // In pixels of the target; the script API reads it window relative.
    Rectf GetPixelRect(bool windowRelative) const;
    // The rectangle drawn into: the pixel rectangle, or the whole of a texture bound in place of the
    // camera's own target.
    Rectf GetRenderRect() const;
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    // Back to the device's back buffer (a screen went away). Render textures add the texture form.
    void SetTargetTexture(std::nullptr_t);
    // colorTextures parallel to colorSurfaces (null entries for back-buffer surfaces); count is at most 4.
    void SetTargetBuffers(Object* texture, int count, const RenderSurfaceHandle* colorSurfaces,
                          RenderSurfaceHandle depthSurface, Object* const* colorTextures);
    RenderSurfaceHandle GetColorTargetSurface(int index) const { return m_ColorSurfaces[index]; }
    int GetColorTargetCount() const { return m_ColorTargetCount; }
    RenderSurfaceHandle GetDepthTargetSurface() const { return m_DepthSurface; }
    uint32_t GetTargetDisplay() const { return m_TargetDisplay; }
    // Display 0 is the only one this platform drives: a camera that targets another is reported once
    // and draws to display 0.
    void ActivateTargetDisplay();
    bool IsValidToRender() const;

    // ---- coordinate conversions ----
    Vector3f WorldToScreenPoint(const Vector3f& point, bool* canProject = nullptr);
    Vector3f ScreenToWorldPoint(const Vector3f& point);
    Vector3f WorldToViewportPoint(const Vector3f& point);
    Vector3f ScreenToViewportPoint(const Vector3f& point) const;
    Vector3f ViewportToWorldPoint(const Vector3f& point);
    Vector2f ViewportToCameraPoint(const Vector3f& point);
    Ray ScreenPointToRay(const Vector2f& point);
    float CalculateFarPlaneWorldSpaceLength();

    // ---- settings ----
    float GetFov() const { return m_FieldOfView; }
    float GetNear() const { return m_NearClip; }
    float GetFar() const { return m_FarClip; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool orthographic);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    float GetDepth() const { return m_Depth; }
    // World units per second the camera moved over the last frame.
    const Vector3f& GetVelocity() const { return m_Velocity; }
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    const ColorRGBA& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBA& color) { m_BackGroundColor = color; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    int GetRenderingPath() const { return m_RenderingPath; }
    // -1 follows the player settings; other values outside 0 to 2 draw forward.
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    // HDR asked for, a device that renders into its HDR format, and no anti-aliasing unless on the
    // light pre-pass.
    bool CalculateUsingHDR() const;
    // Decided again at each render set-up; the loops and filters of the frame draw by it.
    bool UpdateUsingHDRThisFrame() { return m_UsingHDRThisFrame = CalculateUsingHDR(); }
    bool GetUsingHDRThisFrame() const { return m_UsingHDRThisFrame; }
    // The light pre-pass clears the stencil to 0 once its lights are drawn (not saved with the scene).
    bool GetClearStencilAfterLightingPass() const { return m_ClearStencilAfterLightingPass; }
    void SetClearStencilAfterLightingPass(bool clear) { m_ClearStencilAfterLightingPass = clear; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[kLayerCount]);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    int GetTransparencySortMode() const { return m_TransparencySortMode; }
    int32_t GetReplacementShader() const { return m_ReplacementShader; }
    const std::string& GetReplacementTag() const { return m_ReplacementTag; }
    bool IsCulling() const { return m_IsCulling; }
    uint32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(uint32_t mode) { m_DepthTextureMode = mode; }
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    // Filters of components on the camera's game object, run over its image.
    void AddImageFilter(const ImageFilter& filter) { m_ImageFilters.Add(filter); }
    void RemoveImageFilter(Object* object, ImageFilterFunction function) { m_ImageFilters.Remove(object, function); }
    const ImageFilterList& GetImageFilters() const { return m_ImageFilters; }

    // ---- culling ----
    // Culls with occlusion when the camera asks for it, and with lights and shadow casters.
    void Cull(CameraCullOutput& output);
    void CustomCull(const CullingRequest& request, CameraCullOutput& output);
    // 0 vertex-lit, 1 forward, 2 light pre-pass, with the fallbacks of the device.
    int CalculateRenderingPath() const;
    void CalculateCullingParameters(SceneCullingParameters& parameters);
    void SetupCullingParameters(SceneCullingParameters& parameters, const Plane* planes, int planeCount);
    // Planes of the clip matrix; near and far rebuilt from the camera unless its view is explicit
    // (or force is set). farPlaneBase is the far plane's distance term less the far distance.
    void CalculateFrustumPlanes(Plane planes[6], const Matrix4x4f& worldToClip, float& farPlaneBase, bool force,
                                float farDistance);

    // ---- rendering ----
    // Render flags: the camera manager passes kRenderSetTargetAndViewport.
    enum RenderFlags
    {
        kRenderEvenIfDisabled = 1,
        kRenderSetTargetAndViewport = 2,
        kRenderWithoutMessages = 32,
        kRenderKeepIntermediateRenderers = 64,
    };
    // Draws a culled output between "OnPreRender" and "OnPostRender" (unless kRenderWithoutMessages), then
    // drops the camera's intermediate renderers (unless kRenderKeepIntermediateRenderers). An output that
    // was not culled draws nothing; rendering a camera while it renders logs a warning and draws nothing.
    void Render(CameraCullOutput& output, int renderFlags);
    // Culls and renders once per eye, each eye's view moved sideways by half the separation and its
    // projection sheared to meet the other's at the convergence distance; the camera's own matrices
    // are back afterwards. Used instead of Cull and Render while GetStereoEnabled holds.
    void RenderStereo(int renderFlags);
    // Draws the screen-space elements of the camera's GUI layer, through the installed hook.
    void RenderGUILayer();

    // Class callbacks: the message handler and the renamed field.
    static void InitializeClass();

private:
    // The repairs of CheckConsistency that concern the camera's own fields; also run after a read.
    void RepairStoredValues();
    void SetDirty(bool worldToCamera, bool projection);
    void WarnIfHDRUnsupported();
    // Both explicit: what one eye of RenderStereo sees through.
    void InstallEyeMatrices(const Matrix4x4f& worldToCamera, const Matrix4x4f& projection);
    void ReinsertIntoManager();
    Vector3f GetCameraAxisZ();
    bool Unproject(const Vector3f& point, Vector3f& world);

    Matrix4x4f m_WorldToCameraMatrix;
    Matrix4x4f m_ProjectionMatrix;
    Matrix4x4f m_WorldToClipMatrix;
    Matrix4x4f m_FrustumSourceProjection;
    int32_t m_TargetTexture = 0;
    RenderSurfaceHandle m_ColorSurfaces[kMaxColorTargets] = {};
    int32_t m_ColorTargetCount = 1;
    RenderSurfaceHandle m_DepthSurface = nullptr;
    Object* m_ColorTextures[kMaxColorTargets] = {};
    uint32_t m_TargetDisplay = 0;
    // The last target display reported as missing (0: none).
    uint32_t m_ReportedTargetDisplay = 0;
    int32_t m_ReplacementShader = 0;
    std::string m_ReplacementTag;
    IntermediateRenderers m_IntermediateRenderers;
    ImageFilterList m_ImageFilters;
    uint32_t m_ClearFlags = kClearSkybox;
    ColorRGBA m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_Depth = 0.0f;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    float m_OrthographicSize = 5.0f;
    float m_FieldOfView = 60.0f;
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    int32_t m_RenderingPath = -1;
    float m_LayerCullDistances[kLayerCount] = {};
    float m_Aspect = 1.0f;
    int32_t m_TransparencySortMode = 0;
    int32_t m_CubeMapFace = -1;
    uint32_t m_DepthTextureMode = 0;
    bool m_WorldToCameraDirty = true;
    bool m_ProjectionDirty = true;
    bool m_WorldToClipDirty = true;
    bool m_ImplicitWorldToCamera = true;
    bool m_ImplicitProjection = true;
    bool m_ImplicitFrustumSource = true;
    bool m_ImplicitAspect = true;
    bool m_Orthographic = false;
    bool m_OcclusionCulling = true;
    bool m_LayerCullSpherical = false;
    bool m_HDR = false;
    bool m_UsingHDRThisFrame = false;
    bool m_IsRendering = false;
    bool m_IsCulling = false;
    bool m_ClearStencilAfterLightingPass = false;
    float m_StereoSeparation = 0.022f;
    float m_StereoConvergence = 10.0f;
};

// The step that draws one culled camera. The drawing subsystems install it; until then a
// camera draws nothing.
typedef void (*CameraRenderStep)(Camera& camera, CameraCullOutput& output, int renderFlags);
void SetCameraRenderStep(CameraRenderStep step);
// What RenderGUILayer runs: installed by the text and GUI subsystem, which sits above the camera.
typedef void (*CameraGUILayerHook)(Camera& camera);
void SetCameraGUILayerHook(CameraGUILayerHook hook);

// The number of connected displays (at least 1); the shell installs its count.
typedef int (*DisplayCountProvider)();
void SetDisplayCountProvider(DisplayCountProvider provider);
int GetTargetDisplayCount();

void RegisterCameraClass();
