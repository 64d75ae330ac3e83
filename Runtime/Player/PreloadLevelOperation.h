#pragma once
// A level load run by the preload queue. On the loading thread it reads the
// assets the level's PreloadData lists, every object of the level's shared
// assets (which the main thread integrates one by one within its budget) and
// then the level's own objects into an awake queue; on the main thread its
// activation integrates the level in one step. Progress rises to 0.9 while it
// reads and reaches 1.0, with completion, when the level is active.
//
// The start-up load of "mainData" is the same operation in first-level mode.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Assets/PreloadManagerOperation.h"
#include "Runtime/Persistent/AwakeFromLoadQueue.h"

enum LoadLevelMode
{
    // The level replaces the loaded one.
    kLoadLevelSingle = 0,
    kLoadLevelAdditive = 1,
    // The start-up load of "mainData".
    kLoadFirstLevel = 2,
};

class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    PreloadLevelOperation(const std::string& levelPath, const std::string& sharedAssetsPath, int levelIndex,
                          int loadMode, bool completeImmediately);

    bool IsActivationAllowed() const override { return m_ActivationAllowed.load(); }
    void SetActivationAllowed(bool allowed) override { m_ActivationAllowed.store(allowed); }

    void RunOnLoadingThread() override;
    void FinishOnMainThread() override;
    bool NeedsMainThreadFinish() const override { return !m_LevelPath.empty(); }
    bool RequiresImmediateCompletion() const override { return m_CompleteImmediately; }

    int GetLevelIndex() const { return m_LevelIndex; }
    int GetLoadMode() const { return m_LoadMode; }
    const std::string& GetLevelPath() const { return m_LevelPath; }
    const std::string& GetSharedAssetsPath() const { return m_SharedAssetsPath; }

private:
    // Local IDs of the level file's objects this load reads.
    std::vector<int32_t> ListLevelObjects();
    void ReadPreloadData();
    // Hands the loading thread's progress value to readers on other threads.
    void PublishProgress() { SetProgress(m_LoadedFraction); }

    std::atomic<bool> m_ActivationAllowed{true};
    std::vector<int32_t> m_PreloadInstanceIDs;
    int m_LevelIndex;
    std::string m_LevelPath;
    std::string m_SharedAssetsPath;
    int m_LoadMode;
    bool m_CompleteImmediately;
    AwakeFromLoadQueue m_AwakeQueue;
    // Advanced by the loading batches; only the loading thread touches it.
    float m_LoadedFraction = 0.0f;
};

// Creates and queues the operation; the caller holds the returned reference.
PreloadLevelOperation* LoadLevelAsync(const std::string& levelPath, const std::string& sharedAssetsPath,
                                      int levelIndex, int loadMode, bool completeImmediately);
