#pragma once
// Shaders, materials and textures reached from script code: the rendering test engine with a
// recording device that runs fixed-function passes, an error shader, a script mapper and quality
// settings in their manager slots (what was there put back after), and the engine objects a test makes destroyed after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "TestSupport/GfxDevice/CombinerRecordingDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace renderingassets
{
class RenderingAssetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartRenderingTestEngine();
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().hasFixedFunction = true;
        device.SetRenderer(kGfxRendererOpenGLES20);
        SetGfxDevice(&device);
        GetGlobalShaderKeywords() = ShaderKeywordSet();
        InitializeShaderRuntime();
        errorShader = MakeShader(R"(Shader "Hidden/Error" { SubShader { Pass { Color (1,0,1,1) } } })");
        AdoptErrorShader(errorShader);
        m_PreviousMapper = GetManagerPtrFromContext(ManagerContext::kScriptMapper);
        m_PreviousQuality = GetManagerPtrFromContext(ManagerContext::kQualitySettings);
        mapper = static_cast<ScriptMapper*>(CreateManagerFromCode(kScriptMapperClassID));
        Keep(mapper);
        SetManagerInContext(ManagerContext::kScriptMapper, mapper);
        quality = static_cast<QualitySettings*>(CreateManagerFromCode(kQualitySettingsClassID));
        Keep(quality);
        SetManagerInContext(ManagerContext::kQualitySettings, quality);
    }

    void TearDown() override
    {
        SetManagerInContext(ManagerContext::kScriptMapper, m_PreviousMapper);
        SetManagerInContext(ManagerContext::kQualitySettings, m_PreviousQuality);
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = Object::IDToPointer(*it))
                DestroySingleObject(object);
        m_Objects.clear();
        Tintforge::TakeShadersDrawnWithErrorShader();
        Tintforge::IntShader* defaultShader = Tintforge::GetErrorShaderRuntime();
        Tintforge::SetErrorShaderRuntime(nullptr);
        delete defaultShader;
        AdoptErrorShader(nullptr);
        SetGfxDevice(nullptr);
        GetDeviceCaps() = m_SavedCaps;
        GetGlobalShaderKeywords() = ShaderKeywordSet();
    }

    // Parsed from the text, known to the script mapper under its name, destroyed after the test.
    Shader* MakeShader(const std::string& text)
    {
        auto* shader = static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        Keep(shader);
        shader->SetScript(text);
        if (mapper != nullptr)
            mapper->AddShader(shader, shader->GetName());
        return shader;
    }

    template <class T>
    T* Keep(T* object)
    {
        if (object != nullptr)
            m_Objects.push_back(object->GetInstanceID());
        return object;
    }
    // An engine object made by a script constructor, destroyed after the test.
    void KeepID(int instanceID) { m_Objects.push_back(instanceID); }

    CombinerRecordingDevice device;
    LogMessageCapture log;
    Shader* errorShader = nullptr;
    ScriptMapper* mapper = nullptr;
    QualitySettings* quality = nullptr;

private:
    DeviceCaps m_SavedCaps;
    ::Object* m_PreviousMapper = nullptr;
    ::Object* m_PreviousQuality = nullptr;
    std::vector<int> m_Objects;
};
}  // namespace renderingassets
