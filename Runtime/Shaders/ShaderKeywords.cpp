/*
 * Hands out keyword indices in order of registration, the registry's size being the next free
 * index, and builds sets by enabling those indices.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include <map>

#include "Runtime/Core/MemoryManager.h"

namespace shaderkeywords_detail
{
// Registered first, so that their indices never change; the render loop
// relies on the five light types being 0 to 4.
const char* const kBuiltinKeywords[] = {
    "SPOT",          "DIRECTIONAL",     "DIRECTIONAL_COOKIE",    "POINT",          "POINT_COOKIE",
    "SHADOWS_OFF",   "SHADOWS_DEPTH",   "SHADOWS_SCREEN",        "SHADOWS_CUBE",   "SHADOWS_SOFT",
    "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "LIGHTMAP_OFF",   "LIGHTMAP_ON",    "DIRLIGHTMAP_OFF",
    "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON",      "HDR_LIGHT_PREPASS_ON",
};

typedef std::map<std::string, int> KeywordMap;
KeywordMap* g_Keywords = nullptr;
ShaderKeywordSet g_GlobalKeywords;

KeywordMap& GetRegistry()
{
    if (g_Keywords == nullptr)
    {
        g_Keywords = NewObject<KeywordMap>(kMemShader);
        // The size is read before the name goes in, so "SPOT" gets 0 and "DIRECTIONAL" 1.
        for (const char* name : kBuiltinKeywords)
            g_Keywords->emplace(name, int(g_Keywords->size()));
    }
    return *g_Keywords;
}
}

using namespace shaderkeywords_detail;

int GetShaderKeywordIndex(const std::string& name)
{
    KeywordMap& registry = GetRegistry();
    const KeywordMap::const_iterator found = registry.find(name);
    if (found != registry.end())
        return found->second;
    // With 64 names registered a new one gets 64 and is not stored; names already known still
    // resolve above.
    if (registry.size() >= size_t(kMaxShaderKeywords))
        return kMaxShaderKeywords;
    const int index = int(registry.size());
    registry.emplace(name, index);
    return index;
}

void CleanupShaderKeywords()
{
    DeleteObject(g_Keywords, kMemShader);
    // The null pointer makes GetRegistry rebuild the list; names beyond the built-in ones may then
    // get other indices.
    g_Keywords = nullptr;
}

ShaderKeywordSet MakeShaderKeywordSet(const std::vector<std::string>& names)
{
    ShaderKeywordSet set;
    for (const std::string& name : names)
        set.Enable(GetShaderKeywordIndex(name));
    return set;
}
