// The canvas module's frame: camera canvases placed, the managed will-render event, world-space
// and camera canvases handed to the render loop one batch at a time, overlay canvases drawn on the
// device after all cameras; and the two default UI materials.

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDraw.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatchBuilder.h"
#include "Runtime/UI/CanvasBatchSink.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasScriptMethods.h"
#include "Runtime/UI/ComponentTransform.h"

namespace canvasframe_detail
{
// Compare functions of the device's state tables.
constexpr float kCompareLessEqual = 4.0f;
constexpr float kCompareAlways = 8.0f;

CanvasBatchSink g_Sink = nullptr;

// Property IDs are looked up each time rather than kept: the shader runtime numbers names afresh
// when the engine starts again in the same process.
void SetGUIZTestMode(float mode)
{
    // The value is global and outlives the call, so each of the submit and draw steps sets its own
    // before it starts.
    Tintforge::GetGlobalProperties().SetFloat(Tintforge::GetPropertyID("zelvo_GUIZTestMode"), mode);
}

// Kept by instance ID: a material unloaded meanwhile is made again.
Material* DefaultMaterial(int& cachedID, const char* shaderName, const char* materialName)
{
    if (Material* cached = PPtr<Material>(cachedID).Get())
        return cached;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    // Nothing is cached on failure, so the next call looks for the shader again.
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(*shader, kCanvasHideAndDontSave);
    material->SetName(materialName);
    cachedID = material->GetInstanceID();
    return material;
}

// The batch's submesh exists: an oversized mesh has none.
bool HasSubmesh(const BatchedMeshData& record, int batch)
{
    return record.mesh != nullptr && batch < record.mesh->GetSubMeshCount();
}

// What a batch without a texture of its own draws: the white texture when its material has a
// "_MainTex" left empty (the device would otherwise sample whatever the last draw bound), null when
// the material's own texture or no texture property stands.
Texture* TextureInPlaceOfNone(Material* material, FastPropertyName mainTex)
{
    if (material == nullptr || !material->HasProperty(mainTex) || material->GetTexture(mainTex) != nullptr)
        return nullptr;
    return Texture2D::GetWhiteTexture();
}
}

using namespace canvasframe_detail;

void SetCanvasBatchSink(CanvasBatchSink sink)
{
    g_Sink = sink;
}

CanvasBatchSink GetCanvasBatchSink()
{
    return g_Sink;
}

// ---- the manager's frame steps ----

void CanvasManager::SendWillRenderCanvases()
{
    InvokeCanvasSendWillRenderCanvases();
}

void CanvasManager::SubmitWorldSpaceCanvases()
{
    SetGUIZTestMode(kCompareLessEqual);
    // Shared by the canvases of this step and raised before use, so the first batch gets 1 and
    // later root canvases continue where earlier ones stopped.
    uint16_t counter = 0;
    // Loops over a copy, so a change to the root list while a canvas is being prepared does not
    // invalidate the iteration.
    for (Canvas* canvas : std::vector<Canvas*>(m_RootCanvases))
        if (canvas->GetRenderMode() == Canvas::kWorldSpace)
            Canvas::SubmitForCameras(*canvas, nullptr, counter);
}

void CanvasManager::SubmitCameraCanvases()
{
    SetGUIZTestMode(kCompareLessEqual);
    uint16_t counter = 0;
    for (Canvas* canvas : std::vector<Canvas*>(m_RootCanvases))
        if (canvas->GetRenderMode() == Canvas::kScreenSpaceCamera)
            Canvas::SubmitForCameras(*canvas, canvas->GetCamera(), counter);
}

void CanvasManager::DrawOverlayCanvases()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // The cameras have drawn by now and may have left their own viewport set; overlays cover the
    // whole window.
    if (CameraManager* cameras = GetCameraManager())
    {
        RectInt viewport = RoundRectToInt(cameras->GetWindowRect());
        FlipRectForBackBuffer(*device, viewport);
        device->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    }
    SetGUIZTestMode(kCompareAlways);
    for (Canvas* canvas : std::vector<Canvas*>(m_RootCanvases))
        if (canvas->GetRenderMode() == Canvas::kScreenSpaceOverlay)
            Canvas::DrawOverlay(*canvas);
}

// ---- submission ----

uint32_t Canvas::GetSortingKey()
{
    // A nested canvas without an override takes the key of the nearest ancestor that has one, or
    // the root's. Order 2 on layer index 3 gives 0x00020003. The casts keep each half to 16 bits:
    // order -1 becomes 0xFFFF and does not touch the layer, but has to be read back as signed.
    Canvas* source = this;
    while (!source->m_OverrideSorting && source->m_ParentCanvas != nullptr)
        source = source->m_ParentCanvas;
    const uint16_t layer = uint16_t(SortingLayerIndexFromUniqueID(source->m_SortingLayerID));
    return (uint32_t(uint16_t(source->m_SortingOrder)) << 16) | layer;
}

