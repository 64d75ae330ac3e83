#pragma once
// The engine as the texture tests need it: the object model with the texture
// classes registered, a recording device installed, the device capabilities a
// test sets (restored afterwards), the process-wide texture policy put back,
// and objects made through the object model that are destroyed after the test.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace texturetest
{
class TextureTest : public ::testing::Test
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
            CallClassRegisterCallbacks();
            return true;
        }();
        (void)started;
        m_SavedCaps = GetDeviceCaps();
        DeviceCaps& caps = GetDeviceCaps();
        caps.npotSupport = 2;
        caps.hasRenderTextures = true;
        caps.maxRenderBufferSize = 2048;
        caps.renderTargetFormatSupported[0] = true;
        caps.npotRenderTextureSupport = 2;
        caps.hasRenderToCubemap = true;
        SetGfxDevice(&device);
        device.SetRenderer(4);
    }

    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroySingleObject(Object::IDToPointer(*it));
        m_Objects.clear();
        Texture::SetMasterTextureLimit(0, false);
        Texture::SetAnisotropicFiltering(kAnisoEnabled);
        SetTextureAnisoLimits(1, 16);
        SetGfxDevice(nullptr);
        GetDeviceCaps() = m_SavedCaps;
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

    // The object is destroyed by the test itself.
    void Forget(Object* object) { std::erase(m_Objects, object->GetInstanceID()); }

    size_t Count(const char* call) const { return device.CallsNamed(call).size(); }
    // Calls naming one texture: the built-in textures live for the whole process.
    size_t CountFor(const char* call, const Texture& texture) const
    {
        size_t count = 0;
        for (const RecordingGfxDevice::Call& c : device.CallsNamed(call))
            count += c.ints[0] == int(texture.GetTextureID()) ? 1 : 0;
        return count;
    }

    RecordingGfxDevice device;
    LogMessageCapture log;

private:
    DeviceCaps m_SavedCaps;
    std::vector<int> m_Objects;
};
}
