/*
 * Builds a bundle's record, forms its file name and releases its engine bundle. A new record has
 * no bundle and starts in the unavailable state.
 */
#include "Game/Framework/BundleRecord.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::BundleRecord, Game::kGameImage, "", "BundleRecord")
{
    builder.Sealed();
    MANAGED_FIELD(Name);
    MANAGED_FIELD(Extension);
    MANAGED_FIELD(LocalPath);
    MANAGED_FIELD(LocalHash);
    MANAGED_FIELD(State);
    MANAGED_FIELD(Preload);
    MANAGED_FIELD(Bundle);
    MANAGED_FIELD(Progress);
    MANAGED_METHOD(GetFileName);
    MANAGED_METHOD(HasBundle);
    MANAGED_METHOD(Unload);
}

namespace Game
{
BundleRecord::BundleRecord(managed::Ref<managed::String> name, managed::Ref<managed::String> extension, bool preload,
                           managed::Ref<managed::String> localPath)
    : Name(std::move(name)), Extension(std::move(extension)), LocalPath(std::move(localPath)),
      LocalHash(managed::String::New(u"")), Preload(preload)
{
}

managed::Ref<managed::String> BundleRecord::GetFileName()
{
    // Name "a" with extension "b" gives "a.b".
    return Name + managed::String::FromUtf8(kSeparator) + Extension;
}

void BundleRecord::Unload(bool unloadAll)
{
    if (Bundle)
        Bundle->Unload(unloadAll);
    // Dropped in every case, so HasBundle turns false and a second call does nothing. State is
    // left as it was, and the store's LoadBundle can fetch the bundle again.
    Bundle = nullptr;
}
}  // namespace Game
