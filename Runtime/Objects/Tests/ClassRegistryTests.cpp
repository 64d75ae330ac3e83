/*
 * Checks the class registry: kind-of tests along the base chains, the mapping between names and
 * class IDs, creation by class ID, lists of derived classes, and replacement of registered
 * callbacks. The fixture starts the object model before each test. Objects and callbacks are kept
 * in tables that outlast a single test, so the tests delete what they create and the last one puts
 * null callbacks back.
 */
#include <gtest/gtest.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Tests/ObjectModelTestEnvironment.h"

namespace classregistrytests_detail
{
}
using namespace classregistrytests_detail;

class ClassRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { StartObjectModelForTests(); }
};

TEST_F(ClassRegistryTest, KindOfTestFollowsTheBaseChains)
{
    // A class counts as derived from itself, and the chain of each class listed here leads up to
    // Object.
    for (int classID : {kObjectClassID, kGameObjectClassID, kComponentClassID, kBehaviourClassID,
                        kMeshRendererClassID})
    {
        EXPECT_TRUE(IsDerivedFromClassID(classID, classID)) << classID;
        EXPECT_TRUE(IsDerivedFromClassID(classID, kObjectClassID)) << classID;
    }
    EXPECT_TRUE(IsDerivedFromClassID(kGameObjectClassID, kEditorExtensionClassID));
    // GameManager derives from Object directly.
    EXPECT_FALSE(IsDerivedFromClassID(kGameManagerClassID, kEditorExtensionClassID));
    EXPECT_TRUE(IsDerivedFromClassID(kMeshRendererClassID, kRendererClassID));
    EXPECT_FALSE(IsDerivedFromClassID(kRendererClassID, kMeshRendererClassID));
    // An ID without a registered class is related to nothing, whichever side of the question it
    // stands on.
    EXPECT_FALSE(IsDerivedFromClassID(kUnregisteredTestClassID, kObjectClassID));
    EXPECT_FALSE(IsDerivedFromClassID(kObjectClassID, kUnregisteredTestClassID));
    // IDs outside the range get a plain false as well, at the lower end and at kClassCount.
    EXPECT_FALSE(IsDerivedFromClassID(-1, kObjectClassID));
    EXPECT_FALSE(IsDerivedFromClassID(kClassCount, kObjectClassID));
}

TEST_F(ClassRegistryTest, NamesAndClassIDsMapBothWays)
{
    EXPECT_EQ(Object::StringToClassID("GameObject"), kGameObjectClassID);
    EXPECT_EQ(Object::StringToClassID(std::string("Component")), kComponentClassID);
    EXPECT_EQ(Object::StringToClassID("gameobject"), kNoClassID); // case-sensitive
    EXPECT_EQ(Object::StringToClassID("NoSuchClass"), kNoClassID);
    EXPECT_EQ(Object::ClassIDToString(kBehaviourClassID), "Behaviour");
    EXPECT_EQ(Object::ClassIDToString(kUnregisteredTestClassID), "");
    EXPECT_EQ(Object::GetSuperClassID(kGameObjectClassID), kEditorExtensionClassID);
    EXPECT_EQ(Object::GetSuperClassID(kObjectClassID), 0);
}

