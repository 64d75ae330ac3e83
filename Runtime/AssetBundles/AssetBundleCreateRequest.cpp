/*
 * Resolves the request's stored instance ID and wraps the result for script code, giving null
 * unless the object is an asset bundle.
 */
#include "Runtime/AssetBundles/AssetBundleCreateRequest.h"

#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Object.h"

managed::Object* AssetBundleCreateRequest::GetAssetBundleWrapper() const
{
    Object* bundle = ResolveInstanceID(m_BundleInstanceID);
    if (bundle == nullptr || !bundle->IsDerivedFrom(kAssetBundleClassID))
        return nullptr;
    return ObjectToScriptingWrapper(bundle);
}
