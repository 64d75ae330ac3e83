// Feeds arbitrary bytes as the stored fields of a particle system (after its game object
// reference) and, from where they end, of its renderer; then plays the system through a few
// fixed-delta frames with the jobs run inline, simulates, emits and builds its quads on the
// recording device. Any crash, hang or sanitizer report is a finding.

#include <cstdarg>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticlesEngineModule.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace
{
int Quiet(int, const char*, va_list) { return 0; }

bool Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterCameraClasses();
    GetParticlesEngineModule().registerClasses();
    CallClassRegisterCallbacks();
    CallClassInitCallbacks();
    ParticleSystem::SetJobScheduler(nullptr);
    return true;
}

// Returns how many of the bytes the read took.
size_t ReadFuzzedFields(Object& system, const uint8_t* data, size_t size)
{
    constexpr size_t kGameObjectReferenceSize = 8;
    std::vector<uint8_t> stored;
    MemoryCacheWriter sink(stored);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().Init(sink);
    system.TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    stored.resize(kGameObjectReferenceSize);
    stored.insert(stored.end(), data, data + size);
    MemoryCacheReader source(stored);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, stored.size());
    system.TransferRead(reader);
    const size_t end = static_cast<size_t>(reader.GetCachedReader().GetPosition());
    return end > kGameObjectReferenceSize ? std::min(end - kGameObjectReferenceSize, size) : 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_Started = Start();
    (void)s_Started;

    GameObject& object = CreateGameObjectWithComponents("effect", {"Transform", "ParticleSystem"});
    auto* system = static_cast<ParticleSystem*>(object.QueryComponentExactClass(kParticleSystemClassID));
    const size_t used = ReadFuzzedFields(*system, data, size);
    ParticleSystemRenderer* renderer = GetParticleSystemRenderer(*system);
    if (renderer != nullptr)
        ReadFuzzedFields(*renderer, data + used, size - used);
    system->AwakeFromLoad(kSceneLoadAwakeFromLoad);
    system->Play();
    for (int frame = 0; frame < 4; ++frame)
    {
        ParticleSystem::BeginUpdateAll(0.02f);
        ParticleSystem::EndUpdateAll();
    }
    system->Emit(size > 0 ? data[0] : 1);
    system->Simulate(true, 0.1f);
    system->Stop();
    ParticleSystem::BeginUpdateAll(0.05f);
    ParticleSystem::EndUpdateAll();
    if (renderer != nullptr)
    {
        static RecordingGfxDevice s_Device;
        const size_t total = std::min<size_t>(CountRenderedParticles(*system, true), 20000);
        std::vector<ParticleQuadVertex> quads(total * 4);
        GenerateAndDrawParticles(s_Device, 1.0f, 0.0f, *system, *renderer, VertexChannelBinding(), quads.data(), total);
        GenerateAndDrawParticles(s_Device, 0.0f, -0.1f, *system, *renderer, VertexChannelBinding(), nullptr, total);
    }

    DestroyGameObjectHierarchy(object);
    return 0;
}
