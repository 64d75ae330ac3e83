#include <gtest/gtest.h>

#include "Runtime/Particles/Tests/ParticleTestEnvironment.h"

#include "Platform/Managed/Managed.h"

namespace particletests
{
managed::Ref<managed::Object> GravityPhysics::CreateScriptCollision(const CollisionRecord&)
{
    return managed::Ref<managed::Object>();
}

void StartParticlesOnce()
{
    static const bool s_Started = [] {
        SetMainThreadID();
        RegisterObjectModelClasses();
        GetParticlesEngineModule().registerClasses();
        CallClassRegisterCallbacks();
        CallClassInitCallbacks();
        return true;
    }();
    (void)s_Started;
}

void ParticleTest::SetUp()
{
    StartParticlesOnce();
    ResetGlobalRandomSeed();
    ParticleSystem::SetJobScheduler(nullptr);
    SetIPhysics(&m_Physics);
}

void ParticleTest::TearDown()
{
    ParticleSystem::SyncJobs();
    for (GameObject* gameObject : m_Objects)
        DestroyGameObjectHierarchy(*gameObject);
    m_Objects.clear();
    SetIPhysics(nullptr);
    ParticleSystem::SetJobScheduler(nullptr);
}

ParticleSystem& ParticleTest::MakeSystem(uint32_t seed)
{
    GameObject& gameObject = CreateGameObjectWithComponents("Effect", {"Transform", "ParticleSystem"});
    m_Objects.push_back(&gameObject);
    auto& system = *static_cast<ParticleSystem*>(gameObject.QueryComponentExactClass(kParticleSystemClassID));
    system.Stop();
    system.Clear(false);
    system.GetReadOnlyState().randomSeed = seed;
    system.GetInitialModule().ReseedRandom(system.GetReadOnlyState());
    system.GetShapeModule().ReseedRandom(system.GetReadOnlyState());
    return system;
}

std::vector<uint8_t> WriteSystem(ParticleSystem& system)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer;
    writer.GetCachedWriter().Init(sink);
    system.TransferWrite(writer);
    writer.GetCachedWriter().CompleteWriting();
    return bytes;
}

void ReadSystem(ParticleSystem& system, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, bytes.size());
    system.TransferRead(reader);
    reader.GetCachedReader().End();
}
}  // namespace particletests
