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
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "TestSupport/Terrain/TerrainRecordingDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"

class Camera;
class GameObject;
class Object;
class TerrainData;
class TerrainInstance;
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
    // A camera at the position looking along the rotation's forward, 640 x 480 pixels, current.
    Camera& MakeCamera(const Vector3f& position, const Vector3f& eulerDegrees = Vector3f(90, 0, 0),
                       bool orthographic = false, float size = 5.0f);
    // A terrain instance (through the script handles) on a new game object, showing the data, enabled.
    TerrainInstance& MakeTerrain(TerrainData& data, const Vector3f& position = Vector3f(0, 0, 0), int layer = 0);
    void* HandleOf(const TerrainInstance& terrain);
    // A cube tree: a box mesh with a "Test/Tree Flat Color" material of that colour, and a capsule
    // collider when radius > 0.
    GameObject* MakeTreePrefab(const Vector3f& center, const Vector3f& extents, float capsuleRadius = 0.0f,
                               float capsuleHeight = 0.0f);
    // The terrain manager's culling for the camera, as camera culling runs it.
    void Cull(Camera& camera);
    // Renderers the last culls queued on the camera, and their removal.
    int QueuedCount(Camera& camera);
    void ClearQueued(Camera& camera);
    physics3d::FakePhysicsSDK& FakeSDK();
    physics3d::FakeScene& FakeMainScene();
    PhysicsManager& Physics() { return *m_Physics; }

    TerrainRecordingDevice device;
    LogMessageCapture log;
    ScriptMapper* mapper = nullptr;

private:
    static void* QueryDerived(GameObject& gameObject, int classID);

    Kit m_Kit;
    DeviceCaps m_SavedCaps;
    PhysicsManager* m_Physics = nullptr;
    std::vector<int> m_Objects;
    std::vector<int> m_GameObjects;
    std::vector<void*> m_Handles;
};

class BulletTerrainTest : public TerrainTest
{
protected:
    BulletTerrainTest() : TerrainTest(Kit::kBullet) {}
};
}  // namespace terraintest
