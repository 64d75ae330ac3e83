#pragma once
// GameState: the gameplay director's states. Plain ints: any value can be set and is announced;
// only these have enter actions (11, 15 and 17 are not used).
#include <cstdint>

namespace Game
{
struct GameState
{
    static constexpr int32_t None = 0;
    static constexpr int32_t Building = 1;
    static constexpr int32_t IntroHold = 2;
    static constexpr int32_t IntroPan = 3;
    static constexpr int32_t OverviewFromBuilding = 4;
    static constexpr int32_t OverviewFromRunning = 5;
    static constexpr int32_t Running = 6;
    // A request only: its enter actions run, then the stored state is Running.
    static constexpr int32_t ResumeRunning = 7;
    static constexpr int32_t LevelComplete = 8;
    static constexpr int32_t PausedRunning = 9;
    static constexpr int32_t PausedBuilding = 10;
    static constexpr int32_t AutoBuildBlueprint = 12;
    static constexpr int32_t PromptOpen = 13;
    static constexpr int32_t AddingCollectedParts = 14;
    static constexpr int32_t CameraSequence = 16;
    static constexpr int32_t PowerUpPrompt = 18;
    static constexpr int32_t AutoBuildSolution = 19;
};
}  // namespace Game
