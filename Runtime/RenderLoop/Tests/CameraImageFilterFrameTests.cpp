// A camera with image filters: an HDR frame draws its scene into textures of
// the device's HDR format (anti-aliasing on the forward path takes HDR away);
// a camera that keeps the colour beneath draws straight into the back buffer
// and its filters read a copy of its part of the frame; the final filters read
// what the opaque filters and the transparent items made.

#include <vector>

#include "Runtime/Camera/ImageFilterList.h"
#include "Runtime/RenderLoop/CameraRendering.h"
#include "Runtime/RenderLoop/GraphicsBlit.h"
#include "Runtime/RenderLoop/Tests/FlareAndHaloTestFixture.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"

using namespace renderlooptest;

namespace
{
// Each filter run: its source's colour format, its source and its destination.
struct FilterRun
{
    // Holds -1 when the filter was given no source.
    int sourceFormat;
    Object* source;
    // Null when the filter writes to the back buffer.
    Object* destination;
};
std::vector<FilterRun>& FilterRuns()
{
    // Shared by the whole program because the recording function has no access to the test object;
    // cleared in SetUp and again before each case that counts runs.
    static std::vector<FilterRun> runs;
    return runs;
}

void RecordFilterRun(Object&, Object* source, Object* destination)
{
    const int format = source != nullptr ? static_cast<RenderTexture*>(source)->GetColorFormat() : -1;
    // The pointers are borrowed from the camera's frame, so they have to be read before the pool's
    // textures are destroyed.
    FilterRuns().push_back(FilterRun{format, source, destination});
}

// Immediate-mode quads: the copies with the copy material.
int QuadsDrawn(const NullGfxDevice& device)
{
    int quads = 0;
    // One entry of kind 'B' stands for one quad, and entries of other kinds are passed over.
    for (const NullGfxDevice::ImmediateCall& call : device.immediate)
        quads += call.kind == 'B' ? 1 : 0;
    return quads;
}

// Gives the camera what a filtered frame needs: a temporary texture pool, a copy shader and
// quality settings owned by the test. Filters are not added here, because each test chooses how
// many it wants and whether they run before the transparent items.
class CameraImageFilterFrameTest : public FlareAndHaloTest
{
protected:
    void SetUp() override
    {
        FlareAndHaloTest::SetUp();
        // TearDown still runs after this early return, so it checks each thing before taking it
        // down.
        if (IsSkipped() || HasFatalFailure())
            return;
        GetDeviceCaps().hasRenderTextures = true;
        GetDeviceCaps().npotRenderTextureSupport = 2;
        // The recording device's formats: 0 by default, 2 (half floats) for HDR; both renderable.
        chunks.defaultRTFormat = 0;
        chunks.defaultHDRRTFormat = 2;
        GetDeviceCaps().renderTargetFormatSupported[0] = true;
        GetDeviceCaps().renderTargetFormatSupported[2] = true;
        ::CreateTemporaryRenderTexturePool();
        Material* copy = MakeMaterialFromText(
            2000, "Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } SubShader { Pass { ZTest Always Cull Off "
                  "ZWrite Off Lighting Off SetTexture [_MainTex] { combine texture } } }");
        GetScriptMapper()->AddShader(copy->GetShader(), "Hidden/BlitCopy");
        m_SavedQuality = GetQualitySettings();
        m_Quality = static_cast<QualitySettings*>(CreateManagerFromCode(kQualitySettingsClassID));
        SetManagerInContext(ManagerContext::kQualitySettings, m_Quality);
        FilterRuns().clear();
    }
    void TearDown() override
    {
        // Each filter leaves the camera before its object is destroyed, so the camera keeps no
        // dangling pointer.
        for (Object* object : m_FilterObjects)
        {
            camera->RemoveImageFilter(object, RecordFilterRun);
            DestroySingleObject(object);
        }
        if (m_Quality != nullptr)
        {
            // Puts the earlier settings back before destroying the test's own, which were current
            // until now.
            SetManagerInContext(ManagerContext::kQualitySettings, m_SavedQuality);
            DestroySingleObject(m_Quality);
        }
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        {
            // The pooled textures are destroyed while the device is still up, and the pool itself
            // after them.
            pool->DestroyAll();
            ::DestroyTemporaryRenderTexturePool();
        }
        if (Material* copy = GetBlitCopyMaterial())
            DestroySingleObject(copy);
        FlareAndHaloTest::TearDown();
    }

    void UseAntiAliasing(int samples)
    {
        QualitySetting level;
        level.antiAliasing = samples;
        // Replaces all levels by one, so index 0 is the level in force.
        m_Quality->SetLevels({level});
        m_Quality->SetCurrentIndexUnchecked(0);
    }

