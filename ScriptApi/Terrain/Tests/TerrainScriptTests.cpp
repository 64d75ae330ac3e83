// The script-level Terrain over the engine's terrain instances: the lazy instance, the fields
// that stay authoritative, the statics over the terrain manager's list, and handles the engine
// did not hand out.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Platform/Managed/Exception.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Modules/ITerrainManager.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Mono/BridgeInternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptComponentSupport.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainInstanceHandles.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ScriptApiCore.h"
#include "ScriptApi/Physics/TerrainCollider.h"
#include "ScriptApi/Terrain/ScriptApiTerrain.h"
#include "ScriptApi/Terrain/Terrain.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/Terrain/TerrainObjects.h"
#include "TestSupport/Terrain/TerrainWorld.h"

using managed::Ref;
using ZelvoEngine::Terrain;

namespace
{
// StartOnce passes this to StartTerrainWorld as a callback instead of calling it, so the
// script-side native classes are registered as part of the world's own start-up.
void RegisterScriptClasses()
{
    RegisterTextAssetClass();
    RegisterMonoScriptClass();
    RegisterMonoBehaviourClass();
    RegisterMonoManagerClass();
}

// Registers the terrain script classes before opening the assembly, so that they are already known
// when the script manager asks for it.
managed::Image* OpenEngineAssemblyWithTerrain()
{
    RegisterScriptApiTerrainClasses();
    return OpenEngineAssembly();
}

// SetUp calls this before every test, but the hooks and registrations are process-wide, so the
// work happens on the first call alone.
void StartOnce()
{
    // The initialiser of a function-local static runs once, which makes the lambda the one-time
    // guard; the variable itself carries no information.
    static const bool s_Started = [] {
        terraintest::StartTerrainWorld(RegisterScriptClasses);
        InitComponentMessages();
        InstallScriptingWrapperHooks();
        InstallScriptComponentSupport();
        RegisterBridgeInternalCalls();
        RegisterScriptingCalls();
        RegisterTerrainInternalCalls();
        // Has to be in place before CreateScriptManager runs, since that names this assembly for
        // the manager to load.
        SetScriptAssemblyLoader(kEngineAssemblyName, &OpenEngineAssemblyWithTerrain);
        return true;
    }();
    (void)s_Started;
}

// Gives each test a fresh terrain world and script manager, and tracks by instance ID what the
// test creates. TearDown destroys those objects and then requires the count of native terrain
// instances to be back at its starting value, so a test that leaves an instance behind fails even
// if its own checks pass.
class TerrainScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartOnce();
        m_World = std::make_unique<terraintest::TerrainWorld>();
        {
            // Scoped to the manager's creation, so messages logged later by the test body are not
            // held back by this capture.
            LogMessageCapture missingClasses;
            m_ScriptManager = CreateScriptManager();
        }
        // Tests compare against this baseline rather than against zero, so the counts hold
        // whatever was alive before.
        m_LiveAtStart = GetLiveTerrainInstanceCount();
    }
    // Order matters: the created objects go first, while the script manager and the world their
    // cleanup relies on still exist, then the instance count is checked, then the manager and the
    // world go.
    void TearDown() override
    {
        // A test may already have destroyed some of these; their IDs then resolve to null and are
        // skipped.
        for (int id : m_Created)
            if (Object* object = Object::IDToPointer(id))
            {
                // Game objects take their components and children with them; anything else, such
                // as terrain data, is destroyed alone.
                if (object->IsDerivedFrom(kGameObjectClassID))
                    DestroyGameObjectHierarchy(*static_cast<GameObject*>(object));
                else
                    DestroySingleObject(object);
            }
        EXPECT_EQ(GetLiveTerrainInstanceCount(), m_LiveAtStart) << "every instance is cleaned up with its component";
        DeleteObject(m_ScriptManager);
        m_World.reset();
    }

    // The assembly names are set before AwakeFromLoad so that the manager wakes with them. The
    // caller owns the result; TearDown deletes it.
    static MonoManager* CreateScriptManager()
    {
        auto* manager = static_cast<MonoManager*>(CreateManagerFromCode(kMonoManagerClassID));
        manager->SetAssemblyNames({kEngineAssemblyName});
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        return manager;
    }

    // A Terrain component on a new game object; inactive objects neither wake nor enable it.
    Ref<Terrain> AddTerrain(const char* name, bool active = true)
    {
        GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform"});
        m_Created.push_back(gameObject.GetInstanceID());
        // Deactivated before the component is added, because a script added to an active object
        // would wake and enable at once and could make its native instance.
        if (!active)
            gameObject.SetActive(false);
        std::string error;
        // The native component is a plain MonoBehaviour; the script class passed beside it is what
        // makes it a Terrain.
        Component* added = AddComponentByScriptClass(gameObject, kMonoBehaviourClassID,
                                                     ToScriptingClass(Terrain::StaticClass()), &error);
        EXPECT_NE(added, nullptr) << error;
        // Tests work on the script object, so the native component's managed instance is returned,
        // not the component.
        return managed::Cast<Terrain>(Ref<managed::Object>(static_cast<MonoBehaviour*>(added)->GetInstance()));
    }
    TerrainData* NewData()
    {
        // A flat heightmap is enough: the tests look at the data's identity and its users, not at
        // its heights.
        TerrainData* data = terraintest::CreateTerrainData(terraintest::MakeHeightmap(
            0, proceduralterrain::HeightShape::kFlat, 0, 0, Vector3f(1, 1, 1)));
        m_Created.push_back(data->GetInstanceID());
        return data;
    }
    // Repeated calls for the same data are expected to give the same wrapper, which lets tests
    // compare wrappers by pointer.
    static Ref<ZelvoEngine::TerrainData> WrapperOf(TerrainData* data)
    {
        return managed::Cast<ZelvoEngine::TerrainData>(Ref<managed::Object>(ObjectToScriptingWrapper(data)));
    }
    // A component that never woke is not told it is destroyed: wake it so that it cleans up.
    static void WakeUp(Terrain& terrain)
    {
        static_cast<MonoBehaviour*>(ScriptingWrapperToCachedPtr(&terrain))->GetGameObject().SetActive(true);
    }
    // Not a passive look: get_nativeInstance makes the instance if there is none yet, so check
    // instance counts before calling this. The terrain must hold a valid handle, as the resolved
    // pointer is dereferenced directly.
    static TerrainInstance& NativeOf(Terrain& terrain) { return *ResolveTerrainInstanceHandle(terrain.get_nativeInstance()); }
    // Returns a copy, so a list taken before terrains are enabled or disabled does not change with
    // the manager's own.
    static std::vector<TerrainInstance*> ActiveList()
    {
        const ITerrainManager::TerrainList& list = GetITerrainManager()->GetActiveTerrainList();
        return std::vector<TerrainInstance*>(list.begin(), list.end());
    }

    std::unique_ptr<terraintest::TerrainWorld> m_World;
    MonoManager* m_ScriptManager = nullptr;
    // IDs rather than pointers, so that an object destroyed during the test can be recognised as
    // gone.
    std::vector<int> m_Created;
    int m_LiveAtStart = 0;
};

