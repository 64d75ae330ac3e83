#pragma once
// SoundLibrary: the game data's sounds that the gameplay director plays: the level music entries
// (two prefabs each, the first set one plays) and the sounds of building, runs and prompts.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class MusicEntry final : public managed::Object
{
    MANAGED_CLASS(MusicEntry, managed::Object)
public:
    managed::Ref<ZelvoEngine::GameObject> first;
    managed::Ref<ZelvoEngine::GameObject> second;

    managed::Ref<ZelvoEngine::GameObject> GetPrefab() const { return first ? first : second; }
};

class SoundLibrary final : public managed::Object
{
    MANAGED_CLASS(SoundLibrary, managed::Object)
public:
    // Entries 1 to 7 at indices 0 to 6.
    managed::Ref<managed::List<managed::Ref<MusicEntry>>> music;
    managed::Ref<ZelvoEngine::AudioSource> partPlaced;
    managed::Ref<ZelvoEngine::AudioSource> partRemoved;
    managed::Ref<ZelvoEngine::AudioSource> dropCancelled;
    managed::Ref<ZelvoEngine::AudioSource> levelCompleteA;
    managed::Ref<ZelvoEngine::AudioSource> levelCompleteB;
    managed::Ref<ZelvoEngine::AudioSource> runStart;
    managed::Ref<ZelvoEngine::AudioSource> promptOpen;
    managed::Ref<ZelvoEngine::AudioSource> promptClose;
    // A breakable target bursting.
    managed::Ref<ZelvoEngine::AudioSource> targetBurst;
    // The camera's overview opening and closing.
    managed::Ref<ZelvoEngine::AudioSource> overviewOpen;
    managed::Ref<ZelvoEngine::AudioSource> overviewClose;
    // A motor wheel's rolling loop, and its spin-out on slippery ground: a one-shot, then a loop.
    managed::Ref<ZelvoEngine::AudioSource> wheelRoll;
    managed::Ref<ZelvoEngine::AudioSource> wheelSpinStart;
    managed::Ref<ZelvoEngine::AudioSource> wheelSpinLoop;

    void Construct();
    // Music entry n (1-based), or none.
    managed::Ref<MusicEntry> GetMusic(int32_t entry);
};
}  // namespace Game
