/*
 * Both calls pass the one fixed container name on to BundleStore and keep no state of their own.
 */
#include "Game/Services/SpecialLevelBundle.h"

#include "Game/Framework/BundleStore.h"

namespace Game
{
bool SpecialLevelBundle::IsLoaded() { return BundleStore::IsContainerLoaded(managed::String::FromUtf8(kBundleName)); }

void SpecialLevelBundle::StartLoading() { BundleStore::StartFetch(managed::String::FromUtf8(kBundleName)); }
}  // namespace Game
