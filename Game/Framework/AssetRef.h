#pragma once
// AssetRef: an asset of a downloaded bundle named as data: the bundle's name and the asset's.
// With no bundle name the asset is looked for in every loaded bundle.
#include "Game/Framework/BundleStore.h"
#include "Platform/Managed/Text/StringFunctions.h"

namespace Game
{
class AssetRef final : public managed::Object
{
    MANAGED_CLASS(AssetRef, managed::Object)
public:
    AssetRef() = default;
    AssetRef(managed::Ref<managed::String> bundleName_, managed::Ref<managed::String> assetName_)
        : bundleName(std::move(bundleName_)), assetName(std::move(assetName_))
    {
    }

    // The asset as T; null for an empty asset name, a bundle not loaded (or still loading), an
    // asset no loaded bundle holds, or an asset of another type.
    template <class T>
    managed::Ref<T> Load()
    {
        if (managed::IsNullOrEmpty(assetName))
            return {};
        if (managed::IsNullOrEmpty(bundleName))
            return BundleStore::FindAsset<T>(assetName);
        return BundleStore::LoadAsset<T>(bundleName, assetName);
    }

    managed::Ref<managed::String> bundleName;
    managed::Ref<managed::String> assetName;
};
}  // namespace Game
