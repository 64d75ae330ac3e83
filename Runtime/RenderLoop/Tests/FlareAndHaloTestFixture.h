#pragma once
// Flares and halos: a camera at the origin looking down +z through a 100 × 100
// window, the built-in flare and halo shaders found by name, a frame clock of
// a chosen step and a device that keeps every dynamic chunk.

#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/RenderLoop/FlareLayer.h"
#include "Runtime/RenderLoop/HaloManager.h"
#include "Runtime/RenderLoop/Tests/RenderLoopTestFixture.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "TestSupport/GfxDevice/ChunkKeepingDevice.h"

#include "FlareShaderTexts.inc"

namespace renderlooptest
{
class FlareAndHaloTest : public ForwardRenderLoopTest
{
protected:
    void SetUp() override
    {
        ForwardRenderLoopTest::SetUp();
        static bool registered = [] {
            RegisterFlareLayerClass();
            RegisterHaloManagerClass();
            CallClassRegisterCallbacks();
            return true;
        }();
        (void)registered;
        GetManagerContext().InitializeClassIDs();
        PrepareDevice();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (GetCameraManager() == nullptr)
            StartCameraServices();
        GetCameraManager()->SetWindowRect(Rectf(0, 0, 100, 100));

        m_Mapper = CreateManagerFromCode(kScriptMapperClassID);
        SetManagerInContext(ManagerContext::kScriptMapper, m_Mapper);
        AddShader(kFlareShaderText, "Hidden/Internal-Flare");
        AddShader(kHaloShaderText, "Hidden/Internal-Halo");
        m_Time = CreateManagerFromCode(kTimeManagerClassID);
        SetManagerInContext(ManagerContext::kTimeManager, m_Time);

        m_Eye = &CreateGameObjectWithComponents("eye", {"Transform", "Camera"});
        camera = static_cast<Camera*>(m_Eye->QueryComponentExactClass(kCameraClassID));
        GetCameraManager()->SetCurrentCamera(camera);
    }

    void TearDown() override
    {
        for (Object* shader : m_Shaders)
            DestroySingleObject(shader);
        if (m_Eye == nullptr)
        {
            ForwardRenderLoopTest::TearDown();
            return;
        }
        GetCameraManager()->SetCurrentCamera(nullptr);
        DestroyObjectHighLevel(m_Eye, false);
        SetManagerInContext(ManagerContext::kTimeManager, nullptr);
        DestroySingleObject(m_Time);
        SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
        DestroySingleObject(m_Mapper);
        ForwardRenderLoopTest::TearDown();
    }

    // Shaders are made on the device the test draws with.
    virtual void PrepareDevice() { SetGfxDevice(&chunks); }

    // The frame clock advances by exactly this step.
    void SetFrameStep(double step)
    {
        TimeManager& time = *static_cast<TimeManager*>(m_Time);
        time.SetMaximumDeltaTime(10.0f);
        time.SetFixedDeltaMode(true, step);
        time.Update();
        time.Update();
    }

    float DeltaTime() const { return static_cast<TimeManager*>(m_Time)->GetDeltaTime(); }

    ChunkDevice chunks;
    Camera* camera = nullptr;

private:
    // Each test has its own shaders; the hidden materials made from the last test's are made again.
    void AddShader(const char* text, const char* name)
    {
        auto* shader = static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(text);
        m_Shaders.push_back(shader);
        static_cast<ScriptMapper*>(m_Mapper)->AddShader(shader, name);
    }

    Object* m_Mapper = nullptr;
    Object* m_Time = nullptr;
    GameObject* m_Eye = nullptr;
    std::vector<Object*> m_Shaders;
};
}  // namespace renderlooptest
