#pragma once
// The engine as the shader-asset and material tests need it: the object model
// with textures, shaders, materials and the script mapper registered, a
// recording device with fixed-function support, an error shader made from
// the built-in error shader's text, a script mapper in its manager slot, and
// the objects a test makes destroyed after it.

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Shaders/Materials/Tests/BuiltinShaderTexts.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace materialtest
{
// Console output while an instance lives (one at a time).
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        Text().clear();
        SetConsolePrintHook(&ConsoleCapture::Hook);
    }
    ~ConsoleCapture() { SetConsolePrintHook(nullptr); }
    const std::string& Get() const { return Text(); }
    void Clear() { Text().clear(); }

private:
    static std::string& Text()
    {
        static std::string text;
        return text;
    }
    static int Hook(int, const char* format, va_list args)
    {
        char buffer[4096];
        va_list copy;
        va_copy(copy, args);
        vsnprintf(buffer, sizeof(buffer), format, copy);
        va_end(copy);
        Text() += buffer;
        return 0;
    }
};

// The recording device with fixed-function texture combiners: a token the
// passes hold and hand back, never read.
class CombinerRecordingDevice : public RecordingGfxDevice
{
public:
    TextureCombiners* CreateTextureCombiners(int, const Tintforge::ParserTextureStage*, const Tintforge::PropertySheet*,
                                             bool, bool) override
    {
        ++combinersMade;
        return reinterpret_cast<TextureCombiners*>(&m_Token);
    }
    void DeleteTextureCombiners(TextureCombiners*& combiners) override { combiners = nullptr; }

    int combinersMade = 0;

private:
    char m_Token = 0;
};

class MaterialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static bool started = []
        {
            SetMainThreadID();
            // A linear colour-space scope may have registered these first.
            if (Object::GetTypeRecord(kPlayerSettingsClassID) == nullptr)
            {
                RegisterObjectModelClasses();
                RegisterSceneServiceClasses();
                RegisterSettingsClasses();
            }
            RegisterTextAssetClass();
            RegisterTextureClasses();
            RegisterShaderAndMaterialClasses();
            CallClassRegisterCallbacks();
            return true;
        }();
        (void)started;
        GetManagerContext().InitializeClassIDs();
        m_SavedCaps = GetDeviceCaps();
        if (!InstallDevice())
            return;
        GetGlobalShaderKeywords() = ShaderKeywordSet();

        InitializeShaderRuntime();
        errorShader = MakeShader(GetBuiltinErrorShaderText());
        AdoptErrorShader(errorShader);

        mapper = static_cast<ScriptMapper*>(CreateManagerFromCode(kScriptMapperClassID));
        m_Objects.push_back(mapper->GetInstanceID());
        SetManagerInContext(ManagerContext::kScriptMapper, mapper);
    }

    void TearDown() override
    {
        SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroySingleObject(Object::IDToPointer(*it));
        m_Objects.clear();
        Tintforge::TakeShadersDrawnWithErrorShader();
        // The error shader's runtime shader is the default one: freed last.
        Tintforge::IntShader* defaultShader = Tintforge::GetErrorShaderRuntime();
        Tintforge::SetErrorShaderRuntime(nullptr);
        delete defaultShader;
        AdoptErrorShader(nullptr);
        SetGfxDevice(nullptr);
        GetDeviceCaps() = m_SavedCaps;
        GetGlobalShaderKeywords() = ShaderKeywordSet();
    }

    // The device the shaders are parsed for; false skips the test.
    virtual bool InstallDevice()
    {
        GetDeviceCaps().hasFixedFunction = true;
        device.SetRenderer(kGfxRendererOpenGLES20);
        SetGfxDevice(&device);
        return true;
    }

    // A shader made by code from the text, destroyed after the test.
    Shader* MakeShader(const std::string& text)
    {
        Shader* shader =
            static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        m_Objects.push_back(shader->GetInstanceID());
        shader->SetScript(text);
        return shader;
    }

    Material* MakeMaterial(Shader& shader)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        m_Objects.push_back(material->GetInstanceID());
        return material;
    }

    // Made elsewhere (copies, instances), destroyed after the test.
    template <class T>
    T* Keep(T* object)
    {
        if (object != nullptr)
            m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    void Forget(Object* object) { std::erase(m_Objects, object->GetInstanceID()); }

    CombinerRecordingDevice device;
    LogMessageCapture log;
    Shader* errorShader = nullptr;
    ScriptMapper* mapper = nullptr;

private:
    DeviceCaps m_SavedCaps;
    std::vector<int> m_Objects;
};
}
