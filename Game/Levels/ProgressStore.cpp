/*
 * Opens the progress file at start-up, decides when it is saved, and routes reads and writes by
 * key to the local store, the cloud save or both. Start publishes the instance, loads the store
 * and only then sets up the data, since the set-up reads and writes through that store. Callers
 * choose the target with flag bits; local reads answer at once, cloud reads answer later through a
 * callback. The store and the result of the last save are static and shared by the static methods,
 * and a failed save holds back automatic saving until a forced one succeeds or the store is opened
 * again.
 */
#include "Game/Levels/ProgressStore.h"

#include "Game/Framework/CloudSaveBridge.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/CloudReadRequest.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Levels/ProgressKeys.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::ProgressStore, Game::kGameImage, "", "ProgressStore")
{
    builder.Sealed();
    MANAGED_FIELD(gameData);
    MANAGED_STATIC_FIELD(Instance);
    MANAGED_STATIC_FIELD(Store);
    MANAGED_STATIC_FIELD(SaveEnabled);
    MANAGED_STATIC_FIELD(LevelNameSelector);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(LateUpdate);
    MANAGED_METHOD(OnApplicationPause);
    MANAGED_METHOD(SaveIfDirty);
    MANAGED_METHOD(HandlePause);
    MANAGED_METHOD(GetInt);
    MANAGED_METHOD(GetFloat);
    MANAGED_METHOD(GetString);
    MANAGED_METHOD(GetBool);
    MANAGED_METHOD(HasKey);
    MANAGED_METHOD(SetInt);
    MANAGED_METHOD(SetFloat);
    MANAGED_METHOD(SetString);
    MANAGED_METHOD(SetBool);
    MANAGED_METHOD(DeleteKey);
    MANAGED_METHOD(DeleteAll);
    MANAGED_METHOD(SaveNow);
    MANAGED_METHOD(Reload);
    MANAGED_METHOD(IsReady);
    MANAGED_METHOD(IsLevelCompleted);
    MANAGED_METHOD(MarkLevelCompleted);
    MANAGED_METHOD(IsLevelUnlocked);
    MANAGED_METHOD(MarkLevelUnlocked);
    MANAGED_METHOD(IsObjectiveAchieved);
    MANAGED_METHOD(IsObjectiveDistinguished);
    MANAGED_METHOD(MarkObjectiveAchieved);
    MANAGED_METHOD(SetObjectiveState);
    MANAGED_METHOD(GetBestTime);
    MANAGED_METHOD(SetBestTime);
    MANAGED_METHOD(GetCollectibleState);
    MANAGED_METHOD(MarkCollectibleFound);
    MANAGED_METHOD(GetCollectiblesFound);
    MANAGED_METHOD(MarkPartBoxOpened);
    MANAGED_METHOD(AddParts);
    MANAGED_METHOD(GetCoins);
    MANAGED_METHOD(AddCoins);
    MANAGED_METHOD(TrySpendCoins);
    MANAGED_METHOD(AddItems);
    MANAGED_METHOD(UseItems);
    MANAGED_METHOD(GetEpisodeProgress);
    MANAGED_METHOD(AddConfigCounter);
    MANAGED_METHOD(GetTotalCollectiblesFound);
    MANAGED_METHOD(HandleStateChanged);
    MANAGED_METHOD(GetVideoRecordingEnabled);
    MANAGED_METHOD(SetVideoRecordingEnabled);
    MANAGED_METHOD(IsOldEnough);
    MANAGED_METHOD(GetLevelEntryName);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<ProgressStore> ProgressStore::Instance;
// Null until OpenStore runs; the methods that use it without a test must be called after that.
Ref<SaveFileStore> ProgressStore::Store;
// Holds the result of the last save. While it is false SaveIfDirty does nothing, so a failing save
// is not tried over and over.
bool ProgressStore::SaveEnabled = true;
Ref<ProgressStore::NameSelector> ProgressStore::LevelNameSelector;

namespace
{
// The flags are separate bits, so a call may name both targets and each test looks at its own bit.
bool UsesLocal(int32_t flags) { return (flags & ProgressStore::LocalStore) != 0; }
bool UsesCloud(int32_t flags) { return (flags & ProgressStore::CloudSave) != 0; }

// Works for each request type that has OnSuccess and OnFailure. The request carries the caller's
// callback, and the fallback where there is one, until the cloud answers.
template <class Request>
void SendCloudRead(const Ref<String>& key, const Ref<Request>& request)
{
    CloudSaveBridge::GetValue(key, CloudSaveService::Success::FromMethod(request, &Request::OnSuccess),
                              CloudSaveService::Failure::FromMethod(request, &Request::OnFailure));
}
}  // namespace

Ref<String> ProgressStore::MissingMarker() { return String::FromUtf8(ProgressKeys::kMissingMarker); }

// The order matters: SetUpData needs the store opened before it, and state changes are listened
// for only once the data is set up. The level context must exist already, because its game data is
// read first.
void ProgressStore::Start()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    gameData = context->gameData;
    Instance = managed::Ref<ProgressStore>(this);
    OpenStore(ZelvoEngine::Application::get_persistentDataPath() + String::FromUtf8(ProgressKeys::kSaveFileName));
    ZelvoEngine::Object::DontDestroyOnLoad(get_gameObject().Get());
    SetUpData();
    TypedEventHub<GameStateChange>::AddListener(
        TypedEventHub<GameStateChange>::Handler::FromFunction(&ProgressStore::HandleStateChanged));
}

