/*
 * Tests loading assets by path through the resource manager, which keeps a table from path keys to
 * objects and records of what an object depends on. The fixture either creates a manager in code,
 * for the test to fill, or reads one from a data file it writes; both ways install it in the
 * context slot where ResourcesLoad and ResourcesLoadAll find it. Requests name a managed type, so
 * the fixture first maps the class IDs in use to proxy classes and removes the mapping afterwards.
 * Results are managed wrappers, compared by instance ID.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Array.h"
#include "Runtime/Assets/ResourceLoading.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Assets/Tests/AssetsTestSupport.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "TestSupport/ManagedExceptions.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "TestSupport/TempDirectory.h"

using namespace assetstest;

namespace resourcemanagertests_detail
{
// Script classes standing for a few engine classes.
class TextureProxy : public EngineObjectProxy
{
    MANAGED_CLASS(TextureProxy, EngineObjectProxy)
};
class MeshProxy : public EngineObjectProxy
{
    MANAGED_CLASS(MeshProxy, EngineObjectProxy)
};
class RendererProxy : public EngineObjectProxy
{
    MANAGED_CLASS(RendererProxy, EngineObjectProxy)
};

// One row of the path table before it is written. It uses local IDs of the file, not instance IDs,
// and a key may occur in several rows.
struct StoredEntry
{
    std::string key;
    int32_t localID;
};
// The direct dependencies of one object; the manager itself follows them further.
struct StoredDependency
{
    int32_t localID;
    std::vector<int32_t> dependencies;
};

// A reference to an object of the same file, as the build stores it.
void WriteLocalReference(BinaryWriteTransfer& transfer, int32_t localID)
{
    const int32_t fileID = 0;
    transfer.Transfer(fileID);
    transfer.Transfer(localID);
}

// Writes the manager's stored form by hand: a count and the path rows, then a count and the
// dependency records, each with its own count. The order has to match what the manager reads, as
// nothing in the data marks the fields.
SerializedObjectEntry ResourceManagerEntry(int64_t localID, const std::vector<StoredEntry>& entries,
                                     const std::vector<StoredDependency>& dependencies)
{
    SerializedObjectEntry entry;
    entry.localID = localID;
    entry.classID = kResourceManagerClassID;
    entry.typeID = kResourceManagerClassID;
    entry.data = SerializeObjectData([&](BinaryWriteTransfer& transfer) {
        transfer.WriteArraySize(static_cast<int32_t>(entries.size()));
        for (const StoredEntry& stored : entries)
        {
            transfer.TransferString(stored.key);
            // Keys vary in length, so padding follows each one before the reference. The
            // round-trip test checks the matching align flag on the key in the type tree.
            transfer.Align();
            WriteLocalReference(transfer, stored.localID);
        }
        transfer.WriteArraySize(static_cast<int32_t>(dependencies.size()));
        for (const StoredDependency& record : dependencies)
        {
            WriteLocalReference(transfer, record.localID);
            transfer.WriteArraySize(static_cast<int32_t>(record.dependencies.size()));
            for (int32_t dependency : record.dependencies)
                WriteLocalReference(transfer, dependency);
        }
    });
    return entry;
}

managed::Object* TypeOf(managed::Class* klass) { return ScriptingClassGetSystemType(klass); }

class ResourceManagerTest : public AssetsTest
{
protected:
    ResourceManagerTest()
    {
        // A request for a proxy type can match an object only if the object's class ID leads to
        // that managed class.
        GetMonoManager().SetScriptingClassForClassID(kTexture2DClassID, TextureProxy::StaticClass());
        GetMonoManager().SetScriptingClassForClassID(kMeshClassID, MeshProxy::StaticClass());
        GetMonoManager().SetScriptingClassForClassID(kTestRendererClassID, RendererProxy::StaticClass());
    }
    ~ResourceManagerTest() override
    {
        // The mapping lives in the global MonoManager and would otherwise stay in force for later
        // tests. The casts give the list a single element type, since the IDs are enumerators of
        // separate enums.
        for (int classID : {int(kTexture2DClassID), int(kMeshClassID), int(kTestRendererClassID)})
            GetMonoManager().SetScriptingClassForClassID(classID, nullptr);
        // Only tests that loaded from a file have one. TearDown has deleted the loaded objects by
        // this point.
        if (m_PersistentManager)
            DestroyPersistentManager();
    }

    // A manager made from code, installed in its context slot.
    ResourceManager& InstallManager()
    {
        auto* manager = static_cast<ResourceManager*>(
            Object::CreateByClassID(kResourceManagerClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Without this step the loading functions would behave as if there were no manager.
        SetManagerInContext(ManagerContext::kResourceManager, manager);
        return *manager;
    }

    // The manager read from a data file holding it and the assets it names.
    ResourceManager& LoadManagerFromFile(std::vector<SerializedObjectEntry> objects)
    {
        CreatePersistentManager();
        m_PersistentManager = true;
        SerializedFileDescription description;
        description.objects = std::move(objects);
        m_Path = m_Directory.File("mainData");
        EXPECT_TRUE(WriteSerializedFile(description, m_Path));
        // Callers have to store the manager under local ID 100. Resolving it loads the manager but
        // not the assets its table names; the dependency test relies on their still being
        // unloaded.
        Object* manager = ResolveInstanceID(InstanceIDOf(100));
        EXPECT_NE(manager, nullptr);
        SetManagerInContext(ManagerContext::kResourceManager, manager);
        return *static_cast<ResourceManager*>(manager);
    }

    // Needs m_Path and the persistent manager, so it works only after LoadManagerFromFile has set
    // them.
    int32_t InstanceIDOf(int32_t localID) { return GetPersistentManager()->InstanceIDForPathAndLocalID(m_Path, localID); }

    static managed::Object* Load(const char* path, managed::Class* klass)
    {
        return ResourcesLoad(path, TypeOf(klass));
    }

    // Returns the instance IDs in array order, so tests can check content and order together. The
    // Ref keeps the managed array alive during the loop.
    static std::vector<int32_t> LoadAll(const char* path, managed::Class* klass)
    {
        managed::Ref<managed::ArrayBase> array = ResourcesLoadAll(path, TypeOf(klass));
        std::vector<int32_t> ids;
        EXPECT_NE(array, nullptr);
        // EXPECT_NE does not leave the function, and ASSERT_NE cannot be used where a value is
        // returned, so null is handled here.
        if (array == nullptr)
            return ids;
        // The array has the base element class whatever type was requested.
        EXPECT_EQ(array->GetElementClass(), EngineObjectProxy::StaticClass());
        for (int i = 0; i < ScriptingArrayLength(array.Get()); ++i)
            ids.push_back(ScriptingWrapperToInstanceID(ScriptingArrayGetObject(array.Get(), i)));
        return ids;
    }

    testsupport::TempDirectory m_Directory;
    std::string m_Path;
    bool m_PersistentManager = false;
};
}  // namespace resourcemanagertests_detail

using namespace resourcemanagertests_detail;

TEST_F(ResourceManagerTest, OnePathGivesTheFirstEntryOfTheRequestedType)
{
    ResourceManager& resources = InstallManager();
    TestLinkAsset* texture = NewAsset(kTexture2DClassID);
    GameObject& source = CreateGameObjectWithComponents("Source", {"Transform", "TestRenderer"});
    Component* renderer = source.QueryComponentExactClass(kTestRendererClassID);
    // Two entries share one key, the texture first. Which one a request gets depends on its type.
    resources.GetContainer().emplace("sounds/hit", texture->GetInstanceID());
    resources.GetContainer().emplace("sounds/hit", source.GetInstanceID());
    resources.GetContainer().emplace("Music/Theme", texture->GetInstanceID());

    EXPECT_EQ(ScriptingWrapperToInstanceID(Load("sounds/hit", TextureProxy::StaticClass())), texture->GetInstanceID());
    // The requested path is lowercased before the lookup but stored keys are not, which is why
    // "Music/Theme" below cannot be found in either spelling.
    EXPECT_EQ(ScriptingWrapperToInstanceID(Load("Sounds/HIT", TextureProxy::StaticClass())), texture->GetInstanceID());
    // The texture does not fit, so the second entry is tried. It is a game object, and a request
    // for a component type gives the matching component on it.
    EXPECT_EQ(ScriptingWrapperToInstanceID(Load("sounds/hit", RendererProxy::StaticClass())), renderer->GetInstanceID());
    EXPECT_EQ(Load("sounds/hit", MeshProxy::StaticClass()), nullptr);
    // A base class takes the first entry.
    EXPECT_EQ(ScriptingWrapperToInstanceID(Load("sounds/hit", EngineObjectProxy::StaticClass())),
              texture->GetInstanceID());
    // A folder is not an entry, so a single load of it finds nothing.
    EXPECT_EQ(Load("sounds", EngineObjectProxy::StaticClass()), nullptr);
    // A stored key with an upper-case letter is never found by path...
    EXPECT_EQ(Load("Music/Theme", TextureProxy::StaticClass()), nullptr);
    EXPECT_EQ(Load("music/theme", TextureProxy::StaticClass()), nullptr);
    // ...but lies under its folder.
    EXPECT_EQ(LoadAll("music", TextureProxy::StaticClass()), std::vector<int32_t>{texture->GetInstanceID()});
}

TEST_F(ResourceManagerTest, AllUnderAPathKeepsWholeComponentsInKeyOrder)
{
    ResourceManager& resources = InstallManager();
    std::vector<int32_t> ids;
    // Inserted out of key order, so the results below can be in order only through the table's
    // sorting. The ids follow this insertion order.
    for (const char* key : {"enemiesold", "enemies/boss", "enemies", "enemies/a/b"})
    {
        ids.push_back(NewAsset(kTexture2DClassID)->GetInstanceID());
        resources.GetContainer().emplace(key, ids.back());
    }
    const int32_t old = ids[0], boss = ids[1], enemies = ids[2], deep = ids[3];

    struct Case
    {
        const char* path;
        std::vector<int32_t> expected;
    };
    // A path matches the key itself and keys that go on with a slash, so "enemies" leaves out
    // "enemiesold". With a trailing slash the key itself drops out, and the empty path takes all.
    // '/' sorts before 'o', which puts "enemies/a/b" and "enemies/boss" ahead of "enemiesold".
    const Case cases[] = {
        {"enemies", {enemies, deep, boss}},
        {"Enemies", {enemies, deep, boss}},
        {"enemies/", {deep, boss}},
        {"", {enemies, deep, boss, old}},
        {"enemies/a", {deep}},
        {"nothing", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadAll(c.path, TextureProxy::StaticClass()), c.expected) << c.path;
    EXPECT_TRUE(LoadAll("enemies", MeshProxy::StaticClass()).empty());
}

TEST_F(ResourceManagerTest, ANullTypeRaisesAndNoManagerFindsNothing)
{
    // No manager is installed in this test, yet both calls raise, so the type is checked first.
    // With a valid type the missing manager gives null for one asset and an empty array, not null,
    // for all.
    EXPECT_EQ(testsupport::ThrownMessage([&] { ResourcesLoad("a", nullptr); }), "(null)");
    EXPECT_MANAGED_THROW(ResourcesLoadAll("a", nullptr), managed::NullReferenceException);

    EXPECT_EQ(GetResourceManager(), nullptr);
    EXPECT_EQ(Load("a", TextureProxy::StaticClass()), nullptr);
    EXPECT_TRUE(LoadAll("", TextureProxy::StaticClass()).empty());
}

TEST_F(ResourceManagerTest, ObjectsComeWithTheirDependencyClosure)
{
    // 1 needs 2 and 3; 2 needs 1 (a cycle); 3 has no record, so what 3 refers to (4)
    // stays unloaded; 5's record is never reached; 99 is not in the file.
    std::vector<SerializedObjectEntry> objects;
    for (int32_t localID = 1; localID <= 5; ++localID)
        objects.push_back(TestLinkAssetEntry(localID, kTexture2DClassID, "asset" + std::to_string(localID)));
    // Entry 99 comes first under its key but cannot be loaded, so the request moves on to entry 1.
    // The records are deliberately out of ID order (2, 5, 1), as reading sorts them.
    objects.push_back(ResourceManagerEntry(100, {{"level/hero", 99}, {"level/hero", 1}, {"level/other", 5}},
                                           {{2, {1}}, {5, {4}}, {1, {2, 3}}}));
    ResourceManager& resources = LoadManagerFromFile(std::move(objects));
    ASSERT_EQ(resources.GetDependentAssets().size(), 3u);

    // Loading 1 brings in 2 and 3; the reference from 2 back to 1 must not make the walk endless.
    managed::Object* hero = Load("level/hero", TextureProxy::StaticClass());
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(ScriptingWrapperToInstanceID(hero), InstanceIDOf(1));
    EXPECT_TRUE(IsAlive(InstanceIDOf(2)));
    EXPECT_TRUE(IsAlive(InstanceIDOf(3)));
    EXPECT_FALSE(IsAlive(InstanceIDOf(4)));
    EXPECT_FALSE(IsAlive(InstanceIDOf(5)));

    // The closure of an object without a record is the object alone.
    resources.PreloadDependencies(InstanceIDOf(3));
    EXPECT_FALSE(IsAlive(InstanceIDOf(4)));
    // Now the record of 5 is the starting point, and it names 4, which nothing has loaded so far.
    resources.PreloadDependencies(InstanceIDOf(5));
    EXPECT_TRUE(IsAlive(InstanceIDOf(4)));
}

TEST_F(ResourceManagerTest, StoredFormRoundTripsWithEqualKeysInOrderAndRecordsSorted)
{
    ResourceManager& resources = InstallManager();
    // The values under "b" are not ascending (40, 20, 60), so reading them back in that order
    // shows that equal keys keep insertion order. The records go in as 50, 10 and come back as 10,
    // 50.
    resources.GetContainer().emplace("b", 40);
    resources.GetContainer().emplace("a", 30);
    resources.GetContainer().emplace("b", 20);
    resources.GetContainer().emplace("b", 60);
    resources.GetDependentAssets().push_back({50, {2, 4}});
    resources.GetDependentAssets().push_back({10, {6}});

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(resources, bytes, 0));
    auto* copy = static_cast<ResourceManager*>(
        Object::CreateByClassID(kResourceManagerClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Must be gone after the read, which replaces the table and does not add to it.
    copy->GetContainer().emplace("stale", 2);
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));

    std::vector<std::pair<std::string, int32_t>> entries(copy->GetContainer().begin(), copy->GetContainer().end());
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, int32_t>>{{"a", 30}, {"b", 40}, {"b", 20}, {"b", 60}}));
    ASSERT_EQ(copy->GetDependentAssets().size(), 2u);
    EXPECT_EQ(copy->GetDependentAssets()[0].object, 10);
    EXPECT_EQ(copy->GetDependentAssets()[1].object, 50);
    EXPECT_EQ(copy->GetDependentAssets()[1].dependencies, (std::vector<int32_t>{2, 4}));
    EXPECT_STREQ(copy->GetName(), "ResourceManager");
    EXPECT_TRUE(copy->SkipInUnusedAssetScan());

    TypeTree tree;
    // The tree describes the same layout as the stored bytes; the paths below walk it down to a
    // key and to a single dependency.
    GenerateTypeTree(*copy, tree, 0, sizeof(ResourceManager));
    const TypeTree* key = FindTypeTreeByPath(tree, "m_Container.Array.data.first");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->m_Type, "string");
    EXPECT_NE(key->m_MetaFlag & kAlignBytesFlag, 0);
    const TypeTree* dependency = FindTypeTreeByPath(tree, "m_DependentAssets.Array.data.m_Dependencies.Array.data");
    ASSERT_NE(dependency, nullptr);
    EXPECT_EQ(dependency->m_Type, "PPtr<Object>");
}

TEST_F(ResourceManagerTest, CorruptCountsReadAsEmptyTables)
{
    // One count is negative, the other far larger than the few bytes that follow could fill.
    for (int32_t count : {-1, 1000000})
    {
        // The first four bytes become the count of the path table; the other four stay zero.
        std::vector<uint8_t> bytes(8, 0);
        std::memcpy(bytes.data(), &count, sizeof(count));
        auto* manager = static_cast<ResourceManager*>(
            Object::CreateByClassID(kResourceManagerClassID, 0, kMemBaseObject, kCreateObjectDefault));
        manager->GetContainer().emplace("stale", 2);
        // The result is not checked, because the test is about the tables: both must be empty
        // afterwards, the earlier "stale" entry included.
        ReadObjectFromVector(*manager, bytes, 0);
        EXPECT_TRUE(manager->GetContainer().empty());
        EXPECT_TRUE(manager->GetDependentAssets().empty());
    }
    EXPECT_TRUE(m_Log.Contains("corrupted"));
}

MANAGED_REGISTER(resourcemanagertests_detail::TextureProxy, "AssetsTestAssembly", "AssetsTest", "TextureProxy") {}
MANAGED_REGISTER(resourcemanagertests_detail::MeshProxy, "AssetsTestAssembly", "AssetsTest", "MeshProxy") {}
MANAGED_REGISTER(resourcemanagertests_detail::RendererProxy, "AssetsTestAssembly", "AssetsTest", "RendererProxy") {}
