/*
 * Records channel-to-input pairs in an array indexed by input, with two masks beside it and a flag
 * that Bind can only lower and Unbind works out afresh.
 */
#include "Runtime/GfxDevice/VertexChannelBinding.h"

#include <cstring>

#include "Runtime/GfxDevice/VertexChannels.h"

VertexChannelBinding::VertexChannelBinding()
    : m_InputMask(0), m_SourceMask(0), m_IsDefaultLayout(true)
{
    // Filling bytes with -1 gives -1 in each entry because the entries are one byte wide.
    std::memset(m_ChannelOfInput, -1, sizeof(m_ChannelOfInput));
}

void VertexChannelBinding::Bind(int channel, int input)
{
    if (channel < 0 || channel > 31 || input < 0 || input >= kShaderInputCount)
        return;
    if (input != 0)
    {
        m_ChannelOfInput[input] = int8_t(channel);
        m_InputMask |= 1u << input;
    }
    m_SourceMask |= 1u << channel;
    if (m_IsDefaultLayout && GetDefaultShaderInputOfChannel(channel) != input)
        m_IsDefaultLayout = false;
}

void VertexChannelBinding::Unbind(int input)
{
    if (input < 0 || input >= kShaderInputCount)
        return;
    // The source mask keeps its bit, as another input may still read the same channel.
    m_InputMask &= ~(1u << input);
    m_ChannelOfInput[input] = -1;
    // Removing the one input that broke the default layout can restore it, so the whole array is
    // checked again.
    m_IsDefaultLayout = ComputeDefaultLayout();
}

bool VertexChannelBinding::ComputeDefaultLayout() const
{
    for (int input = 0; input < kShaderInputCount; ++input)
    {
        int channel = m_ChannelOfInput[input];
        if (channel >= 0 && GetDefaultShaderInputOfChannel(channel) != input)
            return false;
    }
    return true;
}

int VertexChannelBinding::GetChannelOfInput(int input) const
{
    if (input < 0 || input >= kShaderInputCount)
        return -1;
    return m_ChannelOfInput[input];
}
