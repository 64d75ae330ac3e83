// The dynamic font's glyph packing: cells placed block by block at the free corner
// with the least x + y, slid left and up against what is placed, and the used areas
// kept as one bit a pixel so that a free test costs the cell's rows.

#include <algorithm>
#include <bit>

#include "Runtime/IMGUI/Font.h"

namespace
{
bool CandidateLess(const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b)
{
    const int64_t sumA = int64_t(a.first) + a.second, sumB = int64_t(b.first) + b.second;
    return sumA != sumB ? sumA < sumB : a.first < b.first;
}

// Bits x to x + width - 1 of one row, as (word, mask) steps.
template <class Visit>
bool ForEachRowWord(int32_t x, int32_t width, Visit visit)
{
    int32_t bit = x;
    const int32_t end = x + width;
    while (bit < end)
    {
        const int32_t word = bit / 64;
        const int32_t first = bit % 64;
        const int32_t count = std::min(64 - first, end - bit);
        const uint64_t mask = (count == 64 ? ~uint64_t(0) : ((uint64_t(1) << count) - 1)) << first;
        if (!visit(static_cast<size_t>(word), mask))
            return false;
        bit += count;
    }
    return true;
}

// Bits x to x + width - 1 of a row as the masks of consecutive words, worked out once for the
// many rows a cell covers. Spans of more than 64 words (wider than any glyph texture) are not.
struct RowSpan
{
    size_t firstWord = 0;
    int32_t wordCount = 0;
    uint64_t masks[64];
};

bool MakeRowSpan(int32_t x, int32_t width, RowSpan& span)
{
    span.firstWord = 0;
    span.wordCount = 0;
    if (width <= 0)
        return true;
    if (x < 0)
        return false;
    const int64_t lastBit = int64_t(x) + width - 1;
    span.firstWord = static_cast<size_t>(x / 64);
    const int64_t count = lastBit / 64 - int64_t(span.firstWord) + 1;
    if (count > 64)
        return false;
    span.wordCount = static_cast<int32_t>(count);
    const uint64_t firstMask = ~uint64_t(0) << (x % 64);
    const uint64_t lastMask = ~uint64_t(0) >> (63 - lastBit % 64);
    if (span.wordCount == 1)
    {
        span.masks[0] = firstMask & lastMask;
        return true;
    }
    span.masks[0] = firstMask;
    for (int32_t k = 1; k + 1 < span.wordCount; ++k)
        span.masks[k] = ~uint64_t(0);
    span.masks[span.wordCount - 1] = lastMask;
    return true;
}

bool SpanFree(const uint64_t* words, const RowSpan& span)
{
    for (int32_t k = 0; k < span.wordCount; ++k)
        if ((words[span.firstWord + k] & span.masks[k]) != 0)
            return false;
    return true;
}

// Whether the span's bits are clear in rows y to y + height - 1. Glyph cells cover one or two
// words of a row: each of those has its own loop with the masks held in registers.
bool SpanFreeInRows(const uint64_t* rows, size_t rowWords, const RowSpan& span, int32_t y, int32_t height)
{
    const uint64_t* words = rows + static_cast<size_t>(y) * rowWords + span.firstWord;
    if (span.wordCount == 1)
    {
        const uint64_t mask = span.masks[0];
        for (int32_t row = 0; row < height; ++row)
            if ((words[size_t(row) * rowWords] & mask) != 0)
                return false;
        return true;
    }
    if (span.wordCount == 2)
    {
        const uint64_t low = span.masks[0], high = span.masks[1];
        for (int32_t row = 0; row < height; ++row)
        {
            const uint64_t* at = words + size_t(row) * rowWords;
            if (((at[0] & low) | (at[1] & high)) != 0)
                return false;
        }
        return true;
    }
    for (int32_t row = y; row < y + height; ++row)
        if (!SpanFree(rows + static_cast<size_t>(row) * rowWords, span))
            return false;
    return true;
}

// Sets the span's bits in rows y to y + height - 1. The masks are read once: to the compiler a
// store to a row might have changed them.
void MarkSpanInRows(uint64_t* rows, size_t rowWords, const RowSpan& span, int32_t y, int32_t height)
{
    if (span.wordCount == 0)
        return;
    uint64_t* words = rows + static_cast<size_t>(y) * rowWords + span.firstWord;
    const uint64_t low = span.masks[0], high = span.wordCount >= 2 ? span.masks[1] : 0;
    if (span.wordCount <= 2)
    {
        for (int32_t row = 0; row < height; ++row)
        {
            uint64_t* at = words + size_t(row) * rowWords;
            at[0] |= low;
            if (high != 0)
                at[1] |= high;
        }
        return;
    }
    for (int32_t row = 0; row < height; ++row)
        for (int32_t k = 0; k < span.wordCount; ++k)
            words[size_t(row) * rowWords + size_t(k)] |= span.masks[k];
}

// Whether bits x to x + width - 1 of one row are all clear.
bool RowSpanFree(const uint64_t* words, int32_t x, int32_t width)
{
    return ForEachRowWord(x, width, [words](size_t word, uint64_t mask) { return (words[word] & mask) == 0; });
}

// Whether those bits are clear in rows y to y + height - 1.
bool RowsFree(const uint64_t* rows, size_t rowWords, int32_t x, int32_t y, int32_t width, int32_t height)
{
    RowSpan span;
    if (MakeRowSpan(x, width, span))
        return span.wordCount == 0 || SpanFreeInRows(rows, rowWords, span, y, height);
    for (int32_t row = y; row < y + height; ++row)
        if (!RowSpanFree(rows + static_cast<size_t>(row) * rowWords, x, width))
            return false;
    return true;
}

// How many clear bits lie directly left of bit x in one row, at most limit.
int32_t FreeRunLeftOf(const uint64_t* words, int32_t x, int32_t limit)
{
    int32_t run = 0;
    int32_t bit = x - 1;
    while (run < limit && bit >= 0)
    {
        const int32_t offset = bit % 64;
        const uint64_t below = offset == 63 ? ~uint64_t(0) : (uint64_t(1) << (offset + 1)) - 1;
        const uint64_t used = words[bit / 64] & below;
        if (used != 0)
            return std::min(limit, run + offset - (63 - std::countl_zero(used)));
        run += offset + 1;
        bit -= offset + 1;
    }
    return std::min(limit, run);
}
}  // namespace

