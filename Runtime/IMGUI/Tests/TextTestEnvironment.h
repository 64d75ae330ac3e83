#pragma once
// The engine as the text tests need it: the object model with the texture and
// font classes registered, a recording device installed, objects made through
// the object model and destroyed after the test, and small fonts built in code.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/TextMesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/ChunkKeepingDevice.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace texttest
{
// The component requirement rules are built from the classes registered when the first component
// is added, so every class a test adds is registered before any test adds one.
inline void RegisterComponentClassesOnce()
{
    static bool registered = []
    {
        RegisterCameraClasses();
        RegisterMeshClasses();
        RegisterMeshRendererClass();
        RegisterTextMeshClass();
        RegisterGUIElementClasses();
        RegisterBuildSettingsClass();
        CallClassRegisterCallbacks();
        return true;
    }();
    (void)registered;
}

// The component added, with a test failure that says why when it cannot be.
inline Component* AddComponentOrFail(GameObject& gameObject, int classID)
{
    std::string error;
    Component* component = AddComponent(gameObject, classID, nullptr, &error);
    EXPECT_NE(component, nullptr) << error;
    return component;
}

// The scripting engine with a script manager over the engine's assembly, so that engine objects
// have wrappers and the text module's internal calls are registered. Once per process.
void StartTextScriptingOnce();

// Destroys the game objects a text mesh test made, with what the renderers and the text mesh
// cache still hold of them.
void DestroyTextMeshObjects(std::vector<GameObject*>& made);

class TextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static bool started = []
        {
            SetMainThreadID();
            RegisterObjectModelClasses();
            RegisterSceneServiceClasses();
            RegisterSettingsClasses();
            RegisterTextureClasses();
            RegisterShaderAndMaterialClasses();
            RegisterFontClass();
            CallClassRegisterCallbacks();
            return true;
        }();
        (void)started;
        SetGfxDevice(&device);
        device.SetRenderer(4);
    }

    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroySingleObject(Object::IDToPointer(*it));
        m_Objects.clear();
        SetGfxDevice(nullptr);
    }

    // Made through the object model (reset and awake as made by code), destroyed after the test.
    template <class T>
    T* Make()
    {
        T* object = static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        object->Reset();
        object->AwakeFromLoad(kCreatedAwakeFromLoad);
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    // A static font whose glyph i (code start + i) is a box `advance` wide and `height` high,
    // with texture coordinates that tell the glyphs apart.
    Font* BoxFont(int first, int count, float advance, float height, float lineSpacing)
    {
        Font* font = Make<Font>();
        font->SetLineSpacing(lineSpacing);
        font->SetAsciiStartOffset(0);
        std::vector<CharacterInfo>& rects = font->GetCharacterRects();
        rects.assign(static_cast<size_t>(first + count), CharacterInfo());
        for (int i = 0; i < first + count; ++i)
            rects[i].index = static_cast<uint32_t>(i);
        for (int i = first; i < first + count; ++i)
        {
            rects[i].vert = Rectf(0, 0, advance, -height);
            rects[i].uv = Rectf(static_cast<float>(i) / 256.0f, 0, 1.0f / 256.0f, 1);
            rects[i].width = advance;
        }
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        return font;
    }

    RecordingGfxDevice device;
    LogMessageCapture log;

private:
    std::vector<int> m_Objects;
};

// Drawing through a device that keeps the chunks it hands out, with fixed-function shaders.
class GUIDrawTest : public TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        GetManagerContext().InitializeClassIDs();
        m_SavedCaps = GetDeviceCaps();
        GetDeviceCaps().hasFixedFunction = true;
        chunks.SetRenderer(kGfxRendererOpenGLES20);
        SetGfxDevice(&chunks);
        InitializeShaderRuntime();
    }
    void TearDown() override
    {
        TextTest::TearDown();
        GetDeviceCaps() = m_SavedCaps;
    }

    ChunkDevice chunks;

private:
    DeviceCaps m_SavedCaps;
};

inline std::u16string U16(const char* text)
{
    std::u16string result;
    for (const char* c = text; *c != 0; ++c)
        result.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return result;
}
}
