// The terrain's internal calls as the script side reaches them: by name, with
// instance handles, refusing handles that no longer name an instance.

#include "Platform/Managed/Exception.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainInstanceHandles.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Terrain/Tests/TerrainTestEnvironment.h"
#include "TestSupport/Terrain/TerrainObjects.h"

namespace terraintest
{
namespace
{
class TerrainInternalCallTest : public TerrainTest
{
protected:
    // The base runs first because the calls are registered into an engine whose classes and
    // managers it sets up.
    void SetUp() override
    {
        TerrainTest::SetUp();
        RegisterTerrainInternalCalls();
    }
    // F is the plain function type of the call, such as void(void*, float). Its typeid goes along
    // with the name, and the cast relies on F matching the registered signature exactly. A null
    // result is reported with EXPECT because ASSERT works only in functions that return void.
    template <class F>
    static F* Call(const char* name)
    {
        F* function = reinterpret_cast<F*>(ResolveInternalCallChecked(name, typeid(F)));
        EXPECT_NE(function, nullptr) << name;
        return function;
    }
};

TEST_F(TerrainInternalCallTest, SettingsAreStoredClampedOrIgnoredAsTheirCallsSay)
{
    TerrainInstance& terrain =
        MakeTerrain(*Keep(CreateTerrainData(MakeHeightmap(0, proceduralterrain::HeightShape::kFlat, 0, 0, Vector3f(1, 1, 1)))));
    void* handle = HandleOf(terrain);
    // 1.5 is above the range, so it is stored as 1.
    Call<void(void*, float)>("ZelvoEngine.Terrain::Internal_SetDetailObjectDensity(System.IntPtr,System.Single)")(handle, 1.5f);
    EXPECT_EQ(Call<float(void*)>("ZelvoEngine.Terrain::Internal_GetDetailObjectDensity(System.IntPtr)")(handle), 1.0f);
    // A size of 64 is dropped without an error: the getter still gives 1024, as on an untouched
    // instance.
    Call<void(void*, int)>("ZelvoEngine.Terrain::Internal_SetLightmapSize(System.IntPtr,System.Int32)")(handle, 64);
    EXPECT_EQ(Call<int(void*)>("ZelvoEngine.Terrain::Internal_GetLightmapSize(System.IntPtr)")(handle), 1024);
    Call<void(void*, float)>("ZelvoEngine.Terrain::Internal_SetTreeDistance(System.IntPtr,System.Single)")(handle, 300);
    EXPECT_EQ(terrain.GetTreeDistance(), 300.0f);
    Call<void(void*, managed::Object*)>(
        "ZelvoEngine.Terrain::Internal_SetMaterialTemplate(System.IntPtr,ZelvoEngine.Material)")(handle, nullptr);
    EXPECT_EQ(terrain.GetMaterialTemplateID(), 0);
    // After the instance itself come its neighbours, the left one first. Naming the terrain as its
    // own left neighbour saves making a second one.
    Call<void(void*, void*, void*, void*, void*)>(
        "ZelvoEngine.Terrain::Internal_SetNeighbors(System.IntPtr,System.IntPtr,System.IntPtr,System.IntPtr,System.IntPtr)")(
        handle, handle, nullptr, nullptr, nullptr);
    EXPECT_EQ(terrain.GetNeighbor(kTerrainLeft), &terrain);
    EXPECT_EQ(Call<managed::Object*()>("ZelvoEngine.Terrain::get_activeTerrain()")(), nullptr)
        << "no script component stands for the instance";
}

TEST_F(TerrainInternalCallTest, AStaleHandleRaisesInsteadOfReachingFreedMemory)
{
    GameObject& gameObject = Create("Terrain");
    // Made directly and not through MakeTerrain, so TearDown does not know this handle and the
    // test has to end the instance itself.
    void* handle = CreateTerrainInstanceHandle(&gameObject);
    auto cleanup = Call<void(void*)>("ZelvoEngine.Terrain::Cleanup(System.IntPtr)");
    cleanup(handle);
    auto flush = Call<void(void*)>("ZelvoEngine.Terrain::Internal_Flush(System.IntPtr)");
    EXPECT_THROW(flush(handle), managed::ManagedException);
    // DestroyTerrainInstanceHandle returns false for a stale handle; the script call raises
    // instead.
    EXPECT_THROW(cleanup(handle), managed::ManagedException);
    cleanup(nullptr);  // a zero handle does nothing
}
}  // namespace
}  // namespace terraintest
