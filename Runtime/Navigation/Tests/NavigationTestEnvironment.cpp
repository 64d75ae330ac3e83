/*
 * Builds a small navigation world around each test and takes it down again. The first SetUp starts
 * the object model for the whole process; each SetUp then creates its own time, layer and settings
 * managers and puts them in the manager context. A test makes a mesh, loads it as the scene's,
 * adds objects and steps frames. The fixture records the objects and assets it made, so that
 * TearDown can destroy them.
 */
#include "Runtime/Navigation/Tests/NavigationTestEnvironment.h"

#include "Runtime/Core/ThreadID.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/NavigationEngineModule.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Settings/TimeManager.h"

void StartNavigationForTests()
{
    static bool started = false;
    if (started)
        return;
    // Set before the work starts, so a call arriving while registration is still running returns
    // at once instead of registering twice.
    started = true;
    SetMainThreadID();
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterTimeManagerClass();
    RegisterNavigationClasses();
    // The register callbacks follow all four registration calls, and the init and post-init
    // callbacks come only after class IDs are initialised.
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
}

namespace navtest
{
navtiles::TileSet Floor(float size, float cell)
{
    navtiles::Tile tile;
    tile.agentRadius = 0.5f;
    tile.boundsTree = true;
    // The conversion drops any partial cell: size 10 with cell 0.3 gives 33 cells covering 9.9,
    // while the tile itself stays 10 wide.
    const int cells = int(size / cell);
    navtiles::AddGrid(tile, 0, 0, cells, cells, cell, 0.0f);
    navtiles::TileSet set;
    set.tileWidth = set.tileDepth = size;
    set.tiles.push_back(tile);
    return set;
}
}  // namespace navtest

void NavigationSceneTest::SetUp()
{
    StartNavigationForTests();
    ASSERT_NE(GetNavMeshManager(), nullptr);
    m_Time = static_cast<TimeManager*>(CreateManagerFromCode(kTimeManagerClassID));
    SetManagerInContext(ManagerContext::kTimeManager, m_Time);
    m_Time->SetFixedDeltaMode(true, m_DeltaTime);
    m_Layers = static_cast<NavMeshLayers*>(CreateManagerFromCode(kNavMeshLayersClassID));
    m_Layers->Reset();
    SetManagerInContext(ManagerContext::kNavMeshLayers, m_Layers);
    m_Settings = static_cast<NavMeshSettings*>(CreateManagerFromCode(kNavMeshSettingsClassID));
    SetManagerInContext(ManagerContext::kNavMeshSettings, m_Settings);
    m_Log.Clear();
}

void NavigationSceneTest::TearDown()
{
    // Objects are held by instance ID, so one that a test has already destroyed looks up as null
    // and is skipped.
    for (int instanceID : m_GameObjects)
        if (Object* object = Object::IDToPointer(instanceID))
            DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
    m_GameObjects.clear();
    // Each manager leaves the context before it is destroyed, so the context is not left pointing
    // at a dead object. The settings go before the assets because they may still name one of the
    // meshes.
    SetManagerInContext(ManagerContext::kNavMeshSettings, nullptr);
    DestroySingleObject(m_Settings);
    for (Object* asset : m_Assets)
        DestroySingleObject(asset);
    m_Assets.clear();
    SetManagerInContext(ManagerContext::kNavMeshLayers, nullptr);
    DestroySingleObject(m_Layers);
    SetManagerInContext(ManagerContext::kTimeManager, nullptr);
    DestroySingleObject(m_Time);
    // With every object and the settings gone, the navigation manager should hold no agents and no
    // crowd; anything left would carry over into the next test.
    EXPECT_EQ(Manager().GetAgents().size(), 0u);
    EXPECT_EQ(Manager().GetCrowd(), nullptr);
}

NavMesh& NavigationSceneTest::MakeNavMesh(const navtiles::TileSet& set)
{
    auto* navMesh =
        static_cast<NavMesh*>(Object::CreateByClassID(kNavMeshClassID, 0, kMemBaseObject, kCreateObjectDefault));
    navMesh->SetMeshData(navtiles::BuildTileSet(set));
    navMesh->AwakeFromLoad(kDefaultAwakeFromLoad);
    m_Assets.push_back(navMesh);
    return *navMesh;
}

void NavigationSceneTest::LoadScene(NavMesh* navMesh)
{
    m_Settings->SetNavMesh(navMesh);
    m_Settings->AwakeFromLoad(kDefaultAwakeFromLoad);
}

GameObject& NavigationSceneTest::Create(const char* name, std::initializer_list<const char*> components,
                                        const Vector3f& position)
{
    GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform"});
    // The position is set before the other components are added, so they join an object that is
    // already in place.
    TransformOf(gameObject).SetPosition(position);
    for (const char* component : components)
    {
        std::string error;
        EXPECT_NE(AddComponentByName(gameObject, component, &error), nullptr) << error;
    }
    m_GameObjects.push_back(gameObject.GetInstanceID());
    return gameObject;
}

NavMeshAgent& NavigationSceneTest::MakeAgent(const Vector3f& position)
{
    return Get<NavMeshAgent>(Create("agent", {"NavMeshAgent"}, position));
}

void NavigationSceneTest::Frame(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The clock moves first, so the navigation step runs with this frame's time rather than
        // the last one's.
        m_Time->Update();
        Manager().Update();
    }
}

Transform& NavigationSceneTest::TransformOf(GameObject& gameObject)
{
    return *static_cast<Transform*>(gameObject.QueryTransform());
}

NavMeshManager& NavigationSceneTest::Manager()
{
    return *GetNavMeshManager();
}
