// A camera that renders HDR this frame draws its scene into image-filter
// textures of the device's HDR format; anti-aliasing on the forward path
// takes HDR away and the textures are of the default format.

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
// The colour format of the scene texture each filter run read.
std::vector<int>& FilterSourceFormats()
{
    // The filter is a plain function with no access to the test object, so its results go into
    // this shared list, which has to be cleared before each checked frame.
    static std::vector<int> formats;
    return formats;
}

void RecordSourceFormat(Object&, Object* source, Object*)
{
    // The cast relies on filter sources being render textures; -1 marks a run without a source and
    // matches none of the expected formats.
    FilterSourceFormats().push_back(source != nullptr ? static_cast<RenderTexture*>(source)->GetColorFormat() : -1);
}

class CameraHDRTest : public FlareAndHaloTest
{
protected:
    void SetUp() override
    {
        FlareAndHaloTest::SetUp();
        // The test framework still runs TearDown after a skipped or failed set-up, which is why
        // the members start as null and are checked there.
        if (IsSkipped() || HasFatalFailure())
            return;
        GetDeviceCaps().hasRenderTextures = true;
        GetDeviceCaps().npotRenderTextureSupport = 2;
        ::CreateTemporaryRenderTexturePool();
        Material* copy = MakeMaterialFromText(
            2000, "Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } SubShader { Pass { ZTest Always Cull Off "
                  "ZWrite Off Lighting Off SetTexture [_MainTex] { combine texture } } }");
        GetScriptMapper()->AddShader(copy->GetShader(), "Hidden/BlitCopy");
        // Remembered before the replacement enters the context, so that TearDown can put it back.
        m_SavedQuality = GetQualitySettings();
        m_Quality = static_cast<QualitySettings*>(CreateManagerFromCode(kQualitySettingsClassID));
        SetManagerInContext(ManagerContext::kQualitySettings, m_Quality);
        m_FilterObject = Object::CreateByClassID(kMaterialClassID, 0, kMemDefault, kCreateObjectDefault);
        camera->AddImageFilter(ImageFilter{m_FilterObject, RecordSourceFormat, false, false});
    }
    void TearDown() override
    {
        if (m_FilterObject != nullptr)
        {
            // The camera lets go of the filter before the object is destroyed; object and function
            // together name the entry to remove.
            camera->RemoveImageFilter(m_FilterObject, RecordSourceFormat);
            DestroySingleObject(m_FilterObject);
        }
        if (m_Quality != nullptr)
        {
            // The saved settings return to the context first, so it never points at the destroyed
            // manager.
            SetManagerInContext(ManagerContext::kQualitySettings, m_SavedQuality);
            DestroySingleObject(m_Quality);
        }
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        {
            pool->DestroyAll();
            ::DestroyTemporaryRenderTexturePool();
        }
        if (Material* copy = GetBlitCopyMaterial())
            DestroySingleObject(copy);
        // Comes last because the steps above still use the camera the base fixture provides.
        FlareAndHaloTest::TearDown();
    }

    void UseAntiAliasing(int samples)
    {
        QualitySetting level;
        level.antiAliasing = samples;
        // A single level replaces the whole list, which makes 0 the only index to select.
        m_Quality->SetLevels({level});
        m_Quality->SetCurrentIndexUnchecked(0);
    }

private:
    QualitySettings* m_SavedQuality = nullptr;
    QualitySettings* m_Quality = nullptr;
    Object* m_FilterObject = nullptr;
};

TEST_F(CameraHDRTest, TheFilterTexturesOfAnHDRFrameAreOfTheDevicesHDRFormat)
{
    // The recording device's formats: 0 by default, 2 (half floats) for HDR, which it can render into.
    chunks.defaultRTFormat = 0;
    chunks.defaultHDRRTFormat = 2;
    GetDeviceCaps().renderTargetFormatSupported[0] = true;
    GetDeviceCaps().renderTargetFormatSupported[2] = true;
    struct Case
    {
        bool hdr;
        int antiAliasing;
        int format;
    };
    // In the last case HDR is asked for, but two samples on the forward path bring the format back
    // from 2 to 0.
    const Case cases[] = {{false, 0, 0}, {true, 0, 2}, {true, 2, 0}};
    for (const Case& c : cases)
    {
        camera->SetHDR(c.hdr);
        UseAntiAliasing(c.antiAliasing);
        // A texture left by the previous case could be reused without creating a surface, and the
        // check for a recorded creation would then fail.
        GetTemporaryRenderTexturePool()->DestroyAll();
        FilterSourceFormats().clear();
        chunks.calls.clear();
        RenderCamera(*camera, output, 0);
        // Format 2 is expected exactly when HDR is in effect, so the format column also answers
        // this question.
        EXPECT_EQ(camera->GetUsingHDRThisFrame(), c.format == 2) << "hdr " << c.hdr << " aa " << c.antiAliasing;
        EXPECT_EQ(FilterSourceFormats(), std::vector<int>{c.format}) << "hdr " << c.hdr << " aa " << c.antiAliasing;
        const auto surfaces = chunks.CallsNamed("CreateRenderColorSurface");
        ASSERT_FALSE(surfaces.empty()) << "hdr " << c.hdr << " aa " << c.antiAliasing;
        // Looks at every colour surface the frame created, not just the one the filter read;
        // ints[6] is the recorded format.
        for (const RecordingGfxDevice::Call& surface : surfaces)
            EXPECT_EQ(surface.ints[6], c.format) << "hdr " << c.hdr << " aa " << c.antiAliasing;
    }
}
}  // namespace
