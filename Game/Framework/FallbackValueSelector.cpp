/*
 * Sets up an asset reference with empty names and keeps the converted form of its asset name, so
 * that repeated loads of a built-in resource convert the text once.
 */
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
    MANAGED_NATIVE_FIELD(m_ConvertedFrom);
    MANAGED_NATIVE_FIELD(m_ConvertedPath);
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
    // Both cached strings start empty, so the first non-empty name converts. AssetName must not be
    // null here; Select tests that first.
    if (AssetName->View() != m_ConvertedFrom)
    {
        m_ConvertedPath = ZelvoEngine::Resources::ConvertPath(AssetName);
        m_ConvertedFrom = AssetName->View();
    }
    return m_ConvertedPath;
}
}  // namespace Game
