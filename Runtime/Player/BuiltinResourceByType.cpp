/*
 * Maps a script type to an engine class ID, looks up the built-in resource by that ID and the
 * path, and returns its script wrapper if it really fits the requested type.
 */
#include "Runtime/Player/BuiltinResourceByType.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace builtinresourcebytype_detail
{
// The class ID of the nearest engine class the script class is or derives from; -1 when none.
int EngineClassIDOfScriptClass(managed::Class* scriptClass)
{
    MonoManager& mono = GetMonoManager();
    const int highest = GetHighestRegisteredClassID();
    // The outer loop climbs the parents and the inner one tries the class IDs, so the nearest
    // engine class wins over a more distant base. A null class skips the loop and yields -1.
    for (managed::Class* klass = scriptClass; klass != nullptr; klass = ScriptingClassGetParent(klass))
    {
        // Script objects of the engine count as script behaviours.
        if (klass == mono.GetCommonClasses().scriptableObject)
            return kMonoBehaviourClassID;
        for (int classID = 0; classID <= highest; ++classID)
            if (mono.GetScriptingClassForClassID(classID) == klass)
                return classID;
    }
    return -1;
}
}  // namespace builtinresourcebytype_detail

managed::Object* GetBuiltinResourceByType(managed::Object* systemType, const std::string& path)
{
    if (path.empty())
        RaiseScriptingException(GetCorlibImage(), "System", "Exception", "Invalid path");
    managed::Class* requested = ScriptingClassFromSystemType(systemType);
    const int classID = builtinresourcebytype_detail::EngineClassIDOfScriptClass(requested);
    if (classID == -1)
        return nullptr;
    managed::Object* wrapper = ObjectToScriptingWrapper(GetBuiltinResourceManager().GetResource(classID, path));
    // The class ID can be broader than the request: a type derived from ScriptableObject searches
    // as a MonoBehaviour, so the resource found may be of an unrelated script type. The wrapper's
    // own class decides.
    if (wrapper == nullptr || !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), requested))
        return nullptr;
    return wrapper;
}
