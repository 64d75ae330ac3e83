/*
 * Adapts bundle operations for script code: each call forwards to the loading, lookup or unloading
 * code, and those that yield an object return it as a scripting wrapper.
 */
#include "Runtime/AssetBundles/AssetBundleScriptCalls.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoading.h"
#include "Runtime/AssetBundles/AssetBundleUnloading.h"
#include "Runtime/Assets/ScriptTypeMatching.h"
#include "Runtime/Mono/ScriptingWrappers.h"

managed::Object* WWWGetAssetBundle(WWW& request)
{
    return ObjectToScriptingWrapper(GetAssetBundleFromWebRequest(request));
}

managed::Object* AssetBundleLoad(AssetBundle& bundle, const std::string& name, managed::Object* systemType)
{
    // Should this come back null, LoadNamedAsset finds nothing and loads nothing.
    managed::Class* klass = RequiredClassOfType(systemType);
    return ObjectToScriptingWrapper(bundle.LoadNamedAsset(name, klass));
}

managed::Object* AssetBundleGetMainAsset(AssetBundle& bundle)
{
    return ObjectToScriptingWrapper(bundle.LoadMainAsset());
}

void AssetBundleUnload(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    UnloadAssetBundleFiles(bundle, unloadAllLoadedObjects);
}
