#include "Game/Framework/FallbackValueSelector.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::FallbackValueSelector, Game::kGameImage, "", "FallbackValueSelector")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(BundleName);
    MANAGED_FIELD(AssetName);
    MANAGED_METHOD(get_BundleName);
    MANAGED_METHOD(get_AssetName);
    MANAGED_METHOD(set_AssetName);
}

namespace Game
{
void FallbackValueSelector::Construct()
{
    BundleName = managed::String::New(u"");
    AssetName = managed::String::New(u"");
}
}  // namespace Game
