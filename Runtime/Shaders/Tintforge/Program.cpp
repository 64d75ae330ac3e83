/*
 * Holds a program's variants next to their keyword masks and picks one for a keyword set.
 * AddVariant fills both arrays in step, so one index pairs a variant with its mask. GetVariant
 * answers repeated sets from a cache and leaves new ones to FindBestVariant. Adding a variant does
 * not clear the cache, so the variants belong in place before the first lookup. The destructor
 * destroys the variants through the graphics device while there is one.
 */
#include "Runtime/Shaders/Tintforge/Program.h"

#include <bit>
#include <climits>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Programs/SubProgram.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace Tintforge
{
namespace
{
void DestroyVariant(SubProgram* variant)
{
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr)
        device->DestroySubProgram(variant);
    else
        delete variant;
}

uint64_t ShadowKeywordMask()
{
    ShaderKeywordSet set;
    set.Enable(GetShaderKeywordIndex("SHADOWS_DEPTH"));
    set.Enable(GetShaderKeywordIndex("SHADOWS_CUBE"));
    set.Enable(GetShaderKeywordIndex("SHADOWS_SCREEN"));
    return set.mask;
}
}

Program::Program(int announcedVariantCount, int programType) : m_ProgramType(programType)
{
    m_Variants.reserve(size_t(announcedVariantCount > 0 ? announcedVariantCount : 0));
    m_VariantMasks.reserve(m_Variants.capacity());
    m_Cache.reserve(32);
}

Program::~Program()
{
    for (SubProgram* variant : m_Variants)
        DestroyVariant(variant);
}

void Program::AddVariant(SubProgram* variant, uint64_t keywordMask)
{
    if (variant == nullptr)
        return;
    m_Offered = true;
    const GfxDevice* device = GetGfxDevice();
    const bool nullDevice = device != nullptr && device->GetRenderer() == kGfxRendererUnknown;
    if (variant->IsSupported() || nullDevice)
    {
        m_Variants.push_back(variant);
        m_VariantMasks.push_back(keywordMask);
        return;
    }
    m_HasUnusableVariant = true;
    DestroyVariant(variant);
}

bool Program::IsUsable() const
{
    return (m_Offered || m_GpuProgramID != -1) && !m_HasUnusableVariant;
}

uint32_t Program::GetChannelsMask()
{
    // The keyword indices are looked up once, on the first call. The shadow flag is recomputed
    // from scratch here, so HasShadowVariants reflects the variants present at the latest call.
    static const uint64_t kShadowMask = ShadowKeywordMask();
    m_HasShadowVariants = false;
    uint32_t mask = 0;
    for (size_t i = 0; i < m_Variants.size(); ++i)
    {
        if ((m_VariantMasks[i] & kShadowMask) != 0)
            m_HasShadowVariants = true;
        mask |= m_Variants[i]->GetChannels().GetSourceMask();
    }
    return mask;
}

SubProgram* Program::GetVariant(uint64_t keywordMask, bool* outFallback)
{
    if (outFallback != nullptr)
        *outFallback = false;
    // With a GPU program ID but no variants the lookup goes on, and the null result is cached like
    // any other.
    if (m_GpuProgramID == -1 && m_Variants.empty())
        return nullptr;
    const auto found = m_Cache.find(keywordMask);
    if (found != m_Cache.end())
        return found->second;
    SubProgram* best = FindBestVariant(keywordMask);
    ++m_ScoringCount;
    m_Cache.emplace(keywordMask, best);
    return best;
}

SubProgram* Program::FindBestVariant(uint64_t keywordMask) const
{
    SubProgram* best = nullptr;
    int bestScore = INT_MIN;
    for (size_t i = 0; i < m_Variants.size(); ++i)
    {
        const uint64_t mask = m_VariantMasks[i];
        // For the wanted set 0b011, a variant with mask 0b001 scores 1 and one with 0b111 scores 2
        // - 16 = -14, so a single unwanted keyword outweighs up to fifteen matches. The strict
        // comparison keeps the earlier variant on a tie.
        const int score = std::popcount(keywordMask & mask) - 16 * std::popcount(mask & ~keywordMask);
        if (best == nullptr || score > bestScore)
        {
            best = m_Variants[i];
            bestScore = score;
        }
    }
    return best;
}
}
