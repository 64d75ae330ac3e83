/*
 * Creates, destroys and searches for engine objects on behalf of script code. The three creation
 * functions share one path: allocate a native MonoBehaviour with an instance ID, bind a class or
 * script to it, then finish it; only after that is the managed instance handed out. Delayed
 * destruction starts from an instance ID and may switch behaviours off before it queues the
 * object, while the immediate forms act on a pointer at once. The search goes from managed class
 * to engine class ID to instance IDs to wrappers, dropping unwanted objects on the way.
 */
#include "Runtime/Mono/ScriptObjectCreation.h"

#include <algorithm>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/Transform.h"

namespace scriptobjectcreation_detail
{
constexpr int kHideFlagDontSave = 4;

// The common first step of the creation functions. The ID is assigned before a class or script is
// bound, so callers only bind and finish. A null behaviour is passed back without an ID, and the
// callers stop there.
MonoBehaviour* NewScriptObject()
{
    MonoBehaviour* behaviour = NewMonoBehaviour(kMemBaseObject);
    if (behaviour != nullptr)
        Object::AllocateInstanceID(behaviour);
    return behaviour;
}

void DisableBehavioursOf(GameObject& gameObject)
{
    // The count is read again on each pass, so the index stays inside the list even if disabling a
    // behaviour changes the number of components.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<Behaviour*>(gameObject.GetComponentPtrAtIndex(i)))
            behaviour->SetEnabled(false);
}

bool IsFoundByTypeSearch(Object& object)
{
    // A bit test, so hide flags of 5 (4 + 1) exclude the object while 3 (2 + 1) do not.
    if ((object.GetHideFlags() & kHideFlagDontSave) != 0 || object.IsPersistent())
        return false;
    if (auto* gameObject = dynamic_cast<GameObject*>(&object))
        return gameObject->IsActiveInHierarchy();
    // What is neither a game object nor a component has no place in a hierarchy, so there is no
    // active state to ask for and it counts as found.
    auto* component = dynamic_cast<Component*>(&object);
    if (component == nullptr)
        return true;
    // Script objects are components by C++ type but live without a game object. Without this exit
    // the last test would reject them.
    auto* behaviour = dynamic_cast<MonoBehaviour*>(component);
    if (behaviour != nullptr && behaviour->GetScriptType() == kScriptableObjectScript)
        return true;
    GameObject* gameObject = component->GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActiveInHierarchy();
}
}  // namespace scriptobjectcreation_detail

using namespace scriptobjectcreation_detail;

GameObject* ToGameObject(Object* object)
{
    // The class ID must match exactly, which is what makes the static_cast valid without a
    // dynamic_cast.
    return object != nullptr && object->GetClassID() == kGameObjectClassID ? static_cast<GameObject*>(object) : nullptr;
}

managed::Object* CreateScriptableObjectFromType(managed::Object* systemType)
{
    managed::Class* klass = ScriptingClassFromSystemType(systemType);
    if (klass == nullptr)
        return nullptr;
    MonoBehaviour* behaviour = NewScriptObject();
    if (behaviour == nullptr)
        return nullptr;
    // Null because no managed instance exists yet; CreateScriptableObjectForNew passes the one
    // that script code already constructed.
    behaviour->SetScriptClass(klass, nullptr);
    behaviour->FinishCreatedObject();
    return behaviour->GetInstance();
}

managed::Object* CreateScriptableObjectFromName(const char* className)
{
    // A null name is looked up as the empty string instead of being passed on.
    MonoScript* script = GetMonoManager().FindScriptByClassName(className != nullptr ? className : "");
    if (script == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created because there is no script with that name.",
                                 className != nullptr ? className : ""));
        return nullptr;
    }
    // The kind of script is checked before anything is allocated, so this exit leaves no half-made
    // object behind.
    if (script->GetScriptType() != kScriptableObjectScript)
    {
        ErrorString(FormatString("Instance of %s couldn't be created. The the script class needs to derive from "
                                 "ScriptableObject.",
                                 className));
        return nullptr;
    }
    MonoBehaviour* behaviour = NewScriptObject();
    if (behaviour == nullptr)
        return nullptr;
    behaviour->SetScript(script);
    behaviour->FinishCreatedObject();
    return behaviour->GetInstance();
}

