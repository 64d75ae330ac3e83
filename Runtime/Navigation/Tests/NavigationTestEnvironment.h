#pragma once
// A scene for the navigation components: the object model, a time manager stepping by a fixed
// delta, the layer table, and scene settings naming a NavMesh built from a tile-set description.
// Frame() advances the clock and runs one navigation step, as the player loop would.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Objects/GameObject.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "tools/Writers/NavMeshTiles/NavTileBuilder.h"

class NavMesh;
class NavMeshAgent;
class NavMeshLayers;
class NavMeshManager;
class NavMeshSettings;
class Object;
class TimeManager;
class Transform;

// Registers and initialises every class the navigation tests use, once per process.
void StartNavigationForTests();

namespace navtest
{
// One tile of size x size metres of square cells, agent radius 0.5.
navtiles::TileSet Floor(float size, float cell);
}

class NavigationSceneTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A NavMesh asset holding the tile set (not yet made the scene's).
    NavMesh& MakeNavMesh(const navtiles::TileSet& set);
    // Makes the asset the scene's and loads it (null: a scene without navigation).
    void LoadScene(NavMesh* navMesh);
    GameObject& Create(const char* name, std::initializer_list<const char*> components, const Vector3f& position);
    NavMeshAgent& MakeAgent(const Vector3f& position);
    // One frame of dt seconds (the time manager's fixed delta times its scale).
    void Frame(int count = 1);

    static Transform& TransformOf(GameObject& gameObject);
    template <class T>
    static T& Get(GameObject& gameObject)
    {
        return *static_cast<T*>(gameObject.QueryComponentDerivedFrom(T::kClassID));
    }

    NavMeshManager& Manager();

    TimeManager* m_Time = nullptr;
    NavMeshLayers* m_Layers = nullptr;
    NavMeshSettings* m_Settings = nullptr;
    std::vector<int> m_GameObjects;
    std::vector<Object*> m_Assets;
    LogMessageCapture m_Log;
    float m_DeltaTime = 0.1f;
};
