#pragma once
// The project's tags, layer names and sorting layers (context index 2).
// Loading it resets the name tables to the built-in tags and layers and then
// adds the project's own; project tags take the values 20000, 20001, ...
//
// Sorting layers are named three ways: their index (position counted from the
// default layer, user ID 0), their user ID and their unique ID. Queries that
// match nothing answer 0, the default layer.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Objects/GameManager.h"

struct SortingLayerEntry
{
    std::string name;
    uint32_t userID = 1;
    uint32_t uniqueID = 1;
};

enum
{
    kUntaggedTagValue = 0,
    kMainCameraTagValue = 5,
    kFirstUserTagValue = 20000,
    kLastUserTagValue = 30000,
    kFirstUserLayer = 8,
};

class TagManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = kTagManagerClassID;

    explicit TagManager(MemoryLabel label) : GlobalGameManager(label) {}

    bool SkipInUnusedAssetScan() const override { return true; }
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    const std::vector<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    // Replaces the list by the single default entry.
    void ResetSortingLayers();
    int GetDefaultSortingLayerPosition() const { return m_DefaultLayerPosition; }

private:
    std::vector<SortingLayerEntry> m_SortingLayers;
    int m_DefaultLayerPosition = 0;
};

TagManager* GetTagManager();

// The first registration of a name or value wins; repeats are logged.
void RegisterDefaultTag(int value, const std::string& name);
// Name tables back to the built-in tags and layers, sorting layers to the default one.
void RegisterDefaultTagsAndLayers();

uint32_t SortingLayerUserIDFromIndex(int index);
int SortingLayerIndexFromUniqueID(uint32_t uniqueID);
uint32_t SortingLayerUniqueIDFromUserID(uint32_t userID);
int SortingLayerIndexFromName(const std::string& name);

void RegisterTagManagerClass();
