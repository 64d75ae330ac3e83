/*
 * Moves the build's description between its stored form and memory, and answers lookups by level
 * index, scene name and class ID. One Transfer template fixes the field order for reading, writing
 * and the type tree; the class hashes go through an overload for each of these kinds. Level file
 * names and the packed version are not stored: AwakeFromLoad derives them, so it has to run after
 * a read and before GetLevelFileName is used. GetRuntimeClassHash depends on the order that the
 * read overload enforces.
 */
#include "Runtime/Settings/BuildSettings.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Core/VersionString.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace buildsettings_detail
{
constexpr int32_t kBuildSettingsVersion = 2;
// A stored class hash is a class ID and a hash.
constexpr size_t kStoredClassHashSize = 8;

typedef std::vector<std::pair<int32_t, uint32_t>> ClassHashes;

// The three overloads describe one layout: a count, then a class ID and a hash per entry. A change
// to one has to be made in all three, or the type tree and the stream no longer agree.
void TransferClassHashes(BinaryWriteTransfer& transfer, ClassHashes& hashes)
{
    transfer.WriteArraySize(static_cast<int32_t>(hashes.size()));
    for (const auto& entry : hashes)
    {
        transfer.Transfer(entry.first);
        transfer.Transfer(entry.second);
    }
}

void TransferClassHashes(BinaryReadTransfer& transfer, ClassHashes& hashes)
{
    int32_t count = 0;
    transfer.ReadArraySize(count, kStoredClassHashSize);
    hashes.resize(static_cast<size_t>(count));
    for (auto& entry : hashes)
    {
        transfer.Transfer(entry.first);
        transfer.Transfer(entry.second);
    }
    // Lookups halve the table: a table out of order would answer wrongly.
    auto byClass = [](const auto& a, const auto& b) { return a.first < b.first; };
    auto sameClass = [](const auto& a, const auto& b) { return a.first == b.first; };
    // Sorted order alone is not enough: is_sorted accepts equal neighbours, so adjacent_find looks
    // for a repeated class as well. A table that passes both checks is kept as read.
    if (std::is_sorted(hashes.begin(), hashes.end(), byClass) &&
        std::adjacent_find(hashes.begin(), hashes.end(), sameClass) == hashes.end())
        return;
    WarningString("BuildSettings: the stored class hashes are out of order or repeat a class; sorted, first kept.");
    // The sort has to be stable so that the entry stored first stays first among equals. Classes
    // 4, 1, 4 become 1, 4, 4, and unique then drops the later 4. It must follow the sort, since it
    // compares neighbours only.
    std::stable_sort(hashes.begin(), hashes.end(), byClass);
    hashes.erase(std::unique(hashes.begin(), hashes.end(), sameClass), hashes.end());
}

void TransferClassHashes(TypeTreeTransfer& transfer, ClassHashes& hashes)
{
    transfer.BeginTransfer("runtimeClassHashes", "map", &hashes, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "pair", nullptr, kNoFieldFlags);
    // Just the types of this pair matter here; one sample element describes them all, even when
    // the table is empty.
    std::pair<int32_t, uint32_t> entry;
    transfer.Transfer(entry.first, "first");
    transfer.Transfer(entry.second, "second");
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}

// The scene name of a level path: the file name without its extension.
std::string SceneNameOfPath(const std::string& path)
{
    // "Levels/Intro.unity" gives "Intro".
    return DeletePathNameExtension(GetLastPathNameComponent(path));
}

void RegisterBuildSettingsClassRecord()
{
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kBuildSettingsClassID, kGlobalGameManagerClassID, "BuildSettings", sizeof(BuildSettings),
                          ProduceObject<BuildSettings>, false);
}
}  // namespace buildsettings_detail

using namespace buildsettings_detail;

BuildSettings::BuildSettings(MemoryLabel label) : GlobalGameManager(label)
{
    // Gives a new object a packed version that matches its default m_Version; AwakeFromLoad packs
    // again because a read may have replaced the string.
    versionNumber = static_cast<int32_t>(PackVersionString(m_Version.c_str()));
}

