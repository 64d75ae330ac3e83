#pragma once
// What the calls need of the layers above this library: the player's level information, level loads,
// objects kept across loads and frame rate, and the shell's network reachability. The player and the
// shell install them at start-up; without them the answers are neutral (no level, loads fail, the
// frame rate is only stored, not reachable).
#include <string>

class AsyncOperation;
class Object;

struct ScriptCallServices
{
    void (*dontDestroyOnLoad)(Object* object) = nullptr;
    int (*getLoadedLevelIndex)() = nullptr;
    std::string (*getLoadedLevelName)() = nullptr;
    // Resolves the level (index -1: by name) and queues its load; null, with the error logged, when it
    // cannot be resolved. The caller holds the returned reference.
    AsyncOperation* (*queueLevelLoad)(const std::string& name, int index, bool additive, bool completeNextFrame) = nullptr;
    int (*getTargetFrameRate)() = nullptr;
    void (*setTargetFrameRate)(int frameRate) = nullptr;
};

// Replaces the player's services.
void SetScriptCallServices(const ScriptCallServices& services);
const ScriptCallServices& GetScriptCallServices();

// The shell's reachability answer (0 not reachable, 1 carrier network, 2 local network); null removes it.
void SetInternetReachabilityHook(int (*hook)());
int GetInternetReachabilityForScripts();

// The shell's query for a reward that a companion application left in the shared preferences: it
// answers later, if at all, by a message to the receiver object's method. Null removes it (nothing is
// asked, nothing answers).
using SharedRewardQueryHook = void (*)(const std::string& receiverObject, const std::string& method);
void SetSharedRewardQueryHook(SharedRewardQueryHook hook);
void RunSharedRewardQuery(const std::string& receiverObject, const std::string& method);

// The shell's app links: a store page by its application identifier, whether an app answers to
// "<scheme>[-<suffix>]://open", and opening "<scheme>://open". Without them every answer is false.
struct AppLinkHooks
{
    bool (*openStorePage)(const std::string& storeId) = nullptr;
    bool (*canOpenApp)(const std::string& scheme, const std::string& suffix) = nullptr;
    bool (*openApp)(const std::string& scheme) = nullptr;
};
void SetAppLinkHooks(const AppLinkHooks& hooks);
const AppLinkHooks& GetAppLinkHooks();
