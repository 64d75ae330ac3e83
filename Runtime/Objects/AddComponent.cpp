/*
 * Adds components to game objects in two phases. The first walks the requirements of the requested
 * class recursively, checks each class against the rules and gathers an ordered list without
 * touching the game object. The second creates the listed components one after another, attaches
 * them, sets their script and wakes them. Name lookups and game object creation are built on these
 * two. Script rules go through one shared support pointer; while it is null, script checks and
 * script lookups are skipped.
 */
#include "Runtime/Objects/AddComponent.h"

#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentRequirements.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptComponentSupport.h"

namespace addcomponent_detail
{
// Set by SetScriptComponentSupport and not owned here. The helpers below that use it without a
// null check are reached through CollectComponentsToAdd, which tests it first.
ScriptComponentSupport* gScriptSupport = nullptr;

void SetError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

const char* ClassName(int classID)
{
    return Object::ClassIDToString(classID).c_str();
}

// A class ID without a type record counts as abstract too, so it is refused before anything tries
// to create it.
bool IsAbstractClass(int classID)
{
    const TypeRecord* record = Object::GetTypeRecord(classID);
    return record == nullptr || record->isAbstract;
}

// A requirement may name a base class, so a pending entry of a derived class fulfils it.
bool PendingDerivesFrom(const std::vector<ComponentToAdd>& pending, int classID)
{
    for (const ComponentToAdd& entry : pending)
        if (IsDerivedFromClassID(entry.first, classID))
            return true;
    return false;
}

// Script class of a pending or existing entry: its own, else the one standing for its engine class.
ScriptingClass* EffectiveScriptClass(int classID, ScriptingClass* scriptClass)
{
    return scriptClass ? scriptClass : gScriptSupport->GetScriptingClassForClassID(classID);
}

// Returns true when the script must not be added. The order of the tests picks the message: a file
// name mismatch (-3) comes before the editor script test, and that test before the remaining
// codes, so an editor script with status -4 is reported as an editor script. Codes not listed get
// the last message.
bool RefuseScriptByStatus(Object* script, std::string* error)
{
    int status = gScriptSupport->GetScriptTypeStatus(script);
    if (status == 0)
        return false;
    std::string name = gScriptSupport->GetScriptObjectName(script);
    const char* format;
    if (status == -3)
        format = "Can't add script behaviour %s. The scripts file name does not match the name of the class "
                 "defined in the script!";
    else if (gScriptSupport->IsEditorScript(script))
        format = "Can't add script behaviour %s because it is an editor script. To attach a script it needs to be "
                 "outside the 'Editor' folder.";
    else if (status == -5)
        format = "Can't add script behaviour %s. The script can't be an interface!";
    else if (status == -4)
        format = "Can't add script behaviour %s. The script class can't be abstract!";
    else if (status == -1)
        format = "Script %s has not finished compilation yet. Please wait until compilation of the script has "
                 "finished and try again.";
    else if (status == -6)
        format = "Can't add script behaviour %s. Generic MonoBehaviours are not supported!";
    else
        format = "Can't add script behaviour %s. The script needs to derive from MonoBehaviour!";
    // Each of the formats takes exactly one %s, the script name; a new one must do the same.
    SetError(error, FormatString(format, name.c_str()));
    return true;
}

bool RefuseSecondOfDisallowMultiple(GameObject& gameObject, ScriptingClass* scriptClass, Object* script,
                                    std::string* error)
{
    // The class that carries the rule may be a base of the added one. If B and C both derive from
    // a marked class A, a B already present blocks a C, because B is tested against A and not
    // against C.
    ScriptingClass* onlyOnce = gScriptSupport->GetDisallowMultipleClass(scriptClass);
    if (onlyOnce == nullptr)
        return false;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (!IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), kMonoBehaviourClassID))
            continue;
        Component* existing = gameObject.GetComponentPtrAtIndex(i);
        ScriptingClass* existingClass = existing ? gScriptSupport->GetComponentScriptClass(*existing) : nullptr;
        if (existingClass == nullptr || !gScriptSupport->IsSubclassOf(existingClass, onlyOnce))
            continue;
        // The script object can be null when no script was found for the class; the name then
        // comes from the class itself.
        std::string addedName =
            script ? gScriptSupport->GetScriptObjectName(script) : gScriptSupport->GetClassName(scriptClass);
        std::string existingName = gScriptSupport->GetClassName(existingClass);
        std::string text = FormatString("Can't add '%s' to %s because a '%s' is already added to the game object!",
                                        addedName.c_str(), gameObject.GetName(), existingName.c_str());
        // Here the clash comes through a shared base, so naming the existing class alone would not
        // explain it. The second line names the class that carries the rule.
        if (existingClass != onlyOnce)
            text += FormatString("\nA GameObject can only contain one '%s' component",
                                 gScriptSupport->GetClassName(onlyOnce).c_str());
        SetError(error, text);
        return true;
    }
    return false;
}