TEST_F(ClassRegistryTest, CreatesConcreteClassesOnly)
{
    // An abstract class gives null just as an ID without a class does, so a caller has to check
    // the result before using it.
    EXPECT_EQ(Object::CreateByClassID(kNamedObjectClassID, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(Object::CreateByClassID(kBehaviourClassID, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(Object::CreateByClassID(kUnregisteredTestClassID, 0, kMemBaseObject, kCreateObjectDefault), nullptr);

    Object* created = Object::CreateByClassID(kEditorExtensionClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(created, nullptr);
    // Passing 0 as instance ID lets the object model pick one. The picked ID is negative, and the
    // object can be looked up by it straight away.
    EXPECT_LT(created->GetInstanceID(), 0);
    EXPECT_EQ(created->GetClassID(), kEditorExtensionClassID);
    EXPECT_EQ(Object::IDToPointer(created->GetInstanceID()), created);
    DeleteObject(created);
}

TEST_F(ClassRegistryTest, CreationWithAGivenInstanceIDHonoursTheMode)
{
    Object* registered = Object::CreateByClassID(kGameObjectClassID, 40002, kMemBaseObject, kCreateObjectDefault);
    EXPECT_EQ(registered->GetInstanceID(), 40002);
    EXPECT_EQ(registered->GetClassID(), kGameObjectClassID);
    EXPECT_EQ(Object::IDToPointer(40002), registered);

    // Loading-thread mode: the caller registers the object later.
    Object* unregistered =
        Object::CreateByClassID(kGameObjectClassID, 40004, kMemBaseObject, kCreateObjectFromNonMainThread);
    EXPECT_EQ(unregistered->GetInstanceID(), 40004);
    EXPECT_EQ(Object::IDToPointer(40004), nullptr);
    // Registration is done with the object creation lock held. Up to this point the object carries
    // its ID, but a lookup by that ID finds nothing.
    LockObjectCreation();
    Object::RegisterInObjectTable(unregistered);
    UnlockObjectCreation();
    EXPECT_EQ(Object::IDToPointer(40004), unregistered);

    DeleteObject(registered);
    DeleteObject(unregistered);
    // Deletion also clears the table entry, so an old ID resolves to null and not to freed memory.
    EXPECT_EQ(Object::IDToPointer(40002), nullptr);
}

TEST_F(ClassRegistryTest, DerivedClassListsSkipAbstractOnRequest)
{
    std::vector<int> concrete;
    Object::FindAllDerivedClasses(kComponentClassID, concrete, true);
    EXPECT_TRUE(std::is_sorted(concrete.begin(), concrete.end()));
    // Abstract classes are left out of the list, but the search still goes through them:
    // MeshRenderer is found although its base Renderer is dropped.
    EXPECT_EQ(std::count(concrete.begin(), concrete.end(), kBehaviourClassID), 0);
    EXPECT_EQ(std::count(concrete.begin(), concrete.end(), kRendererClassID), 0);
    EXPECT_EQ(std::count(concrete.begin(), concrete.end(), kMeshRendererClassID), 1);
    EXPECT_EQ(std::count(concrete.begin(), concrete.end(), kGameObjectClassID), 0);

    std::vector<int> all;
    Object::FindAllDerivedClasses(kRendererClassID, all, false);
    // With abstract classes let in, the class asked about is itself part of the result. It need
    // not come first: MeshRenderer precedes its own base here.
    EXPECT_EQ(all.front(), kMeshRendererClassID);
    EXPECT_EQ(std::count(all.begin(), all.end(), kRendererClassID), 1);
}

namespace classregistrytests_detail
{
// Shared with the callbacks below, which are plain functions without a context argument and so can
// reach only a global.
std::vector<std::string> gCallbackLog;
void RegisterLate() { gCallbackLog.push_back("register"); }
void InitLate() { gCallbackLog.push_back("init"); }
}


TEST_F(ClassRegistryTest, SecondCallbackRegistrationIsLoggedAndWins)
{
    LogMessageCapture log;
    gCallbackLog.clear();
    RegisterClassCallbacks(kUnregisteredTestClassID, nullptr, InitLate, nullptr, nullptr);
    // No message yet, because nothing has been registered for this ID before; the second call is
    // the one that reports it.
    EXPECT_FALSE(log.Contains("is already registered"));
    RegisterClassCallbacks(kUnregisteredTestClassID, RegisterLate, nullptr, nullptr, nullptr);
    EXPECT_TRUE(log.Contains("ClassID: 7 is already registered. ClassID's have to be unique"));
    // Running the register pass again is harmless (registered classes stay as
    // they are) and shows that only the later callbacks are kept.
    CallClassRegisterCallbacks();
    EXPECT_EQ(gCallbackLog, std::vector<std::string>{"register"});
    // RegisterLate only writes to the log and sets up no class, so the ID stays without a type
    // record, as the other tests expect of it.
    EXPECT_EQ(Object::GetTypeRecord(kUnregisteredTestClassID), nullptr);
    // Takes RegisterLate out again, so that a later register pass does not run it.
    RegisterClassCallbacks(kUnregisteredTestClassID, nullptr, nullptr, nullptr, nullptr);
}