    void AddFilter(bool opaque)
    {
        m_FilterObjects.push_back(Object::CreateByClassID(kMaterialClassID, 0, kMemDefault, kCreateObjectDefault));
        // Every filter gets its own object but shares the recording function, so runs are told
        // apart by their order in FilterRuns().
        camera->AddImageFilter(ImageFilter{m_FilterObjects.back(), RecordFilterRun, false, opaque});
    }

private:
    QualitySettings* m_SavedQuality = nullptr;
    QualitySettings* m_Quality = nullptr;
    std::vector<Object*> m_FilterObjects;
};

TEST_F(CameraImageFilterFrameTest, TheFilterTexturesOfAnHDRFrameAreOfTheDevicesHDRFormat)
{
    AddFilter(false);
    struct Case
    {
        bool hdr;
        int antiAliasing;
        int format;
    };
    // The same HDR request gives format 2 without anti-aliasing and format 0 with two samples.
    const Case cases[] = {{false, 0, 0}, {true, 0, 2}, {true, 2, 0}};
    for (const Case& c : cases)
    {
        camera->SetHDR(c.hdr);
        UseAntiAliasing(c.antiAliasing);
        // Empties the pool so that this case has to create its surfaces; a reused texture would
        // leave no creation call to check.
        GetTemporaryRenderTexturePool()->DestroyAll();
        FilterRuns().clear();
        chunks.calls.clear();
        RenderCamera(*camera, output, 0);
        EXPECT_EQ(camera->GetUsingHDRThisFrame(), c.format == 2) << "hdr " << c.hdr << " aa " << c.antiAliasing;
        ASSERT_EQ(FilterRuns().size(), 1u);
        EXPECT_EQ(FilterRuns()[0].sourceFormat, c.format) << "hdr " << c.hdr << " aa " << c.antiAliasing;
        const auto surfaces = chunks.CallsNamed("CreateRenderColorSurface");
        ASSERT_FALSE(surfaces.empty()) << "hdr " << c.hdr << " aa " << c.antiAliasing;
        // Covers all colour surfaces created during the frame, so an intermediate texture of
        // another format would be caught too.
        for (const RecordingGfxDevice::Call& surface : surfaces)
            EXPECT_EQ(surface.ints[6], c.format) << "hdr " << c.hdr << " aa " << c.antiAliasing;
    }
}
}  // namespace

namespace
{
TEST_F(CameraImageFilterFrameTest, ACameraKeepingTheColourBeneathDrawsIntoTheBackBufferAndItsFilterReadsACopy)
{
    chunks.CreateBackBufferSurfaces(100, 100);
    camera->SetTargetTexture(nullptr);
    // Taking the new target put the camera back in the manager, which forgot it as the current one.
    GetCameraManager()->SetCurrentCamera(camera);
    // On the 100 x 100 back buffer this is x = 0.25 x 100 = 25 and width 0.75 x 100 = 75, at full
    // height.
    camera->SetNormalizedViewportRect(Rectf(0.25f, 0, 0.75f, 1));
    AddFilter(false);
    struct Case
    {
        uint32_t clearFlags;
        bool copied;
    };
    // The skybox and solid colour replace what lies beneath, so no copy is needed; the other two
    // keep it, so the scene has to be drawn on top of it and copied afterwards.
    const Case cases[] = {{Camera::kClearSkybox, false},
                          {Camera::kClearSolidColor, false},
                          {Camera::kClearDepthOnly, true},
                          {Camera::kClearNothing, true}};
    for (const Case& c : cases)
    {
        camera->SetClearFlags(c.clearFlags);
        FilterRuns().clear();
        chunks.calls.clear();
        // This flag has the camera apply its own target and viewport rectangle, which the grabbed
        // rectangle below depends on.
        RenderCamera(*camera, output, Camera::kRenderSetTargetAndViewport);
        ASSERT_EQ(FilterRuns().size(), 1u) << "clear flags " << c.clearFlags;
        const auto grabs = chunks.CallsNamed("GrabIntoRenderTexture");
        // The copy is expected exactly once when the colour is kept; the assert also guards the
        // indexing of the grab below.
        ASSERT_EQ(grabs.size(), c.copied ? 1u : 0u) << "clear flags " << c.clearFlags;
        if (!c.copied)
            continue;
        // The camera's 75 x 100 pixels from x = 25, into the texture the filter reads.
        EXPECT_EQ(grabs[0].ints[0], 25);
        EXPECT_EQ(grabs[0].ints[1], 0);
        EXPECT_EQ(grabs[0].ints[2], 75);
        EXPECT_EQ(grabs[0].ints[3], 100);
        auto* source = static_cast<RenderTexture*>(FilterRuns()[0].source);
        ASSERT_NE(source, nullptr);
        // The surface grabbed into has to be that of the filter's source, or the filter would read
        // something other than the copied frame.
        EXPECT_EQ(grabs[0].pointers[0], source->GetColorSurface());
        // Nothing was bound in the back buffer's place before the copy: the scene went there.
        for (const RecordingGfxDevice::Call& call : chunks.calls)
        {
            // Bindings after the copy belong to the filter's output and are not checked.
            if (call.name == "GrabIntoRenderTexture")
                break;
            if (call.name == "SetRenderTargets")
            {
                EXPECT_EQ(call.pointers[0], chunks.GetBackBufferColorSurface()) << "clear flags " << c.clearFlags;
            }
        }
    }
}

TEST_F(CameraImageFilterFrameTest, TheFinalFiltersReadTheTextureTheOpaqueFiltersWrote)
{
    // One filter runs before the transparent items and one after them, so the runs are recorded in
    // that order: index 0 is the opaque one.
    AddFilter(true);
    AddFilter(false);
    RenderCamera(*camera, output, 0);
    ASSERT_EQ(FilterRuns().size(), 2u);
    const FilterRun& opaque = FilterRuns()[0];
    const FilterRun& final = FilterRuns()[1];
    ASSERT_NE(opaque.destination, nullptr) << "the opaque filter writes a texture the transparent items go on in";
    // Source and destination must differ, since a filter cannot read the texture it is writing.
    EXPECT_NE(opaque.destination, opaque.source);
    // The same texture object is handed on: had the final filter read the opaque filter's source,
    // the opaque filter's work would be lost.
    EXPECT_EQ(final.source, opaque.destination);
    EXPECT_EQ(final.destination, nullptr) << "the back buffer";
}
}  // namespace

