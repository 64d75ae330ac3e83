/*
 * Answers asset requests from tables the test fills, as closures that wait in m_Answers until
 * Deliver runs them. Both requests record the file names at once, sort them into served and failed
 * ones, and queue the handler calls. With loseAnswers set at the time of the request, the names
 * are still recorded but no handler is called for it.
 */
#include "Game/Tests/ScriptedAssetService.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(gametest::ScriptedAssetService, Game::kGameImage, "", "ScriptedAssetService")
{
    builder.Sealed();
    MANAGED_NATIVE_FIELD(serverHashes);
    MANAGED_NATIVE_FIELD(downloads);
    MANAGED_NATIVE_FIELD(infoFailures);
    MANAGED_NATIVE_FIELD(loadFailures);
    MANAGED_NATIVE_FIELD(loseAnswers);
    MANAGED_NATIVE_FIELD(fetchedNames);
    MANAGED_NATIVE_FIELD(loadedNames);
    MANAGED_NATIVE_FIELD(m_Answers);
}

namespace gametest
{
using managed::Ref;
using managed::String;

namespace
{
// An empty vector gives an empty list, not null, so handlers can count it.
Ref<ScriptedAssetService::Names> NamesOf(const std::vector<std::string>& names)
{
    Ref<ScriptedAssetService::Names> list = managed::New<ScriptedAssetService::Names>();
    for (const std::string& name : names)
        list->Add(String::FromUtf8(name));
    return list;
}
}  // namespace

void ScriptedAssetService::fetchAssetInfo(Ref<Names> fileNames, Ref<InfoHandler> onInfo, Ref<ErrorHandler> onError)
{
    Ref<Texts> hashes = managed::New<Texts>();
    std::vector<std::string> failed;
    for (int32_t i = 0; i < fileNames->get_Count(); ++i)
    {
        const std::string name = fileNames->get_Item(i)->ToUtf8();
        fetchedNames.push_back(name);
        // A name the server has no hash for is not a failure: it is just missing from the hashes.
        if (infoFailures.count(name) != 0)
            failed.push_back(name);
        else if (auto hash = serverHashes.find(name); hash != serverHashes.end())
            hashes->set_Item(String::FromUtf8(name), String::FromUtf8(hash->second));
    }
    if (loseAnswers)
        return;
    // One failing name fails the whole request, and the hashes found for the others are dropped.
    // load differs: it can report both.
    if (!failed.empty())
        m_Answers.push_back([onError, failed] { onError->Invoke(NamesOf(failed), NamesOf({})); });
    else
        m_Answers.push_back([onInfo, hashes] { onInfo->Invoke(hashes); });
}

void ScriptedAssetService::load(Ref<Names> fileNames, Ref<LoadedHandler> onLoaded, Ref<ErrorHandler> onError,
                                Ref<ProgressHandler> onProgress)
{
    Ref<Texts> paths = managed::New<Texts>();
    std::vector<std::string> failed;
    std::vector<std::string> all;
    for (int32_t i = 0; i < fileNames->get_Count(); ++i)
    {
        const std::string name = fileNames->get_Item(i)->ToUtf8();
        loadedNames.push_back(name);
        all.push_back(name);
        // A name without a download entry fails as well, so the lookup below finds an existing
        // entry.
        if (loadFailures.count(name) != 0 || downloads.count(name) == 0)
            failed.push_back(name);
        else
            paths->set_Item(String::FromUtf8(name), String::FromUtf8(downloads[name]));
    }
    if (loseAnswers)
        return;
    // Order matters to the receiver: progress, then errors, then paths. If a can be downloaded and
    // b cannot, onError gets b before onLoaded gets a.
    m_Answers.push_back([onProgress, all] { onProgress->Invoke(NamesOf({}), NamesOf(all), 2, 1); });
    if (!failed.empty())
        m_Answers.push_back([onError, failed] { onError->Invoke(NamesOf(failed), NamesOf({})); });
    if (paths->get_Count() > 0)
        m_Answers.push_back([onLoaded, paths] { onLoaded->Invoke(paths); });
}

void ScriptedAssetService::Deliver()
{
    std::vector<std::function<void()>> due;
    // Swapped out first, so a request made inside a handler waits for the next Deliver and does
    // not grow the vector being walked.
    due.swap(m_Answers);
    for (const std::function<void()>& answer : due)
        answer();
}
}  // namespace gametest
