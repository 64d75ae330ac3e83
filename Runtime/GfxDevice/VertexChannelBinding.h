#pragma once
// Which vertex channel feeds which shader input of a compiled program or pass.

#include <cstdint>

class VertexChannelBinding
{
public:
    enum { kShaderInputCount = 29 };

    VertexChannelBinding();

    // Input 0 is never recorded, but the channel still counts as read. Inputs outside
    // 0..28 and channels outside 0..31 are ignored.
    void Bind(int channel, int input);
    void Unbind(int input);

    // Bit i set when shader input i has a channel.
    uint32_t GetInputMask() const { return m_InputMask; }
    // Bit c set once channel c has been bound.
    uint32_t GetSourceMask() const { return m_SourceMask; }
    // -1 when the input has no channel (or is out of range).
    int GetChannelOfInput(int input) const;
    // True while every bound input is the default input of its channel.
    bool IsDefaultLayout() const { return m_IsDefaultLayout; }

private:
    bool ComputeDefaultLayout() const;

    uint32_t m_InputMask;
    uint32_t m_SourceMask;
    int8_t m_ChannelOfInput[kShaderInputCount];
    bool m_IsDefaultLayout;
};
