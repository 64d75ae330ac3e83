/*
 * Turns stored sampler settings into a device call and serializes them. Apply asks
 * GetEffectiveAnisotropy for the level, which depends on two process-wide limits as well as on the
 * texture's own fields. Changing the limits touches no texture by itself: a sampler keeps its old
 * level until Apply runs again for it.
 */
#include "Runtime/Textures/GLTextureSettings.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TransferRecord.h"

namespace gltexturesettings_detail
{
int g_MinAniso = 1;
int g_MaxAniso = 16;
}

void SetTextureAnisoLimits(int minimum, int maximum)
{
    gltexturesettings_detail::g_MinAniso = minimum;
    gltexturesettings_detail::g_MaxAniso = maximum;
}

void GetTextureAnisoLimits(int& minimum, int& maximum)
{
    minimum = gltexturesettings_detail::g_MinAniso;
    maximum = gltexturesettings_detail::g_MaxAniso;
}

void GLTextureSettings::CheckConsistency()
{
    // Keeps stored values from reaching the device as undefined modes: a filter mode of 7 becomes
    // 2, and -1 becomes 0.
    m_FilterMode = std::clamp<int32_t>(m_FilterMode, kTexFilterNearest, kTexFilterTrilinear);
    m_WrapMode = std::clamp<int32_t>(m_WrapMode, kTexWrapRepeat, kTexWrapClamp);
}

int GLTextureSettings::GetEffectiveAnisotropy() const
{
    using namespace gltexturesettings_detail;
    // Tested before the limits, so a minimum of 4 does not force filtering on a texture that has
    // it turned off.
    if (m_Aniso == 0 || m_FilterMode == kTexFilterNearest)
        return 1;
    // With limits 4 and 16, level 2 gives 4, level 8 stays 8 and level 32 gives 16.
    if (m_Aniso < g_MinAniso)
        return g_MinAniso;
    return std::min(m_Aniso, g_MaxAniso);
}

void GLTextureSettings::Apply(TextureID texture, int dimension, bool hasMipMap, int colorSpace) const
{
    // The devices of this system decode sRGB at upload; the sampler takes no colour space.
    (void)colorSpace;
    if (GfxDevice* device = GetGfxDevice())
        device->SetTextureParams(texture, TextureDimension(dimension), m_FilterMode, m_WrapMode,
                                 GetEffectiveAnisotropy(), hasMipMap);
}

template <class TransferFunction>
void GLTextureSettings::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the stored order.
    BeginTransferRecord(transfer, "m_TextureSettings", "GLTextureSettings", this);
    transfer.Transfer(m_FilterMode, "m_FilterMode");
    transfer.Transfer(m_Aniso, "m_Aniso");
    transfer.Transfer(m_MipBias, "m_MipBias");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    EndTransferRecord(transfer);
}

// The template body is visible only in this source file, so each transfer type used elsewhere
// needs an instantiation here.
template void GLTextureSettings::Transfer(BinaryReadTransfer&);
template void GLTextureSettings::Transfer(BinaryWriteTransfer&);
template void GLTextureSettings::Transfer(RemapPPtrTransfer&);
template void GLTextureSettings::Transfer(TypeTreeTransfer&);
