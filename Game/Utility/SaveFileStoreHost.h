#pragma once
// SaveFileStoreHost: the component that opens the game's shared settings store (unencrypted, in the
// persistent data folder) when it wakes, and reaches it through static functions. The setters save
// the file at once; DeleteKey and DeleteAll do not. Called before the first host woke, they fail with
// NullReferenceException.
#include "Game/Utility/SaveFileStore.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class SaveFileStoreHost : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SaveFileStoreHost, ZelvoEngine::MonoBehaviour)
public:
    static managed::Ref<SaveFileStore> sharedStore;

    void Awake();
    // A save of the settings that failed (a read-only save folder) is tried again when the game
    // pauses or ends, so that a setting changed meanwhile is kept with no later change to save it.
    void OnApplicationPause(bool paused);

    static bool SetInt(managed::Ref<managed::String> key, int32_t value);
    static bool SetFloat(managed::Ref<managed::String> key, float value);
    static bool SetString(managed::Ref<managed::String> key, managed::Ref<managed::String> value);
    static bool SetBool(managed::Ref<managed::String> key, bool value);
    static int32_t GetInt(managed::Ref<managed::String> key, int32_t fallback);
    static float GetFloat(managed::Ref<managed::String> key, float fallback);
    static managed::Ref<managed::String> GetString(managed::Ref<managed::String> key, managed::Ref<managed::String> fallback);
    static bool GetBool(managed::Ref<managed::String> key, bool fallback);
    static bool HasKey(managed::Ref<managed::String> key);
    static void DeleteKey(managed::Ref<managed::String> key);
    static void DeleteAll();
    static bool Save();
    static void Load();
};
}  // namespace Game