// Walks the canvas tree depth first and submits a nested canvas at the spot of its placeholder, so
// the counter follows the drawing order. With batches X, placeholder, Y and a nested canvas of two
// batches, X gets 1, the nested ones 2 and 3, and Y gets 4.
void Canvas::SubmitForCameras(Canvas& canvas, Camera* camera, uint16_t& counter)
{
    // The listed canvas's box goes with every batch of its tree.
    struct Submitter
    {
        Canvas& listed;
        Camera* camera;
        uint16_t& counter;

        void Submit(Canvas& current)
        {
            const bool has = current.Prepare();
            if (!has && current.m_NestedCanvases.empty())
                return;
            // Copied after Prepare, which may reorder the nested canvases; the copy then stays
            // fixed while the children run their own Prepare.
            const std::vector<Canvas*> nested = current.m_NestedCanvases;
            // No batches means no placeholders either, so the nested canvases are visited directly
            // instead of through them.
            if (!has)
            {
                for (Canvas* child : nested)
                    Submit(*child);
                return;
            }
            Transform* transform = TransformOfComponent(current);
            const int layer = current.GetGameObjectPtr() != nullptr ? int(current.GetGameObject().GetLayer()) : 0;
            // Mesh vertices are in this canvas's own space, so a nested canvas submits its own
            // matrix, unlike the bounds, which come from the listed one.
            const Matrix4x4f matrix = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f();
            const FastPropertyName mainTex = Tintforge::GetPropertyID("_MainTex");
            // Runs on across the records, because the n-th placeholder of the canvas, not of one
            // mesh, stands for the n-th nested canvas.
            size_t nextNested = 0;
            for (auto& [index, record] : current.m_BatchedMeshes)
                for (int i = 0; i < record.GetBatchCount(); ++i)
                {
                    if (record.isPlaceholder[size_t(i)])
                    {
                        if (nextNested < nested.size())
                            Submit(*nested[nextNested++]);
                        continue;
                    }
                    if (!HasSubmesh(record, i))
                        continue;
                    // Placeholders and batches without a submesh are passed over before this point
                    // and use up no number.
                    ++counter;
                    CanvasBatchSubmission submission;
                    submission.matrix = matrix;
                    submission.mesh = record.mesh;
                    submission.submesh = i;
                    submission.distanceSortingOrder = counter;
                    submission.bounds = listed.GetBounds();
                    submission.materialID = record.materials[size_t(i)];
                    submission.layer = layer;
                    submission.camera = camera;
                    submission.textureSheet = record.textureSheets[size_t(i)].get();
                    // Declared outside the test so that it outlives the sink call, during which
                    // the receiver copies the sheet; inside the if, the pointer would dangle.
                    CustomPropertyBlock white;
                    if (submission.textureSheet == nullptr)
                        if (Texture* texture = TextureInPlaceOfNone(PPtr<Material>(submission.materialID).Get(), mainTex))
                        {
                            white.AddTexture(mainTex, texture->GetDimension(), int32_t(texture->GetTextureID()));
                            submission.textureSheet = &white;
                        }
                    // Asked of the current canvas, since a nested one may override the sorting of
                    // the listed one.
                    submission.sortingKey = current.GetSortingKey();
                    if (g_Sink != nullptr)
                        g_Sink(submission);
                }
        }
    };
    // For a camera not registered with the manager the canvas is not even prepared, so its dirty
    // flags wait for a later frame. Null means every camera and passes.
    if (camera != nullptr && !camera->IsAddedToManager())
        return;
    Submitter submitter{canvas, camera, counter};
    submitter.Submit(canvas);
}

// ---- overlay drawing ----

void Canvas::DrawOverlay(Canvas& canvas)
{
    const bool has = canvas.Prepare();
    if (!has && canvas.m_NestedCanvases.empty())
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    device->SetSRGBWrite(IsLinearColorSpace());
    const std::vector<Canvas*> nested = canvas.m_NestedCanvases;
    if (!has)
    {
        for (Canvas* child : nested)
            DrawOverlay(*child);
    }
    else
    {
        size_t nextNested = 0;
        for (auto& [index, record] : canvas.m_BatchedMeshes)
            for (int i = 0; i < record.GetBatchCount(); ++i)
            {
                if (record.isPlaceholder[size_t(i)])
                {
                    if (nextNested < nested.size())
                        DrawOverlay(*nested[nextNested++]);
                    continue;
                }
                // Set again for each batch, because a nested canvas drawn in between leaves its
                // own matrices on the device.
                canvas.SetupOverlayMatrices();
                canvas.DrawBatch(record, i);
            }
    }
    device->SetSRGBWrite(false);
}

