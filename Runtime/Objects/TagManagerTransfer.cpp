// The stored form of the tag manager: "tags", the 32 layer names, "m_SortingLayers".

#include <cstdio>

#include "Runtime/Objects/LayerAndTagNames.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace tagmanagertransfer_detail
{
constexpr int32_t kTagListFieldFlags = 0x800;
constexpr int32_t kBuiltinLayerFieldFlags = 0x10;
// A stored sorting layer is at least its name's length and the two IDs.
constexpr size_t kMinimumStoredSortingLayerSize = 12;

// The type tree alone uses these names: index 3 gives "Builtin Layer 3" and index 8 gives "User
// Layer 8".
std::string LayerFieldName(int index)
{
    char name[32];
    std::snprintf(name, sizeof(name), index < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d", index);
    return name;
}

int32_t LayerFieldFlags(int index) { return index < kFirstUserLayer ? kBuiltinLayerFieldFlags : kNoFieldFlags; }

// The user tags by ascending value, then one empty name unless the list already ends with one.
std::vector<std::string> StoredTagList()
{
    std::vector<std::string> tags;
    const auto& map = GetLayerAndTagNames().tagValueToName;
    // Built-in tags have values below 20000, so lower_bound steps over them; the map is ordered by
    // value, so the walk can end at the first one past the user range.
    for (auto it = map.lower_bound(kFirstUserTagValue); it != map.end() && it->first <= kLastUserTagValue; ++it)
        tags.push_back(it->second);
    // Reading registers the closing empty name as well: {"Enemy", ""} becomes 20000 and 20001. The
    // next write then finds it at the end and adds no second one.
    if (tags.empty() || !tags.back().empty())
        tags.push_back(std::string());
    return tags;
}
}  // namespace tagmanagertransfer_detail

using namespace tagmanagertransfer_detail;

// Tags and layer names come from the shared name tables, and only the sorting layers from this
// object. The order of the fields and the Align calls has to match TransferRead, since the data
// carries no names to find a field by.
void TagManager::TransferWrite(BinaryWriteTransfer& transfer)
{
    transfer.TransferStringVector(StoredTagList(), "tags", kTagListFieldFlags);
    for (int i = 0; i < LayerAndTagNames::kLayerCount; ++i)
    {
        transfer.TransferString(GetLayerAndTagNames().layerNames[i], nullptr, LayerFieldFlags(i));
        transfer.Align();
    }
    transfer.WriteArraySize(static_cast<int32_t>(m_SortingLayers.size()));
    for (const SortingLayerEntry& entry : m_SortingLayers)
    {
        transfer.TransferString(entry.name, "name");
        transfer.Align();
        transfer.Transfer(entry.userID, "userID");
        transfer.Transfer(entry.uniqueID, "uniqueID");
    }
    transfer.Align();
}

void TagManager::TransferRead(BinaryReadTransfer& transfer)
{
    // Has to come first: it clears the shared tables, so project names registered earlier would be
    // lost, and built-in names and values are taken before the project's tags arrive.
    RegisterDefaultTagsAndLayers();

    std::vector<std::string> tags;
    transfer.TransferStringVector(tags, "tags", kTagListFieldFlags);
    for (size_t i = 0; i < tags.size(); ++i)
        RegisterDefaultTag(kFirstUserTagValue + static_cast<int>(i), tags[i]);

    for (int i = 0; i < LayerAndTagNames::kLayerCount; ++i)
    {
        // The name is read for the built-in layers too, although it is then dropped; skipping the
        // read would leave the stream at the wrong place for the next layer.
        std::string name;
        transfer.TransferString(name, nullptr, LayerFieldFlags(i));
        transfer.Align();
        // The built-in layers keep their built-in names.
        if (i >= kFirstUserLayer)
            RegisterDefaultLayer(i, name);
    }

    int32_t count = 0;
    transfer.ReadArraySize(count, kMinimumStoredSortingLayerSize);
    m_SortingLayers.resize(static_cast<size_t>(count));
    for (SortingLayerEntry& entry : m_SortingLayers)
    {
        transfer.TransferString(entry.name, "name");
        transfer.Align();
        transfer.Transfer(entry.userID, "userID");
        transfer.Transfer(entry.uniqueID, "uniqueID");
    }
    transfer.Align();

    // The default layer is recognised by user ID 0, not by its name or place. User IDs {5, 0, 9}
    // give position 1, so layer 5 has index -1. Without a 0, as in {5, 9}, a default entry is put
    // in front, the position is 0 and layer 5 has index 1. An empty list ends up with just the
    // default entry.
    size_t defaultPosition = 0;
    while (defaultPosition < m_SortingLayers.size() && m_SortingLayers[defaultPosition].userID != 0)
        ++defaultPosition;
    if (defaultPosition == m_SortingLayers.size())
    {
        SortingLayerEntry entry;
        entry.name = "Default";
        entry.userID = 0;
        entry.uniqueID = 0;
        m_SortingLayers.insert(m_SortingLayers.begin(), entry);
        defaultPosition = 0;
    }
    m_DefaultLayerPosition = static_cast<int>(defaultPosition);
}

// Describes the layout instead of moving data, so the fields follow the order of TransferWrite.
// The local tag list and the single entry only supply types, and one "data" element stands for
// every sorting layer. Each Begin needs its End; the last two close m_SortingLayers and Base.
void TagManager::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "TagManager", this, kNoFieldFlags);
    std::vector<std::string> tags;
    transfer.TransferStringVector(tags, "tags", kTagListFieldFlags);
    for (int i = 0; i < LayerAndTagNames::kLayerCount; ++i)
        transfer.TransferString(GetLayerAndTagNames().layerNames[i], LayerFieldName(i).c_str(), LayerFieldFlags(i));

    transfer.BeginTransfer("m_SortingLayers", "vector", &m_SortingLayers, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    SortingLayerEntry entry;
    transfer.BeginTransfer("data", "SortingLayerEntry", nullptr, kNoFieldFlags);
    transfer.TransferString(entry.name, "name");
    transfer.Transfer(entry.userID, "userID");
    transfer.Transfer(entry.uniqueID, "uniqueID");
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.Align();
    transfer.EndTransfer();
    transfer.EndTransfer();
}
