#pragma once
// The forward render loop: every material slot of every visible renderer
// becomes a render item; queues up to 2500 are drawn first, front to back by
// material, then the rest back to front. Each item is drawn with the forward
// passes of its shader: the base pass lit by the main light, SH and vertex
// lights, one additive pass per extra pixel light, and the unlit passes; shaders
// with only vertex-lit passes draw those by the object's lightmap state.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/RenderLoop/RenderItem.h"

class Camera;
class CameraCullOutput;
class GfxDevice;
struct ActiveLightList;
struct CulledRendererEntry;
struct ForwardLightSet;
struct ForwardLightSetRequest;
struct ForwardShadows;
struct ObjectLightLists;

// What the sort and the lighting need of the camera.
struct RenderView
{
    Vector3f position;
    Matrix4x4f worldToCamera;
    // Transparent items by depth along the view (orthographic cameras, sort mode 2) rather than
    // by squared distance to the camera (perspective cameras, sort mode 1).
    bool sortByViewDepth = false;
    // The camera's rectangle in pixels of the bound target; additive lights scissor to their part of it.
    Rectf cameraRect;
    // The camera's active lights and the per-entry light lists; null: the objects get only the ambient.
    const ActiveLightList* activeLights = nullptr;
    const ObjectLightLists* objectLights = nullptr;
    // Shadows for the opaque items: the maps are rendered before them, then rebindTarget binds the
    // camera's target and matrices again. Null: no shadows.
    ForwardShadows* shadows = nullptr;
    void (*rebindTarget)(void* data) = nullptr;
    void* rebindData = nullptr;
    // Each draw on its own: consecutive equal states still share one pass set-up, but only statically
    // batched renderers are batched.
    bool noBatching = false;
    // The opaque items draw over what the target already holds (the pre-pass's leftovers) rather
    // than over the camera's clear. The transparent items always do.
    bool opaqueKeepsTarget = false;
    // The passes a call stands for, each drawing the camera manager's custom renderables of its
    // queue range ([0, 2501) and [2501, 5000)) among its items: both on the forward path; the
    // pre-pass path draws its leftovers and its transparent items in calls of their own.
    bool opaquePass = true;
    bool transparentPass = true;
};
RenderView GetRenderView(Camera& camera);

// The light set of the request's entry (a visible entry of the output) from the view's lights and
// the entry's light list; without them the entry gets only the ambient.
void BuildEntryLightSet(const RenderView& view, const CameraCullOutput& output, ForwardLightSetRequest& request,
                        ForwardLightSet& out);
// The light probes' coefficients at a renderer that uses them, searched from its remembered cell;
// false for renderers that use none or when the scene has no probes.
bool InterpolateEntryProbes(const CulledRendererEntry& entry, float out[27]);
// Items of one culling output, split at queue 2500 into opaque and transparent lists. Renderers
// whose world matrix is not finite or has no volume (scaled to zero) give none.
void BuildRenderItems(const RenderView& view, const CameraCullOutput& output, std::vector<RenderItem>& opaque,
                      std::vector<RenderItem>& transparent);
// Both: sorting layer, sorting order, queue. Opaque then: lightmap, static batch (descending), material
// slot, shader, material, near to far, the renderer's distance-sort value (descending), culling
// order. Transparent then: far to near, the distance-sort value, and the opaque state keys.
void SortOpaqueItems(std::vector<RenderItem>& items);
void SortTransparentItems(std::vector<RenderItem>& items);
// Whether a pass of the given light mode draws: the required option bits must all be on; vertex
// subshaders draw their unlit pass and the vertex pass that fits the lightmap state, others the
// unlit and base passes, and the additive pass only with additive lights.
bool IsForwardPassUsable(uint32_t optionMask, uint32_t requiredMask, int passType, bool lightmapped, bool rgbmLightmaps,
                         bool vertexSubShader, bool hasAdditiveLights);
// The per-object "zelvo_Scale" = (0, 0, LOD fade, inverse scale); "ENABLE_LOD_FADE" is on unless the
// fade is exactly 0.999, which culling writes for objects not fading between levels.
void SetLODFadeAndInverseScale(GfxDevice& device, float lodFade, float inverseScale);
// The same with the keyword's index looked up once by the caller (GetShaderKeywordIndex("ENABLE_LOD_FADE")).
void SetLODFadeAndInverseScale(GfxDevice& device, float lodFade, float inverseScale, int lodFadeKeyword);
// Called between the opaque and the transparent items (the opaque image filters run there).
typedef void (*AfterOpaqueFunction)(void* userData);
// Draws one camera's items with the view and projection already set on the device.
void RenderForwardScene(const RenderView& view, const CameraCullOutput& output, AfterOpaqueFunction afterOpaque = nullptr,
                        void* userData = nullptr);
// The same for item lists already built from the output (sorted here).
void RenderForwardItems(const RenderView& view, const CameraCullOutput& output, std::vector<RenderItem>& opaque,
                        std::vector<RenderItem>& transparent, AfterOpaqueFunction afterOpaque = nullptr,
                        void* userData = nullptr);
