/*
 * Turns a draw's vertex channels into GL attribute set-up in two steps. The build step resolves
 * which channel feeds each attribute and fills a plain state without touching GL; the apply step
 * issues the calls for it. A process-wide mask of enabled arrays links one apply to the next, so
 * arrays are switched on or off only where two states differ, which works as long as the mask
 * matches the context.
 */
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES3.h"

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES2.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/VertexData/VertexData.h"

namespace vertexattributesgles3_detail
{
uint32_t g_EnabledAttributes = 0;

GLenum TypeOfFormat(uint8_t format)
{
    switch (format)
    {
    case kChannelFormatFloat16: return GL_HALF_FLOAT;
    case kChannelFormatColor: return GL_UNSIGNED_BYTE;
    case kChannelFormatByte: return GL_BYTE;
    default: return GL_FLOAT;
    }
}
}

using namespace vertexattributesgles3_detail;

void BuildVertexAttributeStateGLES3(const VertexChannelBinding& binding,
                                    const VertexChannelSourceGLES3 channels[kVertexChannelCount],
                                    VertexAttributeStateGLES3& state)
{
    state = VertexAttributeStateGLES3();
    uint32_t missing = 0;
    for (int c = 0; c < kVertexChannelCount; ++c)
        if (!channels[c].present)
            missing |= 1u << c;
    int sources[kVertexAttributeTargetCount];
    // The sources array starts uninitialised, so the loop below reads sources[target] only for
    // targets whose bit is in the returned mask.
    const uint32_t targets = ResolveVertexAttributeSources(binding, missing, sources);
    const int limit = GetDeviceCaps().maxVertexAttribs;
    for (int target = 1; target < kVertexAttributeTargetCount; ++target)
    {
        if ((targets & (1u << target)) == 0 || target == 4)
            continue;
        const int attribute = VertexAttributeOfTarget(target);
        // The second limit guards the fixed arrays: on a device with 16 attributes, attribute 11
        // is still dropped.
        if (attribute >= limit || attribute >= kVertexAttributeCountGLES3)
            continue;
        const VertexChannelSourceGLES3& source = channels[sources[target]];
        state.enabledMask |= 1u << attribute;
        state.buffers[attribute] = source.buffer;
        state.addresses[attribute] = source.address;
        state.formats[attribute] = source.format;
        // A colour is read as four unsigned bytes, whatever component count its source gives.
        state.components[attribute] = source.format == kChannelFormatColor ? 4 : source.components;
        state.strides[attribute] = source.stride;
    }
}

void ApplyVertexAttributesGLES3(const VertexAttributeStateGLES3& state)
{
    // VertexAttribPointer captures the buffer bound at that moment, so the binding must start at 0
    // to agree with bound. Attributes fed from buffers 5, 5 and 0 then bind 5 once and return to 0
    // for client memory.
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    uint32_t bound = 0;
    for (GLuint attribute = 0; attribute < kVertexAttributeCountGLES3; ++attribute)
    {
        const uint32_t bit = 1u << attribute;
        if (state.enabledMask & bit)
        {
            if ((g_EnabledAttributes & bit) == 0)
                GL().EnableVertexAttribArray(attribute);
            if (state.buffers[attribute] != bound)
            {
                bound = state.buffers[attribute];
                GL().BindBuffer(GL_ARRAY_BUFFER, bound);
            }
            const uint8_t format = state.formats[attribute];
            // Normalizing turns a colour byte of 255 into 1.0. Attribute 0 is exempt, so a byte of
            // 100 there arrives as 100.0.
            const bool normalized = attribute != 0 && (format == kChannelFormatColor || format == kChannelFormatByte);
            GL().VertexAttribPointer(attribute, state.components[attribute], TypeOfFormat(format),
                                     normalized ? GL_TRUE : GL_FALSE, state.strides[attribute],
                                     reinterpret_cast<const void*>(uintptr_t(state.addresses[attribute])));
        }
        else if (g_EnabledAttributes & bit)
            GL().DisableVertexAttribArray(attribute);
    }
    g_EnabledAttributes = state.enabledMask;
}

void DisableAllVertexAttributesGLES3()
{
    // The old mask is not consulted, so arrays are disabled even where it disagreed with the
    // context.
    g_EnabledAttributes = 0;
    for (int attribute = 0; attribute < GetDeviceCaps().maxVertexAttribs; ++attribute)
        GL().DisableVertexAttribArray(GLuint(attribute));
}

uint32_t GetEnabledVertexAttributeMaskGLES3()
{
    return g_EnabledAttributes;
}
