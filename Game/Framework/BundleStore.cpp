#include "Game/Framework/BundleStore.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::BundleStore, Game::kGameImage, "", "BundleStore")
{
    MANAGED_STATIC_FIELD(Records);
    MANAGED_METHOD(IsContainerLoaded);
    MANAGED_STATIC_FIELD(Downloading);
    MANAGED_METHOD(AllLoaded);
    MANAGED_METHOD(HasContainerSource);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<BundleStore::RecordTable> BundleStore::Records;
bool BundleStore::Downloading = false;

bool BundleStore::AllLoaded()
{
    if (!Records)
        return true;
    managed::Ref<managed::List<managed::Ref<BundleRecord>>> records = Records->get_Values();
    for (int32_t i = 0; i < records->get_Count(); ++i)
        if (managed::Ref<BundleRecord> record = records->get_Item(i); !record || !record->HasBundle())
            return false;
    return true;
}

Ref<ZelvoEngine::Object> BundleStore::LoadAssetOfType(const Ref<String>& bundleName, const Ref<String>& assetName,
                                                      managed::Object* systemType)
{
    if (managed::IsNullOrEmpty(bundleName) || managed::IsNullOrEmpty(assetName) || Records.IsNull())
        return {};
    Ref<BundleRecord> record;
    if (!Records->TryGetValue(bundleName, record) || !record->HasBundle())
        return {};
    try
    {
        return record->Bundle->Load(assetName, systemType);
    }
    catch (const managed::ManagedException&)
    {
        return {};
    }
}

Ref<ZelvoEngine::Object> BundleStore::FindAssetOfType(const Ref<String>& assetName, managed::Object* systemType)
{
    if (managed::IsNullOrEmpty(assetName) || Records.IsNull())
        return {};
    for (const auto& [name, record] : *Records)
        if (Ref<ZelvoEngine::Object> asset = LoadAssetOfType(name, assetName, systemType))
            return asset;
    return {};
}
bool BundleStore::IsContainerLoaded(const managed::Ref<managed::String>& name)
{
    if (!Records || Records->get_Count() == 0)
        return true;
    managed::Ref<BundleRecord> record;
    return Records->TryGetValue(name, record) && record->HasBundle();
}

bool BundleStore::HasContainerSource(const managed::Ref<managed::String>& name)
{
    managed::Ref<BundleRecord> record;
    return Records && Records->TryGetValue(name, record) && !managed::IsNullOrEmpty(record->LocalPath);
}
}  // namespace Game