// The object stays inactive so that OnEnable cannot make the instance early. Plain field reads
// must leave the count alone; the first getter must raise it by exactly one.
TEST_F(TerrainScriptTest, ANewTerrainHasTheFieldTableValuesAndNoInstanceBeforeTheFirstRead)
{
    Ref<Terrain> terrain = AddTerrain("Sleeping", false);
    EXPECT_EQ(GetLiveTerrainInstanceCount(), m_LiveAtStart);
    EXPECT_TRUE(terrain->terrainData.IsNull());
    EXPECT_EQ(terrain->treeDistance, 5000.0f);
    EXPECT_EQ(terrain->treeBillboardDistance, 50.0f);
    EXPECT_EQ(terrain->treeCrossFadeLength, 5.0f);
    EXPECT_EQ(terrain->treeMaximumFullLODCount, 50);
    EXPECT_EQ(terrain->detailObjectDistance, 80.0f);
    EXPECT_EQ(terrain->detailObjectDensity, 1.0f);
    EXPECT_EQ(terrain->heightmapPixelError, 5.0f);
    EXPECT_EQ(terrain->basemapDistance, 1000.0f);
    EXPECT_EQ(terrain->heightmapMaximumLOD, 0);
    EXPECT_TRUE(terrain->castShadows);
    EXPECT_EQ(terrain->lightmapIndex, -1);
    EXPECT_EQ(terrain->lightmapSize, 1024);
    EXPECT_TRUE(terrain->drawTreesAndFoliage);
    EXPECT_TRUE(terrain->collectDetailPatches);
    EXPECT_TRUE(terrain->materialTemplate.IsNull());
    EXPECT_EQ(GetLiveTerrainInstanceCount(), m_LiveAtStart) << "reading fields makes no instance";

    // The alias forwards to get_basemapDistance, so it makes the instance like any other getter.
    EXPECT_EQ(terrain->get_basemapDistanceAlias(), 1000.0f);
    EXPECT_EQ(GetLiveTerrainInstanceCount(), m_LiveAtStart + 1) << "the first getter makes it";
    EXPECT_EQ(NativeOf(*terrain).GetBasemapDistance(), 1000.0f);
    // Without this the sleeping component would never clean up the instance just made, and the
    // count check in TearDown would fail.
    WakeUp(*terrain);
}

