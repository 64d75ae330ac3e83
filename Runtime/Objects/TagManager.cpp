/*
 * Fills the shared tag and layer name tables with the built-in entries and answers the sorting
 * layer queries. The name tables live outside the manager, so tags can be registered without one;
 * the sorting layers belong to it, and the queries look it up in the context on every call.
 * Resetting clears the tables before the built-ins go in, so a project's own names have to be
 * registered afterwards.
 */
#include "Runtime/Objects/TagManager.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/LayerAndTagNames.h"
#include "Runtime/Objects/ManagerContext.h"

namespace tagmanager_detail
{
struct BuiltInName
{
    int value;
    const char* name;
};

// The values are written out because they have a gap and are out of order: no tag has 4, and
// Player (6) follows GameController (7).
const BuiltInName kBuiltInTags[] = {{0, "Untagged"},  {1, "Respawn"},        {2, "Finish"}, {3, "EditorOnly"},
                                    {5, "MainCamera"}, {7, "GameController"}, {6, "Player"}};
const BuiltInName kBuiltInLayers[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};

int TagManagerInstanceID()
{
    TagManager* manager = GetTagManager();
    return manager != nullptr ? manager->GetInstanceID() : 0;
}

// Writes defaultPosition only when there is a manager, so callers start it at 0. The result points
// into the manager's own list.
const std::vector<SortingLayerEntry>* SortingLayers(int& defaultPosition)
{
    TagManager* manager = GetTagManager();
    if (manager == nullptr)
        return nullptr;
    defaultPosition = manager->GetDefaultSortingLayerPosition();
    return &manager->GetSortingLayers();
}

void RegisterClass()
{
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kTagManagerClassID, kGlobalGameManagerClassID, "TagManager", sizeof(TagManager),
                          ProduceObject<TagManager>, false);
}
}  // namespace tagmanager_detail

using namespace tagmanager_detail;

void TagManager::ResetSortingLayers()
{
    SortingLayerEntry entry;
    entry.name = "Default";
    entry.userID = 0;
    entry.uniqueID = 0;
    m_SortingLayers.assign(1, entry);
    m_DefaultLayerPosition = 0;
}

// The context hands out a plain Object, so its class is checked before the downcast; an object of
// another class counts as no manager.
TagManager* GetTagManager()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kTagManager);
    if (manager == nullptr || !manager->IsDerivedFrom(kTagManagerClassID))
        return nullptr;
    return static_cast<TagManager*>(manager);
}

// The two directions are filled independently. "Player" with value 20000 is logged as a repeated
// name and stays mapped to 6, yet 20000 still maps to "Player". A repeated empty name isn't
// logged.
void RegisterDefaultTag(int value, const std::string& name)
{
    LayerAndTagNames& names = GetLayerAndTagNames();
    if (!names.tagNameToValue.emplace(name, value).second && !name.empty())
        LogStringObject("Default GameObject Tag: " + name + " already registered", TagManagerInstanceID());
    if (!names.tagValueToName.emplace(value, name).second)
        LogStringObject("Default GameObject Tag for name: " + name + " already registered", TagManagerInstanceID());
}

void RegisterDefaultTagsAndLayers()
{
    GetLayerAndTagNames().Clear();
    if (TagManager* manager = GetTagManager())
        manager->ResetSortingLayers();
    for (const BuiltInName& tag : kBuiltInTags)
        RegisterDefaultTag(tag.value, tag.name);
    for (const BuiltInName& layer : kBuiltInLayers)
        RegisterDefaultLayer(layer.value, layer.name);
}

uint32_t SortingLayerUserIDFromIndex(int index)
{
    int defaultPosition = 0;
    const std::vector<SortingLayerEntry>* layers = SortingLayers(defaultPosition);
    if (layers == nullptr)
        return 0;
    // Added in 64 bits so that an extreme index can't overflow. With the default layer at position
    // 2, index -1 reads entry 1, while -3 gives -1 and is out of range.
    const int64_t position = static_cast<int64_t>(index) + defaultPosition;
    if (position < 0 || position >= static_cast<int64_t>(layers->size()))
        return 0;
    return (*layers)[static_cast<size_t>(position)].userID;
}

int SortingLayerIndexFromUniqueID(uint32_t uniqueID)
{
    int defaultPosition = 0;
    const std::vector<SortingLayerEntry>* layers = SortingLayers(defaultPosition);
    if (uniqueID == 0 || layers == nullptr)
        return 0;
    // The index counts from the default layer: with that at position 2, a match at position 0
    // gives -2.
    for (size_t i = 0; i < layers->size(); ++i)
        if ((*layers)[i].uniqueID == uniqueID)
            return static_cast<int>(i) - defaultPosition;
    return 0;
}

uint32_t SortingLayerUniqueIDFromUserID(uint32_t userID)
{
    int defaultPosition = 0;
    const std::vector<SortingLayerEntry>* layers = SortingLayers(defaultPosition);
    if (layers == nullptr)
        return 0;
    for (const SortingLayerEntry& entry : *layers)
        if (entry.userID == userID)
            return entry.uniqueID;
    return 0;
}

int SortingLayerIndexFromName(const std::string& name)
{
    int defaultPosition = 0;
    const std::vector<SortingLayerEntry>* layers = SortingLayers(defaultPosition);
    if (name.empty() || layers == nullptr)
        return 0;
    for (size_t i = 0; i < layers->size(); ++i)
        if ((*layers)[i].name == name)
            return static_cast<int>(i) - defaultPosition;
    return 0;
}

void RegisterTagManagerClass()
{
    RegisterClassCallbacks(kTagManagerClassID, tagmanager_detail::RegisterClass, nullptr, nullptr, nullptr);
}