void Font::ResetGlyphPacking()
{
    m_UsedAreas.clear();
    m_UsedBitsBlock = 0;
    m_Candidates.assign(1, std::make_pair(0, 0));
    m_CandidateCursor = 0;
}

bool Font::SyncUsedBits() const
{
    const size_t rowWords = UsedBitsRowWords();
    if (m_UsedBitsBlock != m_BlockSize || m_UsedBitsAreas > m_UsedAreas.size())
    {
        m_UsedBits.assign(rowWords * m_BlockSize, 0);
        m_UsedBitsBlock = m_BlockSize;
        m_UsedBitsAreas = 0;
        m_UsedBitsExact = true;
    }
    for (; m_UsedBitsAreas < m_UsedAreas.size(); ++m_UsedBitsAreas)
    {
        const PackRect& u = m_UsedAreas[m_UsedBitsAreas];
        const int64_t block = m_BlockSize;
        if (u.width <= 0 || u.height <= 0 || u.x < 0 || u.y < 0 || int64_t(u.x) + u.width > block ||
            int64_t(u.y) + u.height > block)
        {
            m_UsedBitsExact = false;
            continue;
        }
        RowSpan span;
        if (MakeRowSpan(u.x, u.width, span))
        {
            MarkSpanInRows(m_UsedBits.data(), rowWords, span, u.y, u.height);
            continue;
        }
        for (int32_t row = u.y; row < u.y + u.height; ++row)
        {
            uint64_t* words = m_UsedBits.data() + static_cast<size_t>(row) * rowWords;
            ForEachRowWord(u.x, u.width, [words](size_t word, uint64_t mask)
                           {
                               words[word] |= mask;
                               return true;
                           });
        }
    }
    return m_UsedBitsExact;
}

bool Font::IsAreaFree(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    const int64_t block = m_BlockSize;
    if (x < 0 || y < 0 || int64_t(x) + width > block || int64_t(y) + height > block)
        return false;
    if (width <= 0 || height <= 0 || !SyncUsedBits())
    {
        for (const PackRect& u : m_UsedAreas)
            if (u.x < x + width && u.x + u.width > x && u.y < y + height && u.y + u.height > y)
                return false;
        return true;
    }
    return RowsFree(m_UsedBits.data(), UsedBitsRowWords(), x, y, width, height);
}

