/*
 * Keeps one table of layer and tag names, created on first use, and answers lookups in both
 * directions. A failed lookup gives -1 for a number or a shared empty string for a name. Names are
 * returned as references into the table, so a tag name obtained here must not be held across
 * Clear().
 */
#include "Runtime/Objects/LayerAndTagNames.h"

#include "Runtime/Core/Log.h"

namespace layerandtagnames_detail
{
// The lookups return by reference, so the empty result needs an object that outlives the call.
const std::string& EmptyName()
{
    static const std::string empty;
    return empty;
}
}  // namespace layerandtagnames_detail

using namespace layerandtagnames_detail;

void LayerAndTagNames::Clear()
{
    for (std::string& name : layerNames)
        name.clear();
    tagNameToValue.clear();
    tagValueToName.clear();
    layerNameToIndex.clear();
}

LayerAndTagNames& GetLayerAndTagNames()
{
    static LayerAndTagNames names;
    return names;
}

const std::string& LayerIndexToName(int index)
{
    if (index < 0 || index >= LayerAndTagNames::kLayerCount)
    {
        ErrorString("Layer index out of bounds");
        return EmptyName();
    }
    return GetLayerAndTagNames().layerNames[index];
}

int LayerNameToIndex(const std::string& name)
{
    const auto& map = GetLayerAndTagNames().layerNameToIndex;
    auto found = map.find(name);
    return found == map.end() ? -1 : found->second;
}

int StringToTagValue(const std::string& name)
{
    const auto& map = GetLayerAndTagNames().tagNameToValue;
    auto found = map.find(name);
    return found == map.end() ? -1 : found->second;
}

const std::string& TagValueToString(int value)
{
    const auto& map = GetLayerAndTagNames().tagValueToName;
    auto found = map.find(value);
    return found == map.end() ? EmptyName() : found->second;
}

void RegisterDefaultLayer(int index, const std::string& name)
{
    if (index < 0 || index >= LayerAndTagNames::kLayerCount)
    {
        ErrorString("Layer index out of bounds");
        return;
    }
    LayerAndTagNames& names = GetLayerAndTagNames();
    // emplace keeps an existing entry: with "Water" already at 4, a second call for index 5 leaves
    // the name mapped to 4 and logs the repeat.
    if (!names.layerNameToIndex.emplace(name, index).second && !name.empty())
        LogString("Default GameObject BitMask: " + name + " already registered");
    if (names.layerNames[index].empty())
        names.layerNames[index] = name;
    else
        LogString("Default GameObject BitMask for name: " + name + " already registered");
}