// The order of these calls is the order of the stream, not that of the members in the class:
// enableDynamicBatching is twelfth here but second among the switches there. Moving, adding or
// dropping a call changes the layout for existing data. The unused switches hold their places for
// the same reason, and array index 0 goes with the name "unusedFlag1".
template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    transfer.TransferStringVector(levels, "levels");
    transfer.Transfer(hasRenderTexture, "hasRenderTexture");
    transfer.Transfer(m_UnusedFlags[0], "unusedFlag1");
    transfer.Transfer(m_UnusedFlags[1], "unusedFlag2");
    transfer.Transfer(m_UnusedFlags[2], "unusedFlag3");
    transfer.Transfer(m_UnusedFlags[3], "unusedFlag4");
    transfer.Transfer(isEmbedded, "isEmbedded");
    transfer.Transfer(m_UnusedFlags[4], "unusedFlag5");
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
    transfer.Transfer(m_UnusedFlags[5], "unusedFlag6");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(hasOculusPlugin, "hasOculusPlugin");
    // Ends the run of fifteen switches, so the padding comes once after the run and not after each
    // switch.
    transfer.Align();
    transfer.TransferString(m_Version, "m_Version");
    transfer.Align();
    transfer.TransferString(m_AuthToken, "m_AuthToken");
    transfer.Align();
    TransferClassHashes(transfer, runtimeClassHashes);
}

template void BuildSettings::Transfer(BinaryReadTransfer&);
template void BuildSettings::Transfer(BinaryWriteTransfer&);
template void BuildSettings::Transfer(TypeTreeTransfer&);

void BuildSettings::TransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void BuildSettings::TransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void BuildSettings::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // The root node exists for the type tree alone; the binary paths call Transfer directly.
    // SetVersion acts on the active node, so it has to come while "Base" is the open one.
    transfer.BeginTransfer("Base", "BuildSettings", this, kNoFieldFlags);
    transfer.SetVersion(kBuildSettingsVersion);
    Transfer(transfer);
    transfer.EndTransfer();
}

void BuildSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    levelFileNames = levels;
    if (levelFileNames.empty())
    {
        // A build without a level list still has level 0 in the main data file.
        levelFileNames.push_back("mainData");
        // Keeps both lists at one entry, so GetLevelCount returns 1 and index 0 is valid in
        // either. A second call finds one level and takes the other branch with the same file name
        // as the result.
        levels.push_back(std::string());
    }
    else
    {
        levelFileNames[0] = "mainData";
        // The file number is one behind the build index: three levels give "mainData", "level0"
        // and "level1".
        for (size_t i = 1; i < levelFileNames.size(); ++i)
            levelFileNames[i] = FormatString("level%d", static_cast<int>(i - 1));
    }
    versionNumber = static_cast<int32_t>(PackVersionString(m_Version.c_str()));
}

std::string BuildSettings::GetLevelFileName(int index) const
{
    // The bound is the derived list, which is empty until AwakeFromLoad has run, even if levels is
    // already filled.
    if (index < 0 || static_cast<size_t>(index) >= levelFileNames.size())
        return std::string();
    return levelFileNames[index];
}

std::string BuildSettings::GetLevelSceneName(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= levels.size())
        return std::string();
    return SceneNameOfPath(levels[index]);
}

int BuildSettings::FindLevelIndexByName(const std::string& name) const
{
    // Compares scene names and not paths, so two levels with the same file name in different
    // folders both match and the lower index wins.
    for (size_t i = 0; i < levels.size(); ++i)
        if (StrICmp(SceneNameOfPath(levels[i]).c_str(), name.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

uint32_t BuildSettings::GetRuntimeClassHash(int classID) const
{
    // Finds the first entry whose class ID is not below the one asked for, so the ID still has to
    // be compared. With classes 1, 4 and 20, asking for 5 lands on 20 and gives 0.
    auto found = std::lower_bound(runtimeClassHashes.begin(), runtimeClassHashes.end(), classID,
                                  [](const std::pair<int32_t, uint32_t>& entry, int id) { return entry.first < id; });
    if (found == runtimeClassHashes.end() || found->first != classID)
        return 0;
    return found->second;
}

BuildSettings* GetBuildSettings()
{
    return static_cast<BuildSettings*>(GetManagerFromContext(ManagerContext::kBuildSettings));
}

void RegisterBuildSettingsClass()
{
    RegisterClassCallbacks(kBuildSettingsClassID, RegisterBuildSettingsClassRecord, nullptr, nullptr, nullptr);
}
