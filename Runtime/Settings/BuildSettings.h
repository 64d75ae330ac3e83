#pragma once
// The build's own description, stored in the main data file (context index
// 10): the levels of the build in build order, the feature switches the build
// baked in, the engine version that built the data and the hashes of the
// engine's serialized classes. Read, never written, by the rest of the engine.
//
// Level 0 lives in "mainData" itself; level i (from 1) in the file "level<i-1>".

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Objects/GameManager.h"

class BuildSettings : public GlobalGameManager
{
public:
    static constexpr int kClassID = kBuildSettingsClassID;

    explicit BuildSettings(MemoryLabel label);

    int GetClassIDVirtual() const override { return kClassID; }
    // Builds the level file names and the packed version.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Empty for an index out of range.
    std::string GetLevelFileName(int index) const;
    // The file name of the level's path without its extension; empty out of range.
    std::string GetLevelSceneName(int index) const;
    // First level whose scene name matches ignoring ASCII case; -1 when none.
    int FindLevelIndexByName(const std::string& name) const;
    int GetLevelCount() const { return static_cast<int>(levels.size()); }
    // 0 when the class has no stored hash (no constraint).
    uint32_t GetRuntimeClassHash(int classID) const;

    std::vector<std::string> levels;
    std::vector<std::string> levelFileNames;
    // Ascending by class ID, one entry per class.
    std::vector<std::pair<int32_t, uint32_t>> runtimeClassHashes;
    bool hasRenderTexture = true;
    bool enableDynamicBatching = true;
    bool isEmbedded = false;
    bool hasShadows = true;
    bool hasSoftShadows = true;
    bool hasLocalLightShadows = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    bool hasOculusPlugin = false;
    std::string m_Version = "1.6.0";
    std::string m_AuthToken;
    // m_Version packed so that versions compare as integers.
    int32_t versionNumber = 0;

private:
    // Switches the build stores and the player does not use, kept so they write back unchanged.
    bool m_UnusedFlags[6] = {};
};

// The manager at context index 10; null before it is loaded.
BuildSettings* GetBuildSettings();

void RegisterBuildSettingsClass();