void CreateScriptableObjectForNew(managed::Object* instance)
{
    // A nonzero ID means the instance already has its native object, so a second call for it
    // neither warns nor creates another one.
    if (instance == nullptr || ScriptingWrapperToInstanceID(instance) != 0)
        return;
    managed::Class* klass = ScriptingObjectGetClass(instance);
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    const char* name = ScriptingClassGetName(klass);
    // For class Item in namespace Game this reads "Game.Item must be instantiated ... instead of
    // new Item."; with an empty namespace the dot is left out too.
    WarningString(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead "
                               "of new %s.",
                               nameSpace, nameSpace[0] != '\0' ? "." : "", name, name));
    MonoBehaviour* behaviour = NewScriptObject();
    if (behaviour == nullptr)
        return;
    behaviour->SetScriptClass(klass, instance);
    behaviour->FinishCreatedObject();
}

void DestroyFromScript(int instanceID, float delay)
{
    if (!IsPlayMode())
    {
        ErrorString("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you "
                    "really want to destroy something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    Object* object = ResolveInstanceID(instanceID);
    if (object == nullptr)
        return;
    // With a delay of 2 seconds this block is skipped, so the behaviours keep their enabled state
    // while the object waits.
    if (delay <= 0.0f)
    {
        if (auto* behaviour = dynamic_cast<Behaviour*>(object))
            behaviour->SetEnabled(false);
        else if (auto* gameObject = dynamic_cast<GameObject*>(object))
        {
            // The object itself and one level below it are covered; behaviours on grandchildren
            // keep their state here.
            DisableBehavioursOf(*gameObject);
            if (Transform* transform = GetTransformOf(*gameObject))
                for (int i = 0; i < transform->GetChildCount(); ++i)
                    if (Transform* child = transform->GetChild(i))
                        if (GameObject* childObject = child->GetGameObjectPtr())
                            DisableBehavioursOf(*childObject);
        }
    }
    DestroyObjectDelayed(object, delay);
}

void DestroyImmediateFromScript(Object* object)
{
    if (object != nullptr)
        DestroyObjectHighLevel(object, false);
}

void UnloadAssetFromScript(Object* object)
{
    if (object != nullptr)
        DeleteObject(object);
}

managed::Ref<managed::ArrayBase> FindAllObjectsOfType(managed::Object* systemType)
{
    managed::Class* klass = ScriptingClassFromSystemType(systemType);
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return {};
    }
    int classID = GetEngineClassIDForScriptingClass(klass);
    // Both tests are needed: a negative ID means the class maps to no engine class, and an ID
    // without a type record could not be searched for.
    if (classID < 0 || Object::GetTypeRecord(classID) == nullptr)
    {
        ErrorString(std::string("FindAllObjectsOfType: The type has to be derived from ZelvoEngine.Object. Type is ") +
                    ScriptingClassGetName(klass) + ".");
        return {};
    }
    std::vector<int> instanceIDs;
    Object::FindInstanceIDsOfType(classID, &instanceIDs, true);
    std::vector<managed::Object*> found;
    found.reserve(instanceIDs.size());
    for (int instanceID : instanceIDs)
    {
        // The search delivers IDs, not pointers, so each is resolved here and one that yields no
        // object is passed over.
        Object* object = ResolveInstanceID(instanceID);
        if (object == nullptr || !IsFoundByTypeSearch(*object))
            continue;
        managed::Object* wrapper = ObjectToScriptingWrapper(object);
        // The class ID selects by native type only. Script classes Enemy and Door are both held by
        // MonoBehaviour objects, so a search for Enemy can meet a Door here, and the managed class
        // test drops it.
        if (wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass))
            found.push_back(wrapper);
    }
    // Created after filtering, so its length is the exact number of matches. No matches ask for an
    // array of length 0, unlike the null reference of the error exits; if the array itself comes
    // back null, the loop is skipped.
    managed::Ref<managed::ArrayBase> result = CreateScriptingArray(klass, sizeof(void*), static_cast<int>(found.size()));
    for (size_t i = 0; i < found.size() && !result.IsNull(); ++i)
        ScriptingArraySetObject(result.Get(), static_cast<int>(i), found[i]);
    return result;
}
