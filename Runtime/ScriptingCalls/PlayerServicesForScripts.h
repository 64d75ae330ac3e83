#pragma once
// What the calls need of the player, which sits above this library: level information, level loads
// and the objects kept across loads. The player installs them at scripting start-up; without them
// levels read as none and loads fail.
#include <string>

class AsyncOperation;
class Object;

struct PlayerServicesForScripts
{
    void (*dontDestroyOnLoad)(Object* object) = nullptr;
    int (*getLoadedLevelIndex)() = nullptr;
    std::string (*getLoadedLevelName)() = nullptr;
    // Resolves the level (index -1: by name) and queues its load; null, with the error logged, when it
    // cannot be resolved. The caller holds the returned reference.
    AsyncOperation* (*queueLevelLoad)(const std::string& name, int index, bool additive, bool completeNextFrame) = nullptr;
};

void SetPlayerServicesForScripts(const PlayerServicesForScripts& services);
const PlayerServicesForScripts& GetPlayerServicesForScripts();