TEST_F(TerrainScriptTest, ASetterOnATerrainWithoutInstanceMakesOneWithEverySettingAndTheNewValue)
{
    Ref<Terrain> terrain = AddTerrain("Sleeping", false);
    terrain->heightmapPixelError = 7.0f;  // a field changed without its setter still reaches the new instance
    terrain->set_treeDistance(300.0f);
    // Checked before NativeOf, which would itself make an instance and hide a setter that had not.
    ASSERT_EQ(GetLiveTerrainInstanceCount(), m_LiveAtStart + 1);
    TerrainInstance& native = NativeOf(*terrain);
    EXPECT_EQ(native.GetTreeDistance(), 300.0f);
    EXPECT_EQ(native.GetHeightmapPixelError(), 7.0f);
    // This and the lightmap index were never touched, so they show that the untouched defaults
    // were handed over too.
    EXPECT_EQ(native.GetTreeMaximumFullLODCount(), 50);
    EXPECT_EQ(native.GetLightmapIndex(), -1);
    EXPECT_EQ(terrain->treeDistance, 300.0f);
    WakeUp(*terrain);
}

// The script fields win over the native state. Each native value is set to something other than
// its field, for example a tree distance of 12 against 5000, and one getter call must both return
// the field and write it back.
TEST_F(TerrainScriptTest, AReadRestoresANativeValueChangedBehindTheScriptsBack)
{
    Ref<Terrain> terrain = AddTerrain("Terrain");
    TerrainData* data = NewData();
    terrain->set_terrainData(WrapperOf(data));
    TerrainInstance& native = NativeOf(*terrain);
    native.SetTreeDistance(12.0f);
    native.SetCastShadows(false);
    native.SetHeightmapMaximumLOD(3);
    native.SetTerrainData(PPtr<TerrainData>());
    // The getter has to run before the native value is compared, as it is the getter that restores
    // it.
    EXPECT_EQ(terrain->get_treeDistance(), 5000.0f);
    EXPECT_EQ(native.GetTreeDistance(), 5000.0f);
    EXPECT_TRUE(terrain->get_castShadows());
    EXPECT_TRUE(native.GetCastShadows());
    EXPECT_EQ(terrain->get_heightmapMaximumLOD(), 0);
    EXPECT_EQ(native.GetHeightmapMaximumLOD(), 0);
    EXPECT_EQ(terrain->get_terrainData().Get(), WrapperOf(data).Get());
    EXPECT_EQ(native.GetTerrainData(), data);
    // A value the engine refuses to take (the lightmap size is fixed) keeps the field.
    terrain->set_lightmapSize(64);
    // The native size never becomes 64, so the getter finds a difference and still answers with
    // the field.
    EXPECT_EQ(terrain->get_lightmapSize(), 64);
}

TEST_F(TerrainScriptTest, LightmapMessagesSetAndShiftTheIndex)
{
    Ref<Terrain> terrain = AddTerrain("Terrain");
    // A shift is relative to the current index: the default -1 plus 2 gives 1.
    terrain->ShiftLightmapIndex(2);
    EXPECT_EQ(terrain->get_lightmapIndex(), 1);
    terrain->SetLightmapIndex(5);
    // Read from the native side, to show that the message goes through the setter and not just
    // into the field.
    EXPECT_EQ(NativeOf(*terrain).GetLightmapIndex(), 5);
}

TEST_F(TerrainScriptTest, SetNeighborsPassesZeroHandlesForNullNeighbours)
{
    Ref<Terrain> middle = AddTerrain("Middle");
    Ref<Terrain> right = AddTerrain("Right");
    // Only the right neighbour is given, so a mix-up in the order of the four arguments would show
    // up as a link on the wrong side.
    middle->SetNeighbors(Ref<Terrain>(), Ref<Terrain>(), right, Ref<Terrain>());
    TerrainInstance& native = NativeOf(*middle);
    EXPECT_EQ(native.GetNeighbor(kTerrainLeft), nullptr);
    EXPECT_EQ(native.GetNeighbor(kTerrainTop), nullptr);
    EXPECT_EQ(native.GetNeighbor(kTerrainRight), &NativeOf(*right));
    EXPECT_EQ(native.GetNeighbor(kTerrainBottom), nullptr);
}

