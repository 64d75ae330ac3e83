/*
 * Works out which vertex channel feeds each shader input, then brings the GL attribute arrays in
 * line with it. Resolving starts from the program's binding and lets texture coordinate generation
 * override single units. Setup compares the result with the mask of the previous call, so arrays
 * already enabled are only pointed anew and those no longer fed are switched off. The mask is
 * right only while other code leaves the arrays alone or resets them through
 * DisableAllVertexAttributes.
 */
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES2.h"

#include <algorithm>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"

namespace vertexattributes_detail
{
// One bit per target, not per attribute: the position sets bit 1, though it is attribute 0.
uint32_t g_EnabledTargets = 0;

const int kTargets[] = { 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12 };
const int kFirstTexCoordTarget = 5;
const int kTexGenUnits = 8;

int AttributeOfTarget(int target)
{
    // Target 4 is unused, so later targets move down by one more: 3 gives 2, 5 gives 3 and 12
    // gives 10.
    return target <= 3 ? target - 1 : target - 2;
}
}

using namespace vertexattributes_detail;

uint32_t ResolveVertexAttributeSources(const VertexChannelBinding& binding, uint32_t missingChannels,
                                       int sources[kVertexAttributeTargetCount])
{
    std::fill(sources, sources + kVertexAttributeTargetCount, -1);
    uint32_t targets = 0;
    for (int target : kTargets)
    {
        const int channel = binding.GetChannelOfInput(target);
        // The range test comes first because shifting by a negative channel is undefined.
        if (channel < 0 || channel >= kVertexChannelCount || (missingChannels & (1u << channel)) != 0)
            continue;
        sources[target] = channel;
        targets |= 1u << target;
    }

    GfxDevice* device = GetRealGfxDevice();
    const uint32_t read = binding.GetSourceMask();
    if (device != nullptr)
    {
        const int units = std::min(GetDeviceCaps().maxTextureUnits, kTexGenUnits);
        const bool position = device->AnyTexGenUsesPosition() && (read & (1u << kVertexChannelVertex)) != 0;
        const bool normal = device->AnyTexGenUsesNormal() && (read & (1u << kVertexChannelNormal)) != 0
            && (missingChannels & (1u << kVertexChannelNormal)) == 0;
        // Units 0 to 7 map to targets 5 to 12; the minimum keeps the index within the sources
        // array.
        for (int unit = 0; unit < units; ++unit)
        {
            const int target = kFirstTexCoordTarget + unit;
            // Position wins over normal, and either replaces the channel the binding chose. A unit
            // that generates from neither keeps its bound channel.
            if (position && device->TexGenUsesPosition(unit))
                sources[target] = kVertexChannelVertex;
            else if (normal && device->TexGenUsesNormal(unit))
                sources[target] = kVertexChannelNormal;
            else
                continue;
            targets |= 1u << target;
        }
    }
    return targets;
}

int VertexAttributeOfTarget(int target)
{
    return AttributeOfTarget(target);
}

void SetupVertexAttributes(const VertexChannelBinding& binding, const VertexChannelArrays& arrays,
                           uint32_t missingChannels)
{
    int sources[kVertexAttributeTargetCount];
    const uint32_t targets = ResolveVertexAttributeSources(binding, missingChannels, sources);

    const int limit = GetDeviceCaps().maxVertexAttribs;
    for (int target : kTargets)
    {
        const uint32_t bit = 1u << target;
        const GLuint attribute = GLuint(AttributeOfTarget(target));
        // A device with 8 attributes has 0 to 7, so targets 10 to 12 are passed over.
        if (int(attribute) >= limit)
            continue;
        if (targets & bit)
        {
            const int channel = sources[target];
            if ((g_EnabledTargets & bit) == 0)
                GL().EnableVertexAttribArray(attribute);
            const GLenum type = arrays.types[channel];
            // Positions keep their raw values, colours are always normalised, and the rest only
            // when stored as signed bytes, so a normal component of 127 arrives as 1.0.
            const bool normalized = target == 1 ? false : (target == 2 ? true : type == GL_BYTE);
            // Set on each call, even for an array already enabled, as addresses and strides change
            // with the mesh.
            GL().VertexAttribPointer(attribute, arrays.components[channel], type, normalized ? GL_TRUE : GL_FALSE,
                                     arrays.strides[channel], arrays.addresses[channel]);
        }
        else if (g_EnabledTargets & bit)
            GL().DisableVertexAttribArray(attribute);
    }
    g_EnabledTargets = targets;
}

void DisableAllVertexAttributes()
{
    // Walks the attributes rather than the mask, which knows nothing of arrays enabled elsewhere.
    for (int attribute = 0; attribute < GetDeviceCaps().maxVertexAttribs; ++attribute)
        GL().DisableVertexAttribArray(GLuint(attribute));
    g_EnabledTargets = 0;
}

uint32_t GetEnabledVertexAttributeMask()
{
    return g_EnabledTargets;
}
