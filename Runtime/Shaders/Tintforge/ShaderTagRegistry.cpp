/*
 * Hands out tag IDs from one map ordered by case-folded text: a lookup either finds the word under
 * any spelling or stores it with the next number. Going back from an ID to its name walks the map
 * entry by entry.
 */
#include "Runtime/Shaders/Tintforge/ShaderTagRegistry.h"

#include <map>

namespace
{
// A to Z fold to a to z; other bytes compare as signed characters.
struct CaseFoldLess
{
    static signed char Fold(char c) { return static_cast<signed char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }
    bool operator()(const std::string& a, const std::string& b) const
    {
        const size_t count = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < count; ++i)
        {
            const signed char x = Fold(a[i]);
            const signed char y = Fold(b[i]);
            if (x != y)
                return x < y;
        }
        return a.size() < b.size();
    }
};

std::map<std::string, int, CaseFoldLess>& Registry()
{
    static std::map<std::string, int, CaseFoldLess> registry;
    return registry;
}
}

int GetShaderTagID(const std::string& word)
{
    auto& registry = Registry();
    const auto found = registry.find(word);
    if (found != registry.end())
        return found->second;
    // Entries leave only all together, in the clean-up, so the size is the next free ID: 0, 1, 2
    // and so on.
    const int id = int(registry.size());
    registry.emplace(word, id);
    return id;
}

// A name found here lives in the map, so the returned reference ends with CleanupShaderTags.
const std::string& GetShaderTagName(int id)
{
    static const std::string kUnknown = "<unknown tag>";
    for (const auto& entry : Registry())
        if (entry.second == id)
            return entry.first;
    return kUnknown;
}

void CleanupShaderTags()
{
    Registry().clear();
}
