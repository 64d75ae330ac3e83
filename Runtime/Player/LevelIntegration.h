#pragma once
// The main-thread half of a level load: a loaded level's objects join the
// running game. A single load first destroys the previous level (except the
// objects kept with DontDestroyOnLoad and everything they reference), an
// additive load adds the level and merges its lightmaps into the current ones,
// and the start-up load brings in level 0 of "mainData".

#include <string>

class AwakeFromLoadQueue;

void IntegrateLoadedLevel(int levelIndex, const std::string& levelPath, AwakeFromLoadQueue& queue);
void IntegrateAdditiveLevel(const std::string& levelPath, AwakeFromLoadQueue& queue);
void IntegrateFirstLevel(AwakeFromLoadQueue& queue);

// Destroys the game objects that are neither kept nor persistent, roots with
// their children first, then the level managers; prints "UnloadTime".
void DestroyPreviousLevelObjects();