// Starts with saving enabled, whatever an earlier store's last save returned, and loads the file
// before the set-up reads any record.
void ProgressStore::OpenStore(Ref<String> path)
{
    SaveEnabled = true;
    Store = managed::New<SaveFileStore>(std::move(path), true, GameConfig::Current()->SaveFilePassword);
    Store->Load();
}

// Saves only when something changed and the last save worked. A failure here clears SaveEnabled,
// which blocks further calls.
void ProgressStore::SaveIfDirty()
{
    if (Store && Store->IsDirty() && SaveEnabled)
        SaveEnabled = Store->Save();
}

// Acts on going into pause, not on coming back. The save runs even when nothing is dirty or the
// last one failed, so a success here turns automatic saving on again.
void ProgressStore::HandlePause(bool paused)
{
    if (!paused)
        return;
    // A contraption or run whose save failed goes with this one.
    DocumentStore::SaveHeldDocuments();
    SaveEnabled = Store->Save();
}

// The local store wins when both flags are set: its value is passed to the callback, if any,
// before the method returns, and the cloud is not asked.
int32_t ProgressStore::GetInt(Ref<String> key, int32_t fallback, int32_t flags, Ref<IntResult> onResult)
{
    if (UsesLocal(flags))
    {
        int32_t value = Store->GetInt(key, fallback);
        if (onResult)
            onResult->Invoke(value);
        return value;
    }
    // A cloud read without a callback is not sent, as nobody could receive its answer.
    if (UsesCloud(flags) && onResult)
    {
        Ref<IntReadRequest> request = managed::New<IntReadRequest>();
        request->fallback = fallback;
        request->onResult = onResult;
        SendCloudRead(key, request);
    }
    // A cloud read returns before its answer is known. This 0 is a placeholder and not the
    // fallback, which travels with the request; cloud callers must use the callback.
    return 0;
}

float ProgressStore::GetFloat(Ref<String> key, float fallback, int32_t flags, Ref<FloatResult> onResult)
{
    if (UsesLocal(flags))
    {
        float value = Store->GetFloat(key, fallback);
        if (onResult)
            onResult->Invoke(value);
        return value;
    }
    if (UsesCloud(flags) && onResult)
    {
        Ref<FloatReadRequest> request = managed::New<FloatReadRequest>();
        request->fallback = fallback;
        request->onResult = onResult;
        SendCloudRead(key, request);
    }
    return 0;
}

Ref<String> ProgressStore::GetString(Ref<String> key, Ref<String> fallback, int32_t flags, Ref<StringResult> onResult)
{
    if (UsesLocal(flags))
    {
        Ref<String> value = Store->GetString(key, fallback);
        if (onResult)
            onResult->Invoke(value);
        return value;
    }
    if (UsesCloud(flags) && onResult)
    {
        Ref<StringReadRequest> request = managed::New<StringReadRequest>();
        request->fallback = fallback;
        request->onResult = onResult;
        SendCloudRead(key, request);
    }
    // Unlike the number and bool readers, this one returns the caller's fallback when the local
    // store is not read.
    return fallback;
}

