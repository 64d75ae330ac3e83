#pragma once
// Keyword names map to small indices (0 to 63) that select program variants;
// a keyword set is a 64-bit mask of enabled indices. The registry is
// process-wide, has no lock (main thread only) and is never shrunk while it
// lives, so indices kept in statics stay valid until CleanupShaderKeywords.

#include <cstdint>
#include <string>
#include <vector>

// The number of indices a set can hold; also the index of every name that no
// longer fits in the registry, which no set can enable.
inline constexpr int kMaxShaderKeywords = 64;

// The index of a keyword name, registering it when it is new. The first call
// registers the 19 built-in names ("SPOT" 0 .. "HDR_LIGHT_PREPASS_ON" 18).
int GetShaderKeywordIndex(const std::string& name);

// Frees the registry; the next lookup starts over with the built-in names.
void CleanupShaderKeywords();

struct ShaderKeywordSet
{
    uint64_t mask = 0;

    // Indices outside 0 to 63 leave the set unchanged.
    void Enable(int index)
    {
        if (InRange(index))
            mask |= uint64_t(1) << index;
    }
    void Disable(int index)
    {
        if (InRange(index))
            mask &= ~(uint64_t(1) << index);
    }
    bool IsEnabled(int index) const { return InRange(index) && (mask >> index & 1) != 0; }
    void Union(const ShaderKeywordSet& other) { mask |= other.mask; }
    bool IsEmpty() const { return mask == 0; }

    bool operator==(const ShaderKeywordSet& other) const { return mask == other.mask; }

private:
    static bool InRange(int index) { return index >= 0 && index < kMaxShaderKeywords; }
};

// A set with every name of the list enabled, looked up in list order.
ShaderKeywordSet MakeShaderKeywordSet(const std::vector<std::string>& names);

namespace shaderkeywords_detail
{
extern ShaderKeywordSet g_GlobalKeywords;
}

// The set the render loop changes while it draws; empty at start. Inline: every pass set-up
// saves and restores it around the material's own keywords.
inline ShaderKeywordSet& GetGlobalShaderKeywords()
{
    return shaderkeywords_detail::g_GlobalKeywords;
}
