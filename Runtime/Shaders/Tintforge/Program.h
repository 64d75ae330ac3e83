#pragma once
// The compiled variants of one program slot of a pass, one per shader keyword
// combination, and the choice of the variant for a keyword set (cached per set).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Runtime/Shaders/ThreadSharedObject.h"

namespace Tintforge
{
class SubProgram;

class Program : public ThreadSharedObject
{
public:
    Program(int announcedVariantCount, int programType);

    // Takes the variant (null does nothing). A variant whose GPU program is
    // missing or unsupported is destroyed and makes the program unusable,
    // except on the null device, which keeps every variant.
    void AddVariant(SubProgram* variant, uint64_t keywordMask);
    // (Offered a variant, or has a GPU program ID) and no variant was refused.
    bool IsUsable() const;
    // OR of the variants' channel source masks; refreshes HasShadowVariants.
    uint32_t GetChannelsMask();
    // The best variant for the keyword set; null only without variants.
    // outFallback is always set to false.
    SubProgram* GetVariant(uint64_t keywordMask, bool* outFallback);
    // Scoring: +1 per wanted keyword the variant has, -16 per unwanted one; first best wins.
    SubProgram* FindBestVariant(uint64_t keywordMask) const;

    void SetGpuProgramID(int id) { m_GpuProgramID = id; }
    int GetGpuProgramID() const { return m_GpuProgramID; }
    int GetProgramType() const { return m_ProgramType; }
    bool HasShadowVariants() const { return m_HasShadowVariants; }
    int GetVariantCount() const { return int(m_Variants.size()); }
    SubProgram* GetVariantAt(int index) const { return m_Variants[size_t(index)]; }
    uint64_t GetVariantMask(int index) const { return m_VariantMasks[size_t(index)]; }
    // How many times the variants were scored (one per distinct keyword set).
    int GetScoringCount() const { return m_ScoringCount; }

protected:
    ~Program() override;

private:
    std::vector<SubProgram*> m_Variants;
    std::vector<uint64_t> m_VariantMasks;
    std::unordered_map<uint64_t, SubProgram*> m_Cache;
    int32_t m_GpuProgramID = -1;
    int32_t m_ProgramType;
    int32_t m_ScoringCount = 0;
    bool m_Offered = false;
    bool m_HasUnusableVariant = false;
    bool m_HasShadowVariants = false;
};
}
