#pragma once
// The process-wide name tables of layers and tags: 32 layer names and the
// maps between tag names and values and between layer names and indices.
// The tag manager fills them; everything else only looks names up.

#include <map>
#include <string>

struct LayerAndTagNames
{
    static constexpr int kLayerCount = 32;

    std::string layerNames[kLayerCount];
    std::map<std::string, int> tagNameToValue;
    std::map<int, std::string> tagValueToName;
    std::map<std::string, int> layerNameToIndex;

    // Empties the maps and clears every layer name.
    void Clear();
};

LayerAndTagNames& GetLayerAndTagNames();

// Empty for an unnamed layer; an index outside 0-31 logs "Layer index out of bounds".
const std::string& LayerIndexToName(int index);
// -1 when no layer has the name.
int LayerNameToIndex(const std::string& name);
// -1 when the tag is not defined.
int StringToTagValue(const std::string& name);
// Empty when the value is not defined.
const std::string& TagValueToString(int value);

// The first registration of a name or a slot wins; repeats are logged.
void RegisterDefaultLayer(int index, const std::string& name);