// Looks first at the entries of the running request, then at the components already present. The
// class that states the requirement is pending by then, so two scripts that require each other do
// not recurse without end.
bool IsRequirementSatisfied(GameObject& gameObject, const std::vector<ComponentToAdd>& pending,
                            ScriptingClass* required)
{
    for (const ComponentToAdd& entry : pending)
    {
        ScriptingClass* entryClass = EffectiveScriptClass(entry.first, entry.second);
        if (entryClass && gScriptSupport->IsSubclassOf(entryClass, required))
            return true;
    }
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* existing = gameObject.GetComponentPtrAtIndex(i);
        if (existing == nullptr)
            continue;
        // An engine component has no script class of its own, so the scripting class that stands
        // for its class ID is compared instead.
        ScriptingClass* existingClass = gScriptSupport->GetComponentScriptClass(*existing);
        if (existingClass == nullptr)
            existingClass = gScriptSupport->GetScriptingClassForClassID(gameObject.GetComponentClassIDAtIndex(i));
        if (existingClass && gScriptSupport->IsSubclassOf(existingClass, required))
            return true;
    }
    return false;
}

// Turns each unmet script requirement into a class ID and, for scripts, a script class, then
// collects it like a request of its own. False means that one of them was refused, and the whole
// request fails with it.
bool CollectScriptRequirements(GameObject& gameObject, ScriptingClass* scriptClass,
                               std::vector<ComponentToAdd>& toAdd, std::vector<ComponentToAdd>& pending,
                               std::string* error)
{
    for (ScriptingClass* required : gScriptSupport->GetRequiredComponentTypes(scriptClass))
    {
        if (required == nullptr || IsRequirementSatisfied(gameObject, pending, required))
            continue;

        int requiredClassID = kNoClassID;
        ScriptingClass* requiredScriptClass = nullptr;
        std::string className = gScriptSupport->GetClassName(required);
        int engineClassID = Object::StringToClassID(className.c_str());
        // The name alone is not enough: a script class in another namespace may share the name of
        // an engine class and must be looked up as a script. The engine class must also be a
        // component.
        if (StrICmp(gScriptSupport->GetClassNamespace(required).c_str(), "ZelvoEngine") == 0 &&
            engineClassID != kNoClassID && IsDerivedFromClassID(engineClassID, kComponentClassID))
        {
            requiredClassID = engineClassID;
        }
        else if (gScriptSupport->FindScriptObjectOfClass(required) != nullptr)
        {
            requiredClassID = kMonoBehaviourClassID;
            requiredScriptClass = required;
        }
        else
        {
            continue; // neither an engine component nor a known script
        }

        // The recursion appends the requirement and all that it needs to toAdd before the
        // requiring script is appended, which gives the order of adding.
        if (!CanAddRequiredComponent(gameObject, requiredClassID, error) ||
            !CollectComponentsToAdd(gameObject, requiredClassID, requiredScriptClass, toAdd, pending, error))
            return false;
    }
    return true;
}
}

using namespace addcomponent_detail;

void SetScriptComponentSupport(ScriptComponentSupport* support)
{
    gScriptSupport = support;
}

ScriptComponentSupport* GetScriptComponentSupport()
{
    return gScriptSupport;
}

