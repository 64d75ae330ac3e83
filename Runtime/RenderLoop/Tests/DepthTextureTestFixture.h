#pragma once
// The camera depth texture tests: the flare and halo fixture's camera (at the
// origin, looking down +z through a 100 × 100 window) with render textures,
// the temporary pool, the built-in depth shaders found by name and a quality
// level whose soft particles the test chooses.

#include <vector>

#include "Runtime/RenderLoop/CameraDepthTextures.h"
#include "Runtime/RenderLoop/Tests/FixedCameraSource.h"
#include "Runtime/RenderLoop/Tests/FlareAndHaloTestFixture.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"

#include "HiddenShaderTexts.inc"

namespace renderlooptest
{
class DepthTextureTest : public FlareAndHaloTest
{
protected:
    void SetUp() override
    {
        FlareAndHaloTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_SavedCaps = GetDeviceCaps();
        DeviceCaps& caps = GetDeviceCaps();
        caps.hasRenderTextures = true;
        caps.npotRenderTextureSupport = 2;
        caps.shaderLevel = 30;
        caps.renderTargetFormatSupported[kRTFormatARGB32] = true;
        caps.renderTargetFormatSupported[kRTFormatDepth] = true;
        ::CreateTemporaryRenderTexturePool();
        m_SavedSource = GetCurrentCameraSource();
        SetCurrentCameraSource(&m_Source);
        // The null device's code keeps the depth-normals program, which it cannot compile.
        if (GetGfxDevice() == &chunks)
            chunks.SetRenderer(kGfxRendererUnknown);
        AddShader(kDepthShaderText, "Hidden/Camera-DepthTexture");
        AddShader(kDepthNormalsShaderText, "Hidden/Camera-DepthNormalTexture");
        m_Quality = static_cast<QualitySettings*>(CreateManagerFromCode(kQualitySettingsClassID));
        SetManagerInContext(ManagerContext::kQualitySettings, m_Quality);
        SetSoftParticles(false);
        camera->SetRenderingPath(kRenderPathForward);
    }
    void TearDown() override
    {
        if (m_Quality != nullptr)
        {
            GetTemporaryRenderTexturePool()->DestroyAll();
            ::DestroyTemporaryRenderTexturePool();
            SetCurrentCameraSource(m_SavedSource);
            SetManagerInContext(ManagerContext::kQualitySettings, nullptr);
            DestroySingleObject(m_Quality);
            for (Object* shader : m_DepthShaders)
                DestroySingleObject(shader);
            GetDeviceCaps() = m_SavedCaps;
        }
        FlareAndHaloTest::TearDown();
    }

    void SetSoftParticles(bool soft)
    {
        QualitySetting level;
        level.softParticles = soft;
        m_Quality->SetLevels({level});
        m_Quality->SetCurrentIndexUnchecked(0);
    }

    static bool SoftParticlesOn() { return GetGlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex("SOFTPARTICLES_ON")); }

    // A shader of the test, found by name through the script mapper.
    void AddShader(const char* text, const char* name)
    {
        auto* shader = static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(text);
        m_DepthShaders.push_back(shader);
        GetScriptMapper()->AddShader(shader, name);
    }

private:

    // The temporary textures take the size of the fixture's 100 × 100 camera.
    FixedCameraSource m_Source{100};
    CurrentCameraSource* m_SavedSource = nullptr;
    QualitySettings* m_Quality = nullptr;
    DeviceCaps m_SavedCaps;
    std::vector<Object*> m_DepthShaders;
};
}  // namespace renderlooptest
