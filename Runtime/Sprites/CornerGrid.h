#pragma once
// A bit grid over the corners of a pixel rectangle: (width + 1) x (height + 1)
// bits, set where any of the up to four pixels touching the corner is opaque.
// Positions outside the grid read as false and ignore writes.

#include <cstddef>
#include <cstdint>
#include <vector>

class CornerGrid
{
public:
    // Sizes the grid for the pixel rectangle and sets the corners of every
    // pixel whose mask byte is non-zero.
    void BuildFromAlpha(const uint8_t* opaqueMask, int pixelWidth, int pixelHeight);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

    bool Get(int x, int y) const;
    void Set(int x, int y);
    void Clear(int x, int y);
    void Toggle(int x, int y);

    // Lowest row-major index of a set bit at or after start; -1 when there is none.
    int FindFirstSet(int start) const;

private:
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    size_t BitIndex(int x, int y) const { return size_t(x) + size_t(y) * size_t(m_Width); }

    int m_Width = 0;
    int m_Height = 0;
    size_t m_BitCount = 0;
    std::vector<uint64_t> m_Words;
};