// Checks one class and then, recursively, what it requires. Both lists must be shared by the whole
// recursion: pending holds each accepted class from the moment its requirements are being looked
// at, toAdd receives it after they are done. After a false result the lists may be partly filled
// and are not to be used.
bool CollectComponentsToAdd(GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                            std::vector<ComponentToAdd>& toAdd, std::vector<ComponentToAdd>& pending,
                            std::string* error)
{
    const char* name = ClassName(classID);
    const char* gameObjectName = gameObject.GetName();

    if (!IsDerivedFromClassID(classID, kComponentClassID))
    {
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", name));
        return false;
    }
    if (Component* existing = gameObject.FindConflictingComponent(classID))
    {
        SetError(error, FormatString("Can't add component '%s' to %s because it conflicts with the existing '%s' "
                                     "derived component!",
                                     name, gameObjectName, ClassName(existing->GetClassIDVirtual())));
        return false;
    }
    // The test above sees just what is on the game object; this one covers classes accepted
    // earlier in the same request. The reference into the table is not used after the recursion
    // starts.
    const std::vector<int>& conflicts = GetConflictingComponentClasses(classID);
    for (const ComponentToAdd& entry : pending)
    {
        for (int conflicting : conflicts)
        {
            if (!IsDerivedFromClassID(entry.first, conflicting))
                continue;
            SetError(error, FormatString("Can't add component '%s' to %s because it conflicts with the '%s' derived "
                                         "component!",
                                         name, gameObjectName, ClassName(conflicting)));
            return false;
        }
    }
    if (!CanAddComponent(gameObject, classID))
    {
        SetError(error, FormatString("Can't add component '%s' to %s because such a component is already added to "
                                     "the game object!",
                                     name, gameObjectName));
        return false;
    }
    // Hide flag 8 on a persistent game object: a generated prefab.
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & 8) != 0)
    {
        SetError(error, FormatString("Can't add component '%s' to %s because the game object is a generated prefab "
                                     "and can only be modified through an AssetPostprocessor.",
                                     name, gameObjectName));
        return false;
    }
    // A requirement may name an abstract class, and a derived component that is present or pending
    // meets it. If there is none, the abstract class itself can't be created, so the request ends.
    if (IsAbstractClass(classID))
    {
        SetError(error, FormatString("Cannot add component of type '%s' because it is abstract. Add component of "
                                     "type that is derived from '%s' instead.",
                                     name, name));
        return false;
    }

    // Entered before the requirements are walked, so that a cycle ends. If A requires B and B
    // requires A, B finds A pending and skips it. For a chain where A requires B and B requires C,
    // pending grows as A, B, C and toAdd as C, B, A.
    pending.push_back(ComponentToAdd(classID, scriptClass));

    // A copy: building the requirements of another class may grow the table.
    std::vector<int> required = GetRequiredComponentClasses(classID);
    for (int requiredClassID : required)
    {
        // Met requirements are skipped before the add rules run, since adding a second one could
        // be refused by the one-per-object rule.
        if (gameObject.CountDerivedComponents(requiredClassID) > 0 || PendingDerivesFrom(pending, requiredClassID))
            continue;
        if (!CanAddRequiredComponent(gameObject, requiredClassID, error) ||
            !CollectComponentsToAdd(gameObject, requiredClassID, nullptr, toAdd, pending, error))
            return false;
    }

    // Engine classes have no script rules, so their entry is complete once the engine requirements
    // are in the list.
    if (classID != kMonoBehaviourClassID)
    {
        toAdd.push_back(ComponentToAdd(classID, scriptClass));
        return true;
    }

    // Without scripting support or a script class there is nothing to check, and the bare script
    // component is still added.
    if (gScriptSupport != nullptr && scriptClass != nullptr)
    {
        Object* script = gScriptSupport->FindScriptObjectOfClass(scriptClass);
        if (script != nullptr && RefuseScriptByStatus(script, error))
            return false;
        if (RefuseSecondOfDisallowMultiple(gameObject, scriptClass, script, error))
            return false;
        if (!CollectScriptRequirements(gameObject, scriptClass, toAdd, pending, error))
            return false;
    }
    // Comes after the script requirements, so they are on the game object before the script is set
    // and woken.
    toAdd.push_back(ComponentToAdd(kMonoBehaviourClassID, scriptClass));
    return true;
}

// The requested class is the last entry of toAdd, because each class is appended after its
// requirements; the result of the last round is therefore the requested component. A refusal in
// the first phase replaces the error text, while errors from creating entries are appended to it.
// An entry that fails does not stop the following ones.
Component* AddComponent(GameObject& gameObject, int classID, ScriptingClass* scriptClass, std::string* error)
{
    std::vector<ComponentToAdd> toAdd;
    std::vector<ComponentToAdd> pending;
    if (!CollectComponentsToAdd(gameObject, classID, scriptClass, toAdd, pending, error))
        return nullptr;

    Component* added = nullptr;
    for (const ComponentToAdd& entry : toAdd)
    {
        std::string entryError;
        added = AddComponentByScriptClass(gameObject, entry.first, entry.second, &entryError);
        if (error != nullptr && !entryError.empty())
            *error += entryError;
    }
    return added;
}

Component* AddComponentByScriptClass(GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                                     std::string* error)
{
    Object* script = (gScriptSupport && scriptClass) ? gScriptSupport->FindScriptObjectOfClass(scriptClass) : nullptr;
    return AddSingleComponent(gameObject, classID, scriptClass, script, error);
}

