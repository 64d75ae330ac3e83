/*
 * Stores the corners as bits in 64-bit words, numbered row by row, so that corner (x, y) is bit x
 * + y * width. BuildFromAlpha sizes and fills the grid, the single-bit methods edit it, and
 * FindFirstSet scans it a word at a time. A 2 x 1 pixel mask makes a 3 x 2 grid: six bits in one
 * word.
 */
#include "Runtime/Sprites/CornerGrid.h"

void CornerGrid::BuildFromAlpha(const uint8_t* opaqueMask, int pixelWidth, int pixelHeight)
{
    m_Width = pixelWidth + 1;
    m_Height = pixelHeight + 1;
    m_BitCount = size_t(m_Width) * size_t(m_Height);
    m_Words.assign((m_BitCount + 63) / 64, 0);
    for (int y = 0; y < pixelHeight; ++y)
        for (int x = 0; x < pixelWidth; ++x)
        {
            if (!opaqueMask[size_t(y) * pixelWidth + x])
                continue;
            Set(x, y);
            Set(x + 1, y);
            Set(x, y + 1);
            Set(x + 1, y + 1);
        }
}

bool CornerGrid::Get(int x, int y) const
{
    if (!Contains(x, y))
        return false;
    const size_t bit = BitIndex(x, y);
    return (m_Words[bit >> 6] >> (bit & 63)) & 1;
}

void CornerGrid::Set(int x, int y)
{
    if (!Contains(x, y))
        return;
    const size_t bit = BitIndex(x, y);
    m_Words[bit >> 6] |= uint64_t(1) << (bit & 63);
}

void CornerGrid::Clear(int x, int y)
{
    if (!Contains(x, y))
        return;
    const size_t bit = BitIndex(x, y);
    m_Words[bit >> 6] &= ~(uint64_t(1) << (bit & 63));
}

void CornerGrid::Toggle(int x, int y)
{
    if (!Contains(x, y))
        return;
    const size_t bit = BitIndex(x, y);
    m_Words[bit >> 6] ^= uint64_t(1) << (bit & 63);
}

int CornerGrid::FindFirstSet(int start) const
{
    if (start < 0)
        start = 0;
    // Also covers a grid that was never built, which has no words to read.
    if (size_t(start) >= m_BitCount)
        return -1;
    size_t word = size_t(start) >> 6;
    // Hides the bits before start within its word: start 70 is bit 6 of word 1, so bits 64 to 69
    // are masked off.
    uint64_t bits = m_Words[word] & (~uint64_t(0) << (start & 63));
    for (;;)
    {
        if (bits != 0)
        {
            const size_t index = (word << 6) + size_t(__builtin_ctzll(bits));
            return index < m_BitCount ? int(index) : -1;
        }
        if (++word >= m_Words.size())
            return -1;
        bits = m_Words[word];
    }
}