TEST_F(TerrainScriptTest, ActiveTerrainsFollowTheManagersOrderAndRevalidationDropsTerrainsWithoutData)
{
    TerrainData* kept = NewData();
    TerrainData* doomed = NewData();
    Ref<Terrain> first = AddTerrain("First");
    Ref<Terrain> second = AddTerrain("Second");
    Ref<Terrain> third = AddTerrain("Third");
    // First and third share one data object and second has its own, so destroying the latter must
    // affect second alone.
    first->set_terrainData(WrapperOf(kept));
    second->set_terrainData(WrapperOf(doomed));
    third->set_terrainData(WrapperOf(kept));
    // Re-enable in another order than creation: the manager's order is enabling order.
    third->OnDisable();
    third->OnEnable();

    std::vector<TerrainInstance*> expected;
    for (TerrainInstance* instance : ActiveList())
        expected.push_back(instance);
    auto active = Terrain::get_activeTerrains();
    // Fatal on a mismatch, because the loop below indexes the expected list by the script array's
    // length.
    ASSERT_EQ(active->GetLength(), static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < active->GetLength(); ++i)
        EXPECT_EQ(&NativeOf(*active->Data()[i]), expected[i]) << i;
    // Third was enabled last, so it is expected both at the end of the list and as the active
    // terrain.
    EXPECT_EQ(&NativeOf(*active->Data()[active->GetLength() - 1]), &NativeOf(*third));
    EXPECT_EQ(Terrain::get_activeTerrain().Get(), third.Get());

    // Leaves second enabled with data that no longer exists, the state revalidation has to clear
    // up.
    DestroySingleObject(doomed);
    Terrain::RevalidateActiveTerrains();
    const std::vector<TerrainInstance*> after = ActiveList();
    // Second is only disabled: its native instance still exists, so it can be looked up and found
    // absent from the list.
    EXPECT_EQ(std::count(after.begin(), after.end(), &NativeOf(*second)), 0);
    // Exactly one entry is required, so a terrain that revalidation listed twice would fail as
    // well.
    EXPECT_EQ(std::count(after.begin(), after.end(), &NativeOf(*first)), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), &NativeOf(*third)), 1);
    EXPECT_TRUE(kept->HasUser(NativeOf(*first).GetGameObject()));
}

// Covers three kinds of bad handle: a made-up one on the terrain itself, the same one passed in as
// a neighbour, and a real one whose instance has since been cleaned up.
TEST_F(TerrainScriptTest, HandlesTheEngineDidNotHandOutAreRefusedWithTheNullReferenceError)
{
    Ref<Terrain> terrain = AddTerrain("Terrain");
    // Kept so that the terrain can get its own instance back; otherwise nothing would clean that
    // instance up.
    void* real = terrain->get_nativeInstance();
    terrain->set_nativeInstance(reinterpret_cast<void*>(uintptr_t{0x12345678}));
    EXPECT_THROW(terrain->Flush(), managed::ManagedException);
    EXPECT_THROW(terrain->get_treeDistance(), managed::ManagedException);
    Ref<Terrain> other = AddTerrain("Other");
    // Here the called terrain has a good handle, so the refusal comes from the neighbour's.
    EXPECT_THROW(other->SetNeighbors(terrain, Ref<Terrain>(), Ref<Terrain>(), Ref<Terrain>()),
                 managed::ManagedException);
    terrain->set_nativeInstance(real);
    EXPECT_EQ(terrain->get_treeDistance(), 5000.0f);

    // Destroying the component cleans the instance up and clears the handle; the script object
    // then refuses every member that needs an instance.
    GameObject& gameObject = *NativeOf(*terrain).GetGameObject();
    // Counted afresh because the second terrain may hold an instance too; only the drop by one
    // matters.
    const int live = GetLiveTerrainInstanceCount();
    // Destroys the component but not its game object, which TearDown still removes.
    DestroyObjectHighLevel(gameObject.QueryComponentExactClass(kMonoBehaviourClassID), false);
    EXPECT_EQ(GetLiveTerrainInstanceCount(), live - 1);
    EXPECT_EQ(ResolveTerrainInstanceHandle(real), nullptr);
    // With the component gone, the getter must throw rather than lazily make a new instance.
    EXPECT_THROW(terrain->get_treeDistance(), managed::ManagedException);
}

TEST_F(TerrainScriptTest, CreateTerrainObjectMakesAnEnabledTerrainWithItsCollider)
{
    TerrainData* data = NewData();
    Ref<ZelvoEngine::GameObject> made = Terrain::CreateTerrainObject(WrapperOf(data));
    ASSERT_FALSE(made.IsNull());
    // This object did not come from AddTerrain, so it is listed by hand; left out, its instance
    // would outlive the test and fail TearDown's count.
    m_Created.push_back(made->GetInstanceID());
    Ref<Terrain> terrain = made->GetComponent<Terrain>();
    ASSERT_FALSE(terrain.IsNull());
    EXPECT_FALSE(made->GetComponent<ZelvoEngine::TerrainCollider>().IsNull());
    EXPECT_EQ(NativeOf(*terrain).GetTerrainData(), data);
    // Being the active terrain proves that the new component was enabled, not merely added.
    EXPECT_EQ(Terrain::get_activeTerrain().Get(), terrain.Get());
    EXPECT_TRUE(data->HasUser(NativeOf(*terrain).GetGameObject()));
}
}  // namespace
