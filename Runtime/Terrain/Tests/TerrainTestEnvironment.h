#pragma once
// The engine as the terrain tests need it, started once per test program: the
// object model, settings, rendering classes (cameras, meshes and renderers,
// textures, shaders and materials), physics and the terrain module's classes.
// Each test gets a recording device with fixed-function support, the shader
// runtime with an error shader, a script mapper holding the terrain test
// shaders, a physics manager over a fresh kit (the recording fake unless the
// test asks for Bullet) and the objects it made destroyed afterwards.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Objects/Component.h"
#include "TestSupport/GfxDevice/CombinerRecordingDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"

class GameObject;
class Object;
class PhysicsManager;
class ScriptMapper;
class Shader;
class Transform;

namespace terraintest
{
enum TestTerrainClassIDs
{
    kTerrainChangeRecorderClassID = 10,
};

// Records the "OnTerrainChanged" flags its game object receives.
class TerrainChangeRecorder : public Component
{
public:
    static constexpr int kClassID = kTerrainChangeRecorderClassID;
    explicit TerrainChangeRecorder(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kClassID; }

    std::vector<int> received;
};

void StartTerrainForTests();

enum class Kit
{
    kFake,
    kBullet,
};

class TerrainTest : public ::testing::Test
{
protected:
    explicit TerrainTest(Kit kit = Kit::kFake) : m_Kit(kit) {}
    void SetUp() override;
    void TearDown() override;

    // Destroyed after the test (unless it is gone by then).
    template <class T>
    T* Keep(T* object)
    {
        KeepID(reinterpret_cast<Object*>(object));
        return object;
    }
    void KeepID(Object* object);
    // An active game object with a transform and the named components, destroyed after the test.
    GameObject& Create(const char* name, std::initializer_list<const char*> components = {});
    static Transform& TransformOf(GameObject& gameObject);
    template <class T>
    static T* Get(GameObject& gameObject)
    {
        return static_cast<T*>(QueryDerived(gameObject, T::kClassID));
    }
    // The terrain test shader of that name (made once per test and entered in the script mapper).
    Shader* TestShader(const std::string& name);
    physics3d::FakePhysicsSDK& FakeSDK();
    physics3d::FakeScene& FakeMainScene();
    PhysicsManager& Physics() { return *m_Physics; }

    CombinerRecordingDevice device;
    LogMessageCapture log;
    ScriptMapper* mapper = nullptr;

private:
    static void* QueryDerived(GameObject& gameObject, int classID);

    Kit m_Kit;
    DeviceCaps m_SavedCaps;
    PhysicsManager* m_Physics = nullptr;
    std::vector<int> m_Objects;
    std::vector<int> m_GameObjects;
};

class BulletTerrainTest : public TerrainTest
{
protected:
    BulletTerrainTest() : TerrainTest(Kit::kBullet) {}
};
}  // namespace terraintest
