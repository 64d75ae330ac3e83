/*
 * Connects script code to one process-wide SaveFileStore, held in a static reference that Awake
 * fills and the static calls then use without testing it. A write goes into the store's memory
 * first and then through its merging save, so what a setter returns is that save's result; reads
 * go straight to the store. The pause handler is a second way to the disk, for changes an earlier
 * save could not write.
 */
#include "Game/Utility/SaveFileStoreHost.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/IO/Path.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::SaveFileStoreHost, Game::kGameImage, "", "SaveFileStoreHost")
{
    MANAGED_STATIC_FIELD(sharedStore);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnApplicationPause);
    MANAGED_METHOD(SetInt);
    MANAGED_METHOD(SetFloat);
    MANAGED_METHOD(SetString);
    MANAGED_METHOD(SetBool);
    MANAGED_METHOD(GetInt);
    MANAGED_METHOD(GetFloat);
    MANAGED_METHOD(GetString);
    MANAGED_METHOD(GetBool);
    MANAGED_METHOD(HasKey);
    MANAGED_METHOD(DeleteKey);
    MANAGED_METHOD(DeleteAll);
    MANAGED_METHOD(Save);
    MANAGED_METHOD(Load);
}

namespace Game
{
namespace
{
const char* const kSettingsFileName = "settings.xml";
}

managed::Ref<SaveFileStore> SaveFileStoreHost::sharedStore;

void SaveFileStoreHost::Awake()
{
    managed::Ref<managed::String> path = managed::Path::Combine(ZelvoEngine::Application::get_persistentDataPath(),
                                                                managed::String::FromUtf8(kSettingsFileName));
    // A host that wakes later puts a fresh store in place of the old one, so deletions not yet
    // saved are dropped and the file is read again.
    sharedStore = managed::New<SaveFileStore>(path, false, managed::String::Empty());
    sharedStore->Load();
    // Keeps this object through scene changes, so it goes on receiving OnApplicationPause.
    ZelvoEngine::Object::DontDestroyOnLoad(this);
}

void SaveFileStoreHost::OnApplicationPause(bool paused)
{
    // The reference is tested here because a pause can come while no store exists. Without a
    // failed save outstanding nothing is written, so a pause does not flush deletions alone.
    if (paused && sharedStore && sharedStore->saveNotice.Failing())
        sharedStore->Save();
}

bool SaveFileStoreHost::SetInt(managed::Ref<managed::String> key, int32_t value)
{
    sharedStore->SetInt(std::move(key), value);
    // False means the value is in memory but not in the file: it stays among the store's changes,
    // and the next save, for whatever key, tries it again.
    return sharedStore->Save();
}

bool SaveFileStoreHost::SetFloat(managed::Ref<managed::String> key, float value)
{
    sharedStore->SetFloat(std::move(key), value);
    return sharedStore->Save();
}

bool SaveFileStoreHost::SetString(managed::Ref<managed::String> key, managed::Ref<managed::String> value)
{
    sharedStore->SetString(std::move(key), std::move(value));
    return sharedStore->Save();
}

bool SaveFileStoreHost::SetBool(managed::Ref<managed::String> key, bool value)
{
    sharedStore->SetBool(std::move(key), value);
    return sharedStore->Save();
}

int32_t SaveFileStoreHost::GetInt(managed::Ref<managed::String> key, int32_t fallback)
{
    return sharedStore->GetInt(std::move(key), fallback);
}

float SaveFileStoreHost::GetFloat(managed::Ref<managed::String> key, float fallback)
{
    return sharedStore->GetFloat(std::move(key), fallback);
}

managed::Ref<managed::String> SaveFileStoreHost::GetString(managed::Ref<managed::String> key,
                                                           managed::Ref<managed::String> fallback)
{
    return sharedStore->GetString(std::move(key), std::move(fallback));
}

bool SaveFileStoreHost::GetBool(managed::Ref<managed::String> key, bool fallback)
{
    return sharedStore->GetBool(std::move(key), fallback);
}

bool SaveFileStoreHost::HasKey(managed::Ref<managed::String> key) { return sharedStore->HasKey(std::move(key)); }
void SaveFileStoreHost::DeleteKey(managed::Ref<managed::String> key) { sharedStore->DeleteKey(std::move(key)); }
void SaveFileStoreHost::DeleteAll() { sharedStore->DeleteAll(); }
bool SaveFileStoreHost::Save() { return sharedStore->Save(); }
void SaveFileStoreHost::Load() { sharedStore->Load(); }
}  // namespace Game