bool ProgressStore::GetBool(Ref<String> key, bool fallback, int32_t flags, Ref<BoolResult> onResult)
{
    if (UsesLocal(flags))
    {
        bool value = Store->GetBool(key, fallback);
        if (onResult)
            onResult->Invoke(value);
        return value;
    }
    if (UsesCloud(flags) && onResult)
    {
        Ref<BoolReadRequest> request = managed::New<BoolReadRequest>();
        request->fallback = fallback;
        request->onResult = onResult;
        SendCloudRead(key, request);
    }
    // Returned even when the fallback is true, so for a cloud read the result says nothing about
    // the key.
    return false;
}

// Follows the same path as the value readers, but its request has no fallback to carry.
bool ProgressStore::HasKey(Ref<String> key, int32_t flags, Ref<BoolResult> onResult)
{
    if (UsesLocal(flags))
    {
        bool value = Store->HasKey(key);
        if (onResult)
            onResult->Invoke(value);
        return value;
    }
    if (UsesCloud(flags) && onResult)
    {
        Ref<HasKeyReadRequest> request = managed::New<HasKeyReadRequest>();
        request->onResult = onResult;
        SendCloudRead(key, request);
    }
    return false;
}

// Writes go to each target named, where a read takes the local store first and stops there. The
// cloud receives the number as text.
void ProgressStore::SetInt(Ref<String> key, int32_t value, int32_t flags)
{
    if (UsesLocal(flags))
        Store->SetInt(key, value);
    if (UsesCloud(flags))
        CloudSaveBridge::SetValue(key, managed::Int32::ToString(value));
}

// Differs from SetInt just in the local store, which is told that the value is a count. The cloud
// still gets the full new value, not the change.
void ProgressStore::SetIntCounter(Ref<String> key, int32_t value, int32_t flags)
{
    if (UsesLocal(flags))
        Store->SetIntCounter(key, value);
    if (UsesCloud(flags))
        CloudSaveBridge::SetValue(key, managed::Int32::ToString(value));
}

void ProgressStore::SetFloatCounter(Ref<String> key, float value, int32_t flags)
{
    if (UsesLocal(flags))
        Store->SetFloatCounter(key, value);
    if (UsesCloud(flags))
        CloudSaveBridge::SetValue(key, managed::Single::ToString(value));
}

void ProgressStore::SetFloat(Ref<String> key, float value, int32_t flags)
{
    if (UsesLocal(flags))
        Store->SetFloat(key, value);
    if (UsesCloud(flags))
        CloudSaveBridge::SetValue(key, managed::Single::ToString(value));
}

void ProgressStore::SetString(Ref<String> key, Ref<String> value, int32_t flags)
{
    if (UsesLocal(flags))
        Store->SetString(key, value);
    if (UsesCloud(flags))
        CloudSaveBridge::SetValue(key, value);
}

void ProgressStore::SetBool(Ref<String> key, bool value, int32_t flags)
{
    if (UsesLocal(flags))
        Store->SetBool(key, value);
    if (UsesCloud(flags))
        CloudSaveBridge::SetValue(key, managed::Boolean::ToString(value));
}

// The local entry is deleted, but in the cloud the key is overwritten with the marker text, so
// code that reads the cloud must treat that text as a missing value.
void ProgressStore::DeleteKey(Ref<String> key, int32_t flags)
{
    if (UsesLocal(flags))
        Store->DeleteKey(key);
    if (UsesCloud(flags))
        CloudSaveBridge::SetValue(key, MissingMarker());
}

// Clears the local store alone; no marker is sent to the cloud.
void ProgressStore::DeleteAll() { Store->DeleteAll(); }

// Forces a save whatever the dirty state or the last result. Held documents are saved first, and
// the return value is that of the progress file alone.
bool ProgressStore::SaveNow()
{
    DocumentStore::SaveHeldDocuments();
    SaveEnabled = Store->Save();
    return SaveEnabled;
}

// Loads into the existing store object, so references to it stay valid.
void ProgressStore::Reload() { Store->Load(); }

// Instance is tested first because the game data is reached through it.
bool ProgressStore::IsReady() { return Instance && Instance->gameData; }
}  // namespace Game