void Canvas::SetupOverlayMatrices()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    float width = 0.0f, height = 0.0f;
    if (ScreenManager* screen = GetScreenManager())
    {
        width = float(screen->GetWidth());
        height = float(screen->GetHeight());
    }
    Matrix4x4f projection;
    // One unit is one pixel with the origin at the lower left: on a 1920 by 1080 screen the point
    // (960, 540) lands in the centre. The canvas's own matrix is folded into the projection, so
    // world and view are identity; setting it as the world matrix too would apply it twice.
    projection.SetOrtho(0.0f, width, 0.0f, height, -1000.0f, 1000.0f);
    Transform* transform = TransformOfComponent(*this);
    MultiplyMatrices4x4(projection, transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f(),
                        m_OverlayProjection);
    device->SetProjectionMatrix(m_OverlayProjection);
    device->SetWorldMatrix(Matrix4x4f());
    device->SetViewMatrix(Matrix4x4f());
}

void Canvas::DrawBatch(BatchedMeshData& record, int batch)
{
    if (!HasSubmesh(record, batch))
        return;
    Material* material = PPtr<Material>(record.materials[size_t(batch)]).Get();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    GfxDevice* device = GetGfxDevice();
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr || device == nullptr)
        return;
    const Tintforge::SubShader& subShader = shader->GetRuntimeShader()->GetActiveSubShader();
    // The loop's index is used on both the material and the subshader, so it stops at the shorter
    // of the two.
    const int passCount = std::min(material->GetPassCount(), subShader.GetPassCount());
    const CustomPropertyBlock* sheet = record.textureSheets[size_t(batch)].get();
    MaterialPropertyOverrides overrides;
    // The overrides receive a pointer to this array, so it is declared out here to outlive the
    // draws and must not change once they are filled in.
    std::vector<int32_t> ids;
    if (sheet != nullptr)
    {
        for (int e = 0; e < sheet->GetEntryCount(); ++e)
            ids.push_back(sheet->GetEntries()[e].property.index);
        overrides = MaterialPropertyOverrides{ids.data(), int(ids.size()), sheet->GetValues(), sheet->GetValueCount()};
    }
    // The device keeps per-draw values without applying them to the passes: the batch's texture
    // goes in through the material for the draw, and the material gets its own back afterwards.
    const FastPropertyName mainTex = Tintforge::GetPropertyID("_MainTex");
    // A batch without a live texture of its own falls back to white only where the material's
    // "_MainTex" is empty; otherwise no swap happens and the material's own texture is drawn.
    Texture* batchTexture = PPtr<Texture>(record.textures[size_t(batch)]).Get();
    if (batchTexture == nullptr)
        batchTexture = TextureInPlaceOfNone(material, mainTex);
    const bool swapTexture = batchTexture != nullptr && material->HasProperty(mainTex);
    Texture* ownTexture = swapTexture ? material->GetTexture(mainTex) : nullptr;
    // From here to the restore at the end there must be no early return, or the material would
    // keep this batch's texture for everything else that uses it; a pass that cannot be set is
    // therefore skipped with continue.
    if (swapTexture && ownTexture != batchTexture)
        material->SetTexture(mainTex, batchTexture);
    for (int pass = 0; pass < passCount; ++pass)
    {
        if (subShader.GetPass(pass)->GetLightMode() != Tintforge::kLightModeAlways)
            continue;
        // Per-draw values left by an earlier draw would otherwise reach this pass's textures.
        if (device->HasMaterialPropertyOverrides())
            device->SetMaterialProperties(MaterialPropertyOverrides());
        const VertexChannelBinding* channels = material->SetPassWithShader(pass, shader, 0);
        if (channels == nullptr)
            continue;
        device->SetMaterialProperties(overrides);
        DrawMeshSubmesh(*channels, *record.mesh, batch);
    }
    // The last pass leaves its values on the device; they are removed so that the next draw does
    // not inherit them.
    if (device->HasMaterialPropertyOverrides())
        device->SetMaterialProperties(MaterialPropertyOverrides());
    if (swapTexture && ownTexture != batchTexture)
        material->SetTexture(mainTex, ownTexture);
}

// ---- default materials ----

Material* Canvas::GetDefaultCanvasMaterial()
{
    // Each getter has its own ID, so the two materials are cached apart; 0 stands for none made
    // yet.
    static int s_MaterialID = 0;
    return DefaultMaterial(s_MaterialID, "UI/Default", "Default UI Material");
}

Material* Canvas::GetDefaultCanvasTextMaterial()
{
    static int s_MaterialID = 0;
    return DefaultMaterial(s_MaterialID, "UI/Default Font", "Default Text Material");
}