size_t Font::UsedBitsRowWords() const
{
    return (static_cast<size_t>(m_BlockSize) + 63) / 64;
}

const uint64_t* Font::UsedBitsRow(int32_t row) const
{
    return m_UsedBits.data() + static_cast<size_t>(row) * UsedBitsRowWords();
}

void Font::SlideCell(int32_t width, int32_t height, int32_t& x, int32_t& y) const
{
    if (width <= 0 || height <= 0 || !SyncUsedBits())
    {
        while (x > 1 && IsAreaFree(x - 1, y, width, height))
            --x;
        while (y > 1 && IsAreaFree(x, y - 1, width, height))
            --y;
        return;
    }
    // The cell at (x, y) is free, so one step left needs only the column it enters free, and one
    // step up only the row: the rows' free runs left of x give the whole slide at once.
    int32_t left = x - 1;
    for (int32_t row = y; row < y + height && left > 0; ++row)
        left = FreeRunLeftOf(UsedBitsRow(row), x, left);
    x -= std::max(left, 0);
    RowSpan span;
    if (!MakeRowSpan(x, width, span))
    {
        while (y > 1 && RowsFree(m_UsedBits.data(), UsedBitsRowWords(), x, y - 1, width, 1))
            --y;
        return;
    }
    while (y > 1 && SpanFreeInRows(m_UsedBits.data(), UsedBitsRowWords(), span, y - 1, 1))
        --y;
}

std::vector<std::pair<int32_t, int32_t>> Font::GetPackingCandidates() const
{
    return m_Candidates;
}

size_t Font::FindFreeCandidate(size_t from, int32_t width, int32_t height) const
{
    if (width <= 0 || height <= 0 || !SyncUsedBits())
    {
        for (size_t i = from; i < m_Candidates.size(); ++i)
            if (IsAreaFree(m_Candidates[i].first, m_Candidates[i].second, width, height))
                return i;
        return m_Candidates.size();
    }
    // The bits are current for the whole search; most candidates fail at their own corner pixel,
    // which is tested first.
    const int64_t block = m_BlockSize;
    for (size_t i = from; i < m_Candidates.size(); ++i)
    {
        const auto [x, y] = m_Candidates[i];
        if (x < 0 || y < 0 || int64_t(x) + width > block || int64_t(y) + height > block)
            continue;
        if ((UsedBitsRow(y)[x / 64] >> (x % 64)) & 1)
            continue;
        if (RowsFree(m_UsedBits.data(), UsedBitsRowWords(), x, y, width, height))
            return i;
    }
    return m_Candidates.size();
}

bool Font::PackCell(int32_t width, int32_t height, int32_t& x, int32_t& y)
{
    // A cell larger than a block fits none of them: the request grows the blocks instead.
    if (int64_t(width) > int64_t(m_BlockSize) || int64_t(height) > int64_t(m_BlockSize))
        return false;
    const uint32_t blockCount = (m_TexHeight / m_BlockSize) * (m_TexWidth / m_BlockSize);
    for (;;)
    {
        const size_t taken = FindFreeCandidate(m_CandidateCursor, width, height);
        if (taken < m_Candidates.size())
        {
            x = m_Candidates[taken].first;
            y = m_Candidates[taken].second;
            SlideCell(width, height, x, y);
            m_UsedAreas.push_back(PackRect{x, y, width, height});
            m_Candidates.erase(m_Candidates.begin() + static_cast<ptrdiff_t>(taken));
            m_CandidateCursor = taken;
            for (const auto& point : {std::make_pair(x + width, y), std::make_pair(x, y + height)})
            {
                auto at = std::lower_bound(m_Candidates.begin(), m_Candidates.end(), point, CandidateLess);
                if (at != m_Candidates.end() && *at == point)
                    continue;
                // The cursor keeps pointing at the candidate that followed the taken one.
                if (static_cast<size_t>(at - m_Candidates.begin()) <= m_CandidateCursor)
                    ++m_CandidateCursor;
                m_Candidates.insert(at, point);
            }
            return true;
        }
        if (m_CandidateCursor != 0)
        {
            m_CandidateCursor = 0;
            continue;
        }
        if (m_BlockIndex + 1 >= blockCount)
            return false;
        ++m_BlockIndex;
        ResetGlyphPacking();
    }
}