Component* AddSingleComponent(GameObject& gameObject, int classID, ScriptingClass* scriptClass, Object* scriptObject,
                              std::string* error)
{
    // Only an exact Transform over an exact Transform is refused here. Other pairings of the two
    // transform classes go on and are settled by EnsureUniqueTransform below.
    if (classID == kTransformClassID && gameObject.QueryComponentExactClass(kTransformClassID) != nullptr)
    {
        SetError(error, FormatString("Can't add a %s component because one is already added.", "Transform"));
        return nullptr;
    }

    Object* created = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (created == nullptr || !created->IsDerivedFrom(kComponentClassID))
    {
        DeleteObject(created);
        SetError(error, FormatString("Can't add component because the component '%s' can't be produced.",
                                     ClassName(classID)));
        return nullptr;
    }
    Component* component = static_cast<Component*>(created);
    // Taken while the component surely exists. Later steps can destroy it, and then the pointer
    // may only be compared with what the ID finds, not followed.
    int instanceID = component->GetInstanceID();

    component->Reset();
    gameObject.AddComponentInternal(component);

    if (IsDerivedFromClassID(classID, kMonoBehaviourClassID) && gScriptSupport != nullptr)
    {
        // The component is attached first, so script code that runs from here already finds it on
        // its game object.
        gScriptSupport->SetScript(*component, scriptObject, scriptClass);
        // Script code may have destroyed the new component.
        if (Object::IDToPointer(instanceID) != component)
            return nullptr;
    }

    // The context defaults must follow Reset, which could otherwise overwrite them. Both run after
    // the script is set, so they act on the finished component.
    component->Reset();
    component->ResetToContextDefaults();

    if (classID == kTransformClassID || classID == kRectTransformClassID)
    {
        gameObject.EnsureUniqueTransform(classID == kTransformClassID, true);
        // A second transform of the kept one's class is merged into it and destroyed.
        if (Object::IDToPointer(instanceID) != component)
            return nullptr;
    }

    // Comes last, so a component that was destroyed by its script or merged into another transform
    // is never woken.
    component->AwakeFromLoad(kCreatedAwakeFromLoad);
    return component;
}

// Engine classes win over scripts of the same name. A name that belongs to an engine class which
// is not a component is still tried as a script before it is refused.
Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error)
{
    const char* kEnginePrefix = "ZelvoEngine.";
    // Moves the pointer past the prefix without a copy: "ZelvoEngine.Transform" is looked up as
    // "Transform". The script lookup and the error texts see the shortened name too.
    if (std::strncmp(className, kEnginePrefix, std::strlen(kEnginePrefix)) == 0)
        className += std::strlen(kEnginePrefix);

    int classID = Object::StringToClassID(className);
    if (classID != kNoClassID && IsDerivedFromClassID(classID, kComponentClassID))
        return AddComponent(gameObject, classID, nullptr, error);

    Object* script = gScriptSupport ? gScriptSupport->FindScriptObjectByClassName(className) : nullptr;
    if (script != nullptr)
        return AddComponent(gameObject, kMonoBehaviourClassID, gScriptSupport->GetScriptObjectClass(script), error);

    // The class ID from the first lookup tells an unknown name from a known class that can't be a
    // component.
    if (classID == kNoClassID)
        SetError(error, FormatString("Can't add component because class '%s' doesn't exist!", className));
    else
        SetError(error, FormatString("Can't add component because '%s' is not derived from Component.", className));
    return nullptr;
}

void AddComponentsByNames(GameObject& gameObject, std::initializer_list<const char*> classNames)
{
    for (const char* className : classNames)
    {
        if (className == nullptr)
            return;
        // A fresh text for each name keeps one failure out of the next message. A null result with
        // no text, as when script code destroys its own new component, is not logged.
        std::string error;
        if (AddComponentByName(gameObject, className, &error) == nullptr && !error.empty())
            ErrorStringObject(error, gameObject.GetInstanceID());
    }
}

// The instance ID, flags, name and awake step come before the components, so they are added to a
// finished game object. With activate set, it is already active when they wake. A component that
// can't be added is logged, and the game object is returned all the same.
GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags,
                                          std::initializer_list<const char*> classNames)
{
    GameObject* gameObject = NewObjectOfClass<GameObject>(kMemBaseObject);
    Object::AllocateInstanceID(gameObject);
    gameObject->SetHideFlags(hideFlags);
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->AwakeFromLoad(kCreatedAwakeFromLoad);
    if (activate)
        gameObject->Activate();
    AddComponentsByNames(*gameObject, classNames);
    return *gameObject;
}

// Zero means that no hide flag is set.
GameObject& CreateGameObjectWithComponents(const char* name, std::initializer_list<const char*> classNames)
{
    return CreateGameObjectWithHideFlags(name, true, 0, classNames);
}
