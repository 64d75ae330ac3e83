/*
 * Records property reads in two containers at once and prints shader warnings. Colours are broken
 * down into CountPropertyReference calls, which drop IDs that are not plain before either
 * container is touched.
 */
#include "Runtime/Shaders/Tintforge/PropertyReferences.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Shaders/SortedIntSet.h"

namespace Tintforge
{
bool IsPlainProperty(FastPropertyName id)
{
    return id.index != -1 && uint32_t(id.index) < FastPropertyName::kBuiltinVectorTag;
}

void CountPropertyReference(FastPropertyName id, int bytes, std::vector<int32_t>& list, SortedIntSet& set)
{
    if (!IsPlainProperty(id))
        return;
    if (std::find(list.begin(), list.end(), id.index) == list.end())
        list.push_back(id.index);
    // Tested apart from the list: an ID that is already in the list still adds its bytes to a set
    // that lacks it. A repeat with another size keeps the first size.
    if (set.Insert(id.index).second)
        set.byteCount += bytes;
}

void CountColorReference(const ParserColor& color, std::vector<int32_t>& list, SortedIntSet& set)
{
    if (color.vectorProperty.IsValid())
    {
        CountPropertyReference(color.vectorProperty, 16, list, set);
        return;
    }
    for (const ParserValue& component : color.components)
        CountPropertyReference(component.property, 4, list, set);
}

void PrintShaderWarning(const std::string& text)
{
    ConsolePrintf("WARNING: Shader ");
    ConsolePrintf("%s", text.c_str());
}
}
