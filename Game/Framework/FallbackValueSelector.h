#pragma once
// FallbackValueSelector: a reference to an asset either in a downloadable bundle (BundleName) or,
// with an empty bundle name, among the game's built-in resources (AssetName is then its path).
#include <string>

#include "Game/Framework/BundleStore.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Rendering/Resources.h"

namespace Game
{
class FallbackValueSelector final : public managed::Object
{
    MANAGED_CLASS(FallbackValueSelector, managed::Object)
public:
    FallbackValueSelector() = default;
    FallbackValueSelector(managed::Ref<managed::String> bundleName, managed::Ref<managed::String> assetName)
        : BundleName(std::move(bundleName)), AssetName(std::move(assetName))
    {
    }
    void Construct();

    managed::Ref<managed::String> get_BundleName() { return BundleName; }
    managed::Ref<managed::String> get_AssetName() { return AssetName; }
    void set_AssetName(managed::Ref<managed::String> value) { AssetName = std::move(value); }

    // The referenced asset as T; null for an empty asset name, an unloaded bundle or another type.
    template <class T>
    managed::Ref<T> Select()
    {
        if (managed::IsNullOrEmpty(AssetName))
            return {};
        if (managed::IsNullOrEmpty(BundleName))
            return managed::As<T>(ZelvoEngine::Resources::LoadConverted(ConvertedAssetName(), managed::TypeObjectOf<T>()));
        return BundleStore::LoadAsset<T>(BundleName, AssetName);
    }

    managed::Ref<managed::String> BundleName;
    managed::Ref<managed::String> AssetName;

private:
    // AssetName converted for loading once, not on every load; made again when the name's text
    // is another (script code may set the field at any time).
    const std::string& ConvertedAssetName();

    std::u16string m_ConvertedFrom;
    std::string m_ConvertedPath;
};
}  // namespace Game