namespace
{
TEST_F(CameraImageFilterFrameTest, OnTheLightPrepassTheSceneIsDrawnIntoATextureAndCopiedEvenWithoutFilters)
{
    // Both capabilities are raised before culling so that the pre-pass request is honoured; the
    // assert in the loop confirms it for each path.
    GetDeviceCaps().shaderLevel = 30;
    GetDeviceCaps().prePassCapable = true;
    for (const int path : {kRenderPathForward, kRenderPathPrePass})
    {
        camera->SetRenderingPath(path);
        CameraCullOutput culled;
        camera->Cull(culled);
        ASSERT_EQ(culled.sceneCullParameters.renderingPath, path);
        // The render takes its path from the cull result, so the fresh parameters replace those of
        // the fixture's output.
        output.sceneCullParameters = culled.sceneCullParameters;
        // Without this, textures from the previous path could be reused and no surface creation
        // would be recorded.
        GetTemporaryRenderTexturePool()->DestroyAll();
        chunks.calls.clear();
        chunks.immediate.clear();
        RenderCamera(*camera, output, 0);
        const int quads = QuadsDrawn(chunks);
        const bool prepass = path == kRenderPathPrePass;
        EXPECT_EQ(quads, prepass ? 1 : 0) << "path " << path << ": the copy into the back buffer";
        // With no filters added, the forward path creates no colour surface at all, while the
        // pre-pass needs one for its scene texture.
        EXPECT_EQ(chunks.CallsNamed("CreateRenderColorSurface").empty(), !prepass) << "path " << path;
        EXPECT_EQ(GetTemporaryRenderTexturePool()->GetTakenCount(), 0u) << "path " << path;
    }
}
}  // namespace

namespace
{
// Covers a render texture as the camera's target, where the kept colour reaches the scene's
// texture as a drawn quad.
TEST_F(CameraImageFilterFrameTest, ACameraKeepingItsTargetTexturesColourStartsItsSceneFromIt)
{
    auto* target = static_cast<RenderTexture*>(
        Object::CreateByClassID(kRenderTextureClassID, 0, kMemTexture, kCreateObjectDefault));
    target->SetWidth(64);
    target->SetHeight(32);
    ASSERT_TRUE(target->Create());
    // Read after Create has succeeded, because the surface belongs to the created texture.
    RenderSurfaceHandle color = target->GetColorSurface();
    Object* textures[] = {target};
    camera->SetTargetBuffers(target, 1, &color, target->GetDepthSurface(), textures);
    GetCameraManager()->SetCurrentCamera(camera);
    AddFilter(false);
    for (const uint32_t clearFlags : {uint32_t(Camera::kClearSolidColor), uint32_t(Camera::kClearDepthOnly)})
    {
        camera->SetClearFlags(clearFlags);
        FilterRuns().clear();
        chunks.immediate.clear();
        RenderCamera(*camera, output, 0);
        ASSERT_EQ(FilterRuns().size(), 1u);
        // With a target texture the last filter writes into that texture instead of getting the
        // null of the back buffer.
        EXPECT_EQ(FilterRuns()[0].destination, target);
        const int quads = QuadsDrawn(chunks);
        // A solid clear overwrites the colour, so 0 quads are drawn; a depth-only clear needs the
        // old colour first, which costs 1.
        EXPECT_EQ(quads, clearFlags == Camera::kClearDepthOnly ? 1 : 0)
            << "clear flags " << clearFlags << ": the target copied into the scene's texture";
    }
    // The camera gives up the target before it is destroyed, so it is not left holding its
    // surfaces.
    camera->SetTargetTexture(nullptr);
    DestroySingleObject(target);
}
}  // namespace
