/*
 * Builds and tears down the small engine in which the physics script tests run, on either the fake
 * physics kit or Bullet. Class registration happens once per process, while the physics manager
 * and the script manager are made anew for each test and removed after it. Tests create objects
 * and attach scripts through the helpers here, then call Step, which runs the script behaviours
 * and then the physics. Messages raised on the way end up in the lists of PhysicsTestScripts,
 * which are emptied at both ends of a test.
 */
#include "ScriptApi/Physics/Tests/ScriptPhysicsTest.h"

#include <string>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Mono/BridgeInternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptComponentSupport.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsEngineModule.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "ScriptApi/Core/ScriptApiCore.h"
#include "ScriptApi/Physics/ScriptApiPhysics.h"
#include "ScriptApi/Physics/Tests/PhysicsTestScripts.h"

namespace scriptphysicstest
{
namespace
{
void StartOnce()
{
    // The initialiser of a function-local static runs once, so later tests pass straight through;
    // the value itself has no meaning. The calls inside depend on their order: classes are
    // registered before the callbacks that initialise them.
    static bool s_Started = [] {
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterTextAssetClass();
        RegisterMonoScriptClass();
        RegisterMonoBehaviourClass();
        RegisterMonoManagerClass();
        RegisterMeshClasses();
        RegisterTimeManagerClass();
        // The player's way: the module record registers the physics classes and, at
        // scripting start-up, the internal calls. The fake kit keeps start-up off Bullet.
        physics3d::SetPhysicsSDKFactory(physics3d::FakePhysicsSDK::Create);
        physics3d::SetCookingFactory(physics3d::FakeCooking::Create);
        ClearEngineModules();
        RegisterModule(GetPhysicsEngineModule());
        // Kept for later: the internal calls are registered further down, after the wrapper hooks
        // and the script component support are installed.
        EngineModuleCallback registerInternalCalls = GetPhysicsEngineModule().registerInternalCalls;
        GetPhysicsEngineModule().registerClasses();
        CallClassRegisterCallbacks();
        InitComponentMessages();
        CreateMessageHandlerTable();
        GetManagerContext().InitializeClassIDs();
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
        BuildMessageHandlerTable();
        // Ends the physics start-up made with the fake kit, so that SetUp can call InitializeClass
        // again with the kit the test asks for. The factories are cleared for the same reason.
        PhysicsManager::CleanupClass();
        physics3d::SetPhysicsSDKFactory(nullptr);
        physics3d::SetCookingFactory(nullptr);
        InstallScriptingWrapperHooks();
        InstallScriptComponentSupport();
        RegisterBridgeInternalCalls();
        registerInternalCalls();
        RegisterScriptingCalls();
        // The names are the same two that SetUp hands to the script manager, which is how it gets
        // to these loaders.
        SetScriptAssemblyLoader(kEngineAssemblyName, &OpenEngineAssemblyWithPhysics);
        SetScriptAssemblyLoader(kTestScriptAssembly, &OpenPhysicsTestScripts);
        return true;
    }();
    (void)s_Started;
}
}  // namespace

void ScriptPhysicsTest::SetUp()
{
    StartOnce();
    // The factories have to be in place before InitializeClass, so that physics starts on the
    // chosen kit.
    physics3d::SetPhysicsSDKFactory(m_Kit == Kit::kFake ? physics3d::FakePhysicsSDK::Create
                                                        : physics3d::CreateBulletPhysicsSDK);
    physics3d::SetCookingFactory(m_Kit == Kit::kFake ? physics3d::FakeCooking::Create
                                                     : physics3d::CreateBulletCooking);
    PhysicsManager::InitializeClass();
    m_Manager = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
    SetManagerInContext(ManagerContext::kPhysicsManager, m_Manager);
    m_ScriptManager = static_cast<MonoManager*>(CreateManagerFromCode(kMonoManagerClassID));
    // The names are set before the manager awakes, so that it has them when it loads.
    m_ScriptManager->SetAssemblyNames({kEngineAssemblyName, kTestScriptAssembly});
    m_ScriptManager->AwakeFromLoad(kDefaultAwakeFromLoad);
    PhysicsTestScripts::Reset();
    m_Log.Clear();
}

void ScriptPhysicsTest::TearDown()
{
    PhysicsTestScripts::Reset();
    // IDs are kept instead of pointers because a test, or the destruction of a parent in this
    // loop, may already have removed an object. The lookup then gives null and the entry is
    // skipped.
    for (int instanceID : m_GameObjects)
        if (Object* object = Object::IDToPointer(instanceID))
        {
            GameObject& gameObject = *static_cast<GameObject*>(object);
            Transform* transform = static_cast<Transform*>(gameObject.QueryTransform());
            // A child is left to its parent: with a wheel under a cart, destroying the cart's
            // hierarchy takes the wheel along.
            if (transform == nullptr || transform->GetParent() == nullptr)
                DestroyGameObjectHierarchy(gameObject);
        }
    m_GameObjects.clear();
    // The managers go after the objects that use them, in the reverse of the order in which SetUp
    // made them, and the physics class state and the factories go last.
    DeleteObject(m_ScriptManager);
    m_ScriptManager = nullptr;
    DestroySingleObject(m_Manager);
    m_Manager = nullptr;
    PhysicsManager::CleanupClass();
    physics3d::SetPhysicsSDKFactory(nullptr);
    physics3d::SetCookingFactory(nullptr);
}

GameObject& ScriptPhysicsTest::Create(const char* name, std::initializer_list<const char*> components,
                                      const Vector3f& position)
{
    // The Transform comes first and is placed before the rest is added, so colliders and bodies
    // start out at the requested position and not at the origin.
    GameObject& gameObject = CreateGameObjectWithComponents(name, {"Transform"});
    TransformOf(gameObject).SetPosition(position);
    for (const char* component : components)
    {
        std::string error;
        // EXPECT is used because the fatal ASSERT form needs a function that returns void.
        EXPECT_NE(AddComponentByName(gameObject, component, &error), nullptr) << error;
    }
    m_GameObjects.push_back(gameObject.GetInstanceID());
    return gameObject;
}

MonoBehaviour& ScriptPhysicsTest::AddScript(GameObject& gameObject, managed::Class* scriptClass)
{
    std::string error;
    ::Component* added =
        AddComponentByScriptClass(gameObject, kMonoBehaviourClassID, ToScriptingClass(scriptClass), &error);
    EXPECT_NE(added, nullptr) << error;
    return *ToMonoBehaviour(added);
}

Object* ScriptPhysicsTest::Component(GameObject& gameObject, int classID)
{
    // Derived classes match too, so the ID of a base class also finds a component.
    return gameObject.QueryComponentDerivedFrom(classID);
}

managed::Ref<managed::Object> ScriptPhysicsTest::Wrapper(Object* object)
{
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(object));
}

Transform& ScriptPhysicsTest::TransformOf(GameObject& gameObject)
{
    return *static_cast<Transform*>(gameObject.QueryTransform());
}

void ScriptPhysicsTest::Step(int count, float fixedDeltaTime)
{
    for (int i = 0; i < count; ++i)
    {
        // Scripts run before the physics, so a force or motor set in FixedUpdate counts in the
        // same step, while what a script reads there is the result of the step before.
        GetFixedBehaviourManager().Update();
        m_Manager->FixedUpdate(fixedDeltaTime);
    }
}
}  // namespace scriptphysicstest
