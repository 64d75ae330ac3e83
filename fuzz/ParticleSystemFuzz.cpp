// Feeds arbitrary bytes as the stored fields of a particle system (after its game object
// reference), then plays it through a few fixed-delta frames with the jobs run inline, simulates
// and emits. Any crash, hang or sanitizer report is a finding.

#include <cstdarg>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticlesEngineModule.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace
{
int Quiet(int, const char*, va_list) { return 0; }

bool Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    GetParticlesEngineModule().registerClasses();
    CallClassRegisterCallbacks();
    CallClassInitCallbacks();
    ParticleSystem::SetJobScheduler(nullptr);
    return true;
}

void ReadFuzzedFields(ParticleSystem& system, const uint8_t* data, size_t size)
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
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_Started = Start();
    (void)s_Started;

    GameObject& object = CreateGameObjectWithComponents("effect", {"Transform", "ParticleSystem"});
    auto* system = static_cast<ParticleSystem*>(object.QueryComponentExactClass(kParticleSystemClassID));
    ReadFuzzedFields(*system, data, size);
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

    DestroyGameObjectHierarchy(object);
    return 0;
}
