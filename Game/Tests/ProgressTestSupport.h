#pragma once
// For the progress tests: a level catalogue of the test's making, and a cloud save service that
// records what it is asked and answers when the test tells it to.
#include <string>
#include <vector>

#include "Game/Framework/CloudSaveBridge.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Levels/ProgressStore.h"
#include "Platform/Managed/RuntimeType.h"

namespace gametest
{
class RecordingCloudService final : public Game::CloudSaveService
{
    MANAGED_CLASS(RecordingCloudService, Game::CloudSaveService)
public:
    struct Read
    {
        std::string key;
        managed::Ref<Success> onSuccess;
        managed::Ref<Failure> onFailure;
    };
    std::vector<Read> reads;
    std::vector<std::pair<std::string, std::string>> writes;

    void GetValue(managed::Ref<managed::String> key, managed::Ref<Success> onSuccess, managed::Ref<Failure> onFailure) override
    {
        reads.push_back({key->ToUtf8(), onSuccess, onFailure});
    }
    void SetValue(managed::Ref<managed::String> key, managed::Ref<managed::String> text) override
    {
        writes.emplace_back(key->ToUtf8(), text ? text->ToUtf8() : std::string("<null>"));
    }
    // The text last written under the key.
    std::string Stored(const std::string& key) const
    {
        for (auto it = writes.rbegin(); it != writes.rend(); ++it)
            if (it->first == key)
                return it->second;
        return {};
    }
};

class CatalogBuilder
{
public:
    static managed::Ref<managed::String> S(const std::string& text) { return managed::String::FromUtf8(text); }

    // Game data with empty catalogue lists, made as the engine makes data assets.
    void MakeCatalog()
    {
        m_Data = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        m_Data->episodes = managed::New<Game::GameDataRegistry::Episodes>();
        m_Data->sandboxSets = managed::New<Game::GameDataRegistry::LevelSets>();
        m_Data->extraLevels = managed::New<Game::GameDataRegistry::ExtraLevels>();
    }
    // An episode of that many levels named "<prefix><index>", with the bonus requirements given.
    managed::Ref<Game::LevelList> AddEpisode(const std::string& prefix, int levels, std::vector<int32_t> requirements = {})
    {
        managed::Ref<Game::LevelList> episode = managed::New<Game::LevelList>();
        for (int i = 0; i < levels; ++i)
            episode->content->Add(managed::New<Game::LevelInfo>(S(prefix + std::to_string(i))));
        for (int32_t required : requirements)
            episode->collectibleRequirements->Add(required);
        m_Data->episodes->Add(episode);
        return episode;
    }
    void AddLevelSet(const std::string& id, const std::string& name)
    {
        managed::Ref<Game::EpisodeInfo> set = managed::New<Game::EpisodeInfo>();
        set->id = S(id);
        set->name = S(name);
        m_Data->sandboxSets->Add(set);
    }
    static void SetCollectibles(const std::string& level, int32_t count)
    {
        Game::ProgressStore::SetInt(Game::ProgressStore::CollectibleCountKey(S(level)), count,
                                    Game::ProgressStore::LocalStore);
    }

    managed::Ref<Game::GameDataRegistry> m_Data;
};
}  // namespace gametest
