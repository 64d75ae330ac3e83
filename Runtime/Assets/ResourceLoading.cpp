/*
 * Answers script requests for a path and a type with objects from the resource table. Both loads
 * settle the class first, so a null type raises even while there is no table. They then walk a
 * range of entries and resolve each one: the single load stops at the first match, while the load
 * of all gathers instance IDs and builds the managed array at the end.
 */
#include "Runtime/Assets/ResourceLoading.h"

#include <string>
#include <vector>

#include "Platform/Managed/Array.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Assets/ScriptTypeMatching.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject.h"

namespace resourceloading_detail
{
// The entry's object (dependencies loaded first) when it is of the class, or its
// game object's component of that class; null otherwise.
Object* ResolveEntryOfClass(ResourceManager& resources, int32_t instanceID, managed::Class* klass)
{
    Object* object = ResolveInstanceID(instanceID);
    if (object == nullptr)
        return nullptr;
    // Runs before the class check, so an entry of another type also has its dependencies loaded.
    resources.PreloadDependencies(object->GetInstanceID());
    return MatchScriptClass(object, klass);
}

managed::Ref<managed::ArrayBase> CreateEngineObjectArray(const std::vector<int32_t>& instanceIDs)
{
    // The array's element class is the base engine class, whatever type was asked for.
    managed::Class* elementClass = GetMonoManager().GetScriptingClassForClassID(kObjectClassID);
    managed::Ref<managed::ArrayBase> array =
        CreateScriptingArray(elementClass, sizeof(void*), static_cast<int>(instanceIDs.size()));
    if (array == nullptr)
        return array;
    for (size_t i = 0; i < instanceIDs.size(); ++i)
        ScriptingArraySetObject(array.Get(), static_cast<int>(i), InstanceIDToScriptingWrapper(instanceIDs[i]));
    return array;
}
}  // namespace resourceloading_detail

using namespace resourceloading_detail;

managed::Object* ResourcesLoad(const std::string& path, managed::Object* systemType)
{
    return ResourcesLoadConverted(ResourcesConvertPath(path), systemType);
}

std::string ResourcesConvertPath(const std::string& path) { return ToLowerCopy(path); }

managed::Object* ResourcesLoadConverted(const std::string& convertedPath, managed::Object* systemType)
{
    managed::Class* klass = RequiredClassOfType(systemType);
    ResourceManager* resources = GetResourceManager();
    if (resources == nullptr)
        return nullptr;
    ResourceManager::Range range = resources->GetLowerCasePathRange(convertedPath);
    // Entries may share a key: with a texture and then a material under "ui/icon", a request for
    // the material passes over the texture.
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        if (Object* found = ResolveEntryOfClass(*resources, entry->second, klass))
            return ObjectToScriptingWrapper(found);
    }
    return nullptr;
}

managed::Ref<managed::ArrayBase> ResourcesLoadAll(const std::string& path, managed::Object* systemType)
{
    managed::Class* klass = RequiredClassOfType(systemType);
    std::vector<int32_t> collected;
    if (ResourceManager* resources = GetResourceManager())
    {
        const std::string folder = ToLowerCopy(path);
        // The whole table is scanned because a folder's entries need not be adjacent: "ui-old"
        // sorts between "ui" and "ui/icon", as '-' comes before '/'.
        ResourceManager::Range range = resources->GetAll();
        for (auto entry = range.first; entry != range.second; ++entry)
        {
            if (!PathStartsWithFolder(entry->first, folder))
                continue;
            // For a game object this is the ID of the matching component. An object listed under
            // two keys is collected twice.
            if (Object* found = ResolveEntryOfClass(*resources, entry->second, klass))
                collected.push_back(found->GetInstanceID());
        }
    }
    return CreateEngineObjectArray(collected);
}
