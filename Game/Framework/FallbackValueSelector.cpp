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

const std::string& FallbackValueSelector::ConvertedAssetName()
{
    if (m_ConvertedFrom.Get() != AssetName.Get())
    {
        m_ConvertedPath = ZelvoEngine::Resources::ConvertPath(AssetName);
        m_ConvertedFrom = AssetName;
    }
    return m_ConvertedPath;
}
}  // namespace Game
