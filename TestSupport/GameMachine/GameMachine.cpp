/*
 * Brings up the script engine, physics and the game's scripts a single time, then offers helpers
 * that build test objects, advance them and destroy them. Start-up has to come first: it fills the
 * file's shared physics pointer, which stepping dereferences unchecked. Time moves only when a
 * test asks, and physics steps and script updates are separate calls, so the test chooses their
 * order.
 */
#include "TestSupport/GameMachine/GameMachine.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/LayerAndTagNames.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Physics/PhysicsEngineModule.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/UI/PlayerEngineAssembly.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace gamemachine
{
namespace
{
constexpr float kFixedStep = 0.02f;
PhysicsManager* g_Physics = nullptr;
}  // namespace

void StartGameMachineOnce()
{
    // The static's initialiser does the work, so later calls find it set and register nothing
    // twice.
    static const bool started = [] {
        RegisterMeshClasses();
        GetPhysicsEngineModule().registerClasses();
        StartScriptingEngineOnce();
        GetPhysicsEngineModule().registerInternalCalls();
        RegisterScriptingCalls();
        // Both loaders are in place, under the same names, before the script manager is created
        // with those names.
        SetScriptAssemblyLoader(kEngineAssemblyName, &OpenPlayerEngineAssembly);
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({kEngineAssemblyName, Game::kGameAssemblyName});
        // The pointer kept here is the manager put in the context, so StepPhysics advances that
        // same one.
        g_Physics = static_cast<PhysicsManager*>(CreateManagerFromCode(kPhysicsManagerClassID));
        SetManagerInContext(ManagerContext::kPhysicsManager, g_Physics);
        SetManagerInContext(ManagerContext::kTimeManager, CreateManagerFromCode(kTimeManagerClassID));
        RegisterDefaultTagsAndLayers();
        const char* const tags[] = {Game::kPartTag,        Game::kGroundTag, Game::kSlideTag, Game::kImpactEffectTag,
                                    Game::kLevelThemeTag, Game::kGoalTag,   Game::kDebrisTag,
                                    Game::kLiftPopTag,    Game::kInterfaceCameraTag};
        // Values follow array order: kPartTag gets kFirstUserTagValue, kGroundTag the next.
        // Inserting a tag midway shifts all those after it.
        int tagValue = kFirstUserTagValue;
        for (const char* tag : tags)
            RegisterDefaultTag(tagValue++, tag);
        int layer = kFirstUserLayer;
        for (const char* name : Game::kGameLayers)
            RegisterDefaultLayer(layer++, name);
        return true;
    }();
    (void)started;
}

managed::Ref<ZelvoEngine::GameObject> MakeObject(const char* name, bool withBox)
{
    managed::Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(managed::String::FromUtf8(name));
    if (withBox)
        object->AddComponent<ZelvoEngine::BoxCollider>();
    return object;
}

managed::Ref<Game::Contraption> MakeContraption()
{
    return MakeObject("Contraption", false)->AddComponent<Game::Contraption>();
}

managed::Ref<ZelvoEngine::GameObject> MakeGround(float width, float top)
{
    managed::Ref<ZelvoEngine::GameObject> ground = MakeObject("Ground", true);
    // The box is 1 high and centred, so half a unit down puts its upper face at top: for top 2 the
    // centre is 1.5.
    ground->get_transform()->set_position(ZelvoEngine::Vector3(0, top - 0.5f, 0));
    ground->get_transform()->set_localScale(ZelvoEngine::Vector3(width, 1, 4));
    return ground;
}

// Fifty calls make one simulated second.
void StepPhysics() { g_Physics->FixedUpdate(kFixedStep); }

// The contraption goes first, and its list is fetched afterwards, so parts it adds in Update are
// updated too. Empty slots are skipped.
void UpdateGame(Game::Contraption& contraption)
{
    contraption.Update();
    managed::Ref<Game::Contraption::PartList> parts = contraption.parts;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (managed::Ref<Game::PartBase> part = parts->get_Item(i))
            part->Update();
}

void DestroyNow(const managed::Ref<ZelvoEngine::GameObject>& object)
{
    if (object)
        ZelvoEngine::Object::DestroyImmediate(object.Get());
}
}  // namespace gamemachine
