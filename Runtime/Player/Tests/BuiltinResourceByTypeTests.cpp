/*
 * Checks the lookup of a built-in resource by managed type and path in a started test player. The
 * fixture compiles a resource file holding one mesh, renames it to the file the lookup reads, and
 * maps managed proxy classes to engine class IDs. The tests then ask for the mesh through mapped
 * and unmapped classes and compare the answer with an instance ID worked out from file and local
 * ID. The class mapping is shared state of the script manager, so it is set after the player
 * starts and cleared once it has shut down.
 */
#include "Platform/Managed/Managed.h"

#include <gtest/gtest.h>

#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/BuiltinResourceByType.h"
#include "Runtime/Player/Tests/PlayerTestHarness.h"
#include "TestSupport/ManagedExceptions.h"

using namespace playertest;

namespace builtinresourcebytypetests_detail
{
// The script-level side of engine objects: instance ID, then the cached pointer.
class EngineObjectProxy : public managed::Object
{
    MANAGED_CLASS(EngineObjectProxy, managed::Object)
public:
    int32_t m_InstanceID = 0;
    void* m_CachedPtr = nullptr;
};

class MeshProxy : public EngineObjectProxy
{
    MANAGED_CLASS(MeshProxy, EngineObjectProxy)
};

// Gets no engine class ID in SetUp, so a lookup by this type has no engine class to search for.
class OtherProxy : public EngineObjectProxy
{
    MANAGED_CLASS(OtherProxy, EngineObjectProxy)
};

// Must equal the localID in the JSON that SetUp compiles; the expected instance ID is derived from
// it.
constexpr int32_t kCubeLocalID = 10202;

class BuiltinResourceByTypeTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        CompileDataFolder(R"({"mainData": {"objects": [)" + GlobalManagerObjects() + "]}}");
        // The default resources with the cube mesh at its fixed local ID.
        CompileDataFolder(R"({"sharedAssets": [{"objects": [
            {"class": "Mesh", "localID": 10202, "fields": {"m_Name": "Cube.fbx"}}]}]})",
                          m_Bundle.File("Resources"));
        // The compiler names the first sharedAssets entry sharedassets0.assets. Moving it into the
        // data folder under this name has to happen before the player starts, so that the file is
        // in place by then.
        ASSERT_TRUE(RenamePath(m_Bundle.File("Resources/sharedassets0.assets"),
                                        DataFile("zelvo default resources")));

        ASSERT_TRUE(StartPlayer());
        // The started player's script manager maps these engine classes by hand.
        GetMonoManager().SetScriptingClassForClassID(kObjectClassID, EngineObjectProxy::StaticClass());
        GetMonoManager().SetScriptingClassForClassID(kMeshClassID, MeshProxy::StaticClass());
    }

    void TearDown() override
    {
        ShutDown();
        // Nulls both entries made in SetUp, so that no class ID still leads to a proxy class of
        // this test.
        GetMonoManager().SetScriptingClassForClassID(kObjectClassID, nullptr);
        GetMonoManager().SetScriptingClassForClassID(kMeshClassID, nullptr);
    }

    static managed::Object* TypeOf(managed::Class* klass) { return ScriptingClassGetSystemType(klass); }
};

}  // namespace builtinresourcebytypetests_detail

using namespace builtinresourcebytypetests_detail;

TEST_F(BuiltinResourceByTypeTest, ABuiltinResourceIsFoundByItsScriptTypeAndPath)
{
    managed::Object* cube = GetBuiltinResourceByType(TypeOf(MeshProxy::StaticClass()), "Cube.fbx");
    ASSERT_NE(cube, nullptr);
    // Worked out from file and local ID, without the lookup under test, so equality proves that
    // the wrapper stands for exactly this mesh.
    const int expected =
        GetPersistentManager()->InstanceIDForPathAndLocalID("Library/zelvo default resources", kCubeLocalID);
    EXPECT_EQ(ScriptingWrapperToInstanceID(cube), expected);
    // An instance ID can exist for an object that is not in memory; the pointer shows that the
    // lookup loaded it.
    EXPECT_NE(Object::IDToPointer(expected), nullptr);

    // Another path, a type that is no engine class's, a base type: nothing.
    EXPECT_EQ(GetBuiltinResourceByType(TypeOf(MeshProxy::StaticClass()), "Sphere.fbx"), nullptr);
    EXPECT_EQ(GetBuiltinResourceByType(TypeOf(OtherProxy::StaticClass()), "Cube.fbx"), nullptr);
    // EngineObjectProxy is mapped and is the base of MeshProxy, yet finds nothing: the type has to
    // be that of the resource's own class.
    EXPECT_EQ(GetBuiltinResourceByType(TypeOf(EngineObjectProxy::StaticClass()), "Cube.fbx"), nullptr);
}

TEST_F(BuiltinResourceByTypeTest, AnEmptyPathRaisesInvalidPath)
{
    // The type is a valid one here, which leaves the empty path as the only cause of the
    // exception.
    EXPECT_EQ(testsupport::ThrownMessage([&] { GetBuiltinResourceByType(TypeOf(MeshProxy::StaticClass()), ""); }),
              "Invalid path");
}

MANAGED_REGISTER(builtinresourcebytypetests_detail::EngineObjectProxy, "PlayerTestAssembly", "PlayerTest",
                 "EngineObjectProxy")
{
    MANAGED_FIELD(m_InstanceID).Private();
    MANAGED_FIELD(m_CachedPtr).Private();
}

MANAGED_REGISTER(builtinresourcebytypetests_detail::MeshProxy, "PlayerTestAssembly", "PlayerTest", "MeshProxy") {}
MANAGED_REGISTER(builtinresourcebytypetests_detail::OtherProxy, "PlayerTestAssembly", "PlayerTest", "OtherProxy") {}
