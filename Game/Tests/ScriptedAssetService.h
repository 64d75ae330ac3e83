#pragma once
// An asset service of the test's scripting for the bundle store: per file name the server's hash
// text and the file a download hands over, names whose description or download fails, and a switch
// that loses every answer. Answers wait for the store's next delivery (the next frame); every call
// is recorded.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Game/Services/AssetService.h"

namespace gametest
{
class ScriptedAssetService final : public Game::AssetService
{
    MANAGED_CLASS(ScriptedAssetService, Game::AssetService)
public:
    std::map<std::string, std::string> serverHashes;
    std::map<std::string, std::string> downloads;
    std::set<std::string> infoFailures;
    std::set<std::string> loadFailures;
    bool loseAnswers = false;
    std::vector<std::string> fetchedNames;
    std::vector<std::string> loadedNames;

    void fetchAssetInfo(managed::Ref<Names> fileNames, managed::Ref<InfoHandler> onInfo,
                        managed::Ref<ErrorHandler> onError) override;
    void load(managed::Ref<Names> fileNames, managed::Ref<LoadedHandler> onLoaded, managed::Ref<ErrorHandler> onError,
              managed::Ref<ProgressHandler> onProgress) override;
    void Deliver() override;
    ~ScriptedAssetService() override { m_Answers.clear(); }

    // Answers waiting for the next delivery.
    std::vector<std::function<void()>> m_Answers;
};
}  // namespace gametest
