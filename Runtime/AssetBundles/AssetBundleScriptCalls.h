#pragma once
// The bodies of the script-level calls that reach asset bundles; the scripting
// bridge registers them under these names after converting their arguments:
//   "ZelvoEngine.WWW::get_assetBundle()"
//   "ZelvoEngine.AssetBundle::Load(System.String,System.Type)"
//   "ZelvoEngine.AssetBundle::get_mainAsset()"
//   "ZelvoEngine.AssetBundle::Unload(System.Boolean)"
// Results are script wrappers (null for none). Main thread only.

#include <string>

namespace managed
{
class Object;
}
class AssetBundle;
class WWW;

managed::Object* WWWGetAssetBundle(WWW& request);
// A null type raises the script null-reference error "(null)".
managed::Object* AssetBundleLoad(AssetBundle& bundle, const std::string& name, managed::Object* systemType);
managed::Object* AssetBundleGetMainAsset(AssetBundle& bundle);
void AssetBundleUnload(AssetBundle& bundle, bool unloadAllLoadedObjects);
