/*
 * Builds a small engine around each test and takes it down again. SetUp registers the classes once
 * per process, then installs a fresh device, kit context and queue for every test. Make and Keep
 * record instance IDs, from which TearDown destroys the objects while the queue and device are
 * still installed. The queue's waits and worker signal lead back into the fixture's counters and
 * onSleep, so a test can count them and change state in the middle of a wait.
 */
#pragma once
// The engine as the procedural tests need it: the object model with the
// texture, material and procedural classes, a recording device, a queue whose
// waits and worker signal the test controls (no worker thread unless a test
// starts one), and objects made here destroyed after the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Platform/ProcTex/ProcTexAssembly.h"
#include "Platform/ProcTex/ProcTexKit.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/Procedural/ProceduralGenerationQueue.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Procedural/ProceduralSystem.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/Procedural/SubstanceArchive.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace proceduraltest
{
// An assembly of a black-and-white checker of 4 cells (output 10) and a
// red-to-blue gradient (output 11) with one float input "scale" (1).
inline std::vector<uint8_t> CheckerAndGradient()
{
    proctex::Assembly a;
    a.inputs.push_back({ 1, proctex::kInputFloat, false, "scale", { 0, 0, 0, 0 } });
    proctex::AssemblyOutput checker;
    checker.identifier = 10;
    checker.generator = proctex::kGeneratorChecker;
    checker.cells = 4;
    proctex::AssemblyOutput gradient;
    gradient.identifier = 11;
    gradient.generator = proctex::kGeneratorLinearGradient;
    // Four bytes per colour in the order red, green, blue, alpha. Built-in arrays cannot be
    // assigned, hence the copies below.
    const uint8_t red[4] = { 255, 0, 0, 255 }, blue[4] = { 0, 0, 255, 255 };
    std::copy(red, red + 4, gradient.colourA);
    std::copy(blue, blue + 4, gradient.colourB);
    a.outputs = { checker, gradient };
    return proctex::WriteAssembly(a);
}

class ProceduralTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A static initialiser runs only for the first test; later tests reuse the registered
        // classes. The thread that runs it becomes the main thread.
        static bool started = []
        {
            SetMainThreadID();
            RegisterObjectModelClasses();
            RegisterSceneServiceClasses();
            RegisterSettingsClasses();
            RegisterTextureClasses();
            RegisterShaderAndMaterialClasses();
            RegisterProceduralClasses();
            CallClassRegisterCallbacks();
            return true;
        }();
        (void)started;
        SetGfxDevice(&device);
        device.SetRenderer(4);
        proctex::GetKit().CreateEngineContext(&m_KitContext);
        queue = std::make_unique<ProceduralGenerationQueue>(m_KitContext);
        ProceduralGenerationQueue::Waits waits;
        // Does not really sleep. The counter rises before the callback runs, so onSleep sees 1 at
        // its first call. A wait that nothing else ends must be ended by onSleep, or it spins
        // forever.
        waits.sleepOneMillisecond = [this] { ++sleeps; if (onSleep) onSleep(); };
        // Any value but 0 stands for a failed signal and is reported as its errno.
        waits.signalWorker = [this] { ++signals; return signalError; };
        queue->SetWaits(waits);
        SetProceduralGenerationQueue(queue.get());
    }

    void TearDown() override
    {
        // Newest first, so a package made before its material outlives it.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroySingleObject(Object::IDToPointer(*it));
        m_Objects.clear();
        // The global pointer is cleared before the queue is freed, and the queue goes before the
        // kit context it was built with.
        SetProceduralGenerationQueue(nullptr);
        queue.reset();
        proctex::GetKit().ReleaseEngineContext(m_KitContext);
        m_KitContext = nullptr;
        // This limit is static and would otherwise carry over into the next test.
        Texture::SetMasterTextureLimit(0, false);
        SetGfxDevice(nullptr);
    }

    // Creates, resets and awakens an object in the given mode and registers it for destruction, so
    // callers must not delete it.
    template <class T>
    T* Make(AwakeFromLoadMode mode = kCreatedAwakeFromLoad)
    {
        T* object = static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        object->Reset();
        object->AwakeFromLoad(mode);
        Keep(object);
        return object;
    }
    void Keep(Object* object) { m_Objects.push_back(object->GetInstanceID()); }

    std::vector<RecordingGfxDevice::Call> UploadsOf(const Texture& texture) const
    {
        std::vector<RecordingGfxDevice::Call> uploads;
        // The first recorded integer of an upload is the texture's ID, which picks out the calls
        // for this texture.
        for (const RecordingGfxDevice::Call& c : device.CallsNamed("UploadTexture2D"))
            if (c.ints[0] == int(texture.GetTextureID()))
                uploads.push_back(c);
        return uploads;
    }

    RecordingGfxDevice device;
    LogMessageCapture log;
    std::unique_ptr<ProceduralGenerationQueue> queue;
    int sleeps = 0;
    int signals = 0;
    int signalError = 0;
    std::function<void()> onSleep;

private:
    std::vector<int> m_Objects;
    proctex::EngineContext* m_KitContext = nullptr;
};
} // namespace proceduraltest
