#include "Runtime/RenderLoop/ForwardRenderLoop.h"

// Sorting the item lists: each item's key cut down to the bits that vary across its list, then
// sorted a byte at a time.

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "Runtime/RenderLoop/ForwardRenderLoopDetail.h"

namespace forwardrenderloop_detail
{
bool KeyLess(const ItemSortKey& a, const ItemSortKey& b)
{
    for (int i = 0; i < 5; ++i)
        if (a.words[i] != b.words[i])
            return a.words[i] < b.words[i];
    return false;
}
// A key cut down to the bits that differ between the items of one list, with the item's place.
struct PackedSortKey
{
    uint64_t bits = 0;
    uint32_t index = 0;
};

// The bits of each half of a key word that vary across a list form one run from its lowest to its
// highest varying bit; the bits outside it are the same in every key. The runs of all halves side by
// side, in key order, order the keys as the whole words do. Their widths, or false when they need
// more than 64 bits.
constexpr int kKeyHalves = 10;

// Where a varying run sits in its key word and how wide it is.
struct KeyRun
{
    int word = 0;
    int shift = 0;
    int width = 0;
    uint64_t mask = 0;
};

// The runs of the bits set in varying, the bits in which some key differs from the first.
bool VaryingRuns(const uint64_t varying[5], KeyRun runs[kKeyHalves], int& runCount, int& total)
{
    total = 0;
    runCount = 0;
    for (int half = 0; half < kKeyHalves; ++half)
    {
        const int halfShift = half % 2 == 0 ? 32 : 0;
        const uint32_t bits = static_cast<uint32_t>(varying[half / 2] >> halfShift);
        if (bits == 0)
            continue;
        KeyRun& run = runs[runCount++];
        const int low = __builtin_ctz(bits);
        run.word = half / 2;
        run.shift = halfShift + low;
        run.width = 32 - __builtin_clz(bits) - low;
        run.mask = (uint64_t(1) << run.width) - 1;
        total += run.width;
    }
    return total <= 64;
}

// What the sorts reuse from frame to frame; sorting calls nothing that could sort again. The
// arrays only grow, so that a list never pays for clearing what it then writes.
struct SortScratch
{
    std::vector<ItemSortKey> keys;
    std::vector<PackedSortKey> packed, buffer;
    // One per sort, each left holding the list that sort swapped out.
    std::vector<RenderItem> sorted[2];
};

SortScratch& GetSortScratch()
{
    thread_local SortScratch scratch;
    return scratch;
}

template <typename T>
T* AtLeast(std::vector<T>& array, size_t count)
{
    if (array.size() < count)
        array.resize(count);
    return array.data();
}

// Byte d of a key's bits, read as a byte of memory rather than shifted out of the word.
uint8_t KeyByte(const PackedSortKey& key, int d)
{
    if constexpr (std::endian::native == std::endian::little)
        return reinterpret_cast<const uint8_t*>(&key.bits)[d];
    else
        return static_cast<uint8_t>(key.bits >> (8 * d));
}

// The histograms of the keys' first Digits bytes, in one pass over the keys. Digits is a
// compile-time count, so that a key's bytes unroll.
template <int Digits>
void CountDigits(const PackedSortKey* keys, size_t count, uint32_t (&counts)[8][256])
{
    for (size_t i = 0; i < count; ++i)
        for (int d = 0; d < Digits; ++d)
            ++counts[d][KeyByte(keys[i], d)];
}

void CountDigits(const PackedSortKey* keys, size_t count, int digits, uint32_t (&counts)[8][256])
{
    switch (digits)
    {
        case 0: break;
        case 1: CountDigits<1>(keys, count, counts); break;
        case 2: CountDigits<2>(keys, count, counts); break;
        case 3: CountDigits<3>(keys, count, counts); break;
        case 4: CountDigits<4>(keys, count, counts); break;
        case 5: CountDigits<5>(keys, count, counts); break;
        case 6: CountDigits<6>(keys, count, counts); break;
        case 7: CountDigits<7>(keys, count, counts); break;
        default: CountDigits<8>(keys, count, counts); break;
    }
}

// Least significant byte first, each pass stable: keys that tie keep their items' order. The counts
// of every byte are taken in one read; bytes in which every key agrees are skipped. The sorted keys
// end in keys or in buffer: the one returned.
PackedSortKey* RadixSort(PackedSortKey* keys, PackedSortKey* buffer, size_t count, int bits)
{
    const int digits = (bits + 7) / 8;
    uint32_t counts[8][256] = {};
    CountDigits(keys, count, digits, counts);
    for (int d = 0; d < digits; ++d)
    {
        uint32_t* offsets = counts[d];
        if (offsets[KeyByte(keys[0], d)] == count)
            continue;
        uint32_t next = 0;
        for (int b = 0; b < 256; ++b)
        {
            const uint32_t start = next;
            next += offsets[b];
            offsets[b] = start;
        }
        for (size_t i = 0; i < count; ++i)
            buffer[offsets[KeyByte(keys[i], d)]++] = keys[i];
        std::swap(keys, buffer);
    }
    return keys;
}

// The varying runs of each key side by side, all of a key's runs at once, so that the keys are read
// in one pass. Runs is a compile-time count, so that the runs of a key unroll.
template <int Runs>
void PackKeyRuns(const ItemSortKey* keys, size_t count, const KeyRun* runs, PackedSortKey* packed)
{
    KeyRun local[Runs];
    for (int r = 0; r < Runs; ++r)
        local[r] = runs[r];
    for (size_t i = 0; i < count; ++i)
    {
        uint64_t bits = 0;
        for (int r = 0; r < Runs; ++r)
            bits = bits << local[r].width | ((keys[i].words[local[r].word] >> local[r].shift) & local[r].mask);
        packed[i] = PackedSortKey{bits, static_cast<uint32_t>(i)};
    }
}

// Lists seldom vary in more than a few runs; more go one run at a time over every key.
void PackKeys(const ItemSortKey* keys, size_t count, const KeyRun* runs, int runCount, PackedSortKey* packed)
{
    switch (runCount)
    {
        case 1: return PackKeyRuns<1>(keys, count, runs, packed);
        case 2: return PackKeyRuns<2>(keys, count, runs, packed);
        case 3: return PackKeyRuns<3>(keys, count, runs, packed);
        case 4: return PackKeyRuns<4>(keys, count, runs, packed);
        default: break;
    }
    for (size_t i = 0; i < count; ++i)
        packed[i] = PackedSortKey{0, static_cast<uint32_t>(i)};
    for (int r = 0; r < runCount; ++r)
    {
        const KeyRun run = runs[r];
        for (size_t i = 0; i < count; ++i)
            packed[i].bits = packed[i].bits << run.width | ((keys[i].words[run.word] >> run.shift) & run.mask);
    }
}
// Sorts the keys of the items, then puts the items in their order.
template <typename MakeKey>
void SortByKeys(std::vector<RenderItem>& items, int kind, MakeKey makeKey)
{
    const size_t count = items.size();
    if (count < 2)
        return;
    SortScratch& scratch = GetSortScratch();
    ItemSortKey* keys = AtLeast(scratch.keys, count);
    bool inCullingOrder = true;
    for (size_t i = 0; i < count; ++i)
    {
        makeKey(items[i], keys[i]);
        keys[i].index = static_cast<uint32_t>(i);
        inCullingOrder = inCullingOrder && (i == 0 || items[i - 1].order < items[i].order);
    }
    SortByMadeKeys(items, keys, inCullingOrder, kind);
}
void SortByMadeKeys(std::vector<RenderItem>& items, ItemSortKey* keys, bool inCullingOrder, int kind)
{
    const size_t count = items.size();
    if (count < 2)
        return;
    SortScratch& scratch = GetSortScratch();
    uint64_t varying[5] = {};
    for (size_t i = 1; i < count; ++i)
        for (int w = 0; w < 5; ++w)
            varying[w] |= keys[i].words[w] ^ keys[0].words[w];
    // Both sorts keep ties in the list's order: when that is already the culling order, the
    // culling order in the keys' last half-word decides nothing and is left out.
    if (inCullingOrder)
        varying[4] &= ~uint64_t(0xFFFFFFFFu);
    // Written by index, without growing element by element: the list swapped out last time by the
    // same sort is usually as long, so making room for the items costs nothing.
    std::vector<RenderItem>& sorted = scratch.sorted[kind];
    if (sorted.size() != count)
        sorted.resize(count);
    RenderItem* out = sorted.data();
    KeyRun runs[kKeyHalves];
    int runCount = 0, bits = 0;
    if (VaryingRuns(varying, runs, runCount, bits))
    {
        PackedSortKey* packed = AtLeast(scratch.packed, count);
        PackKeys(keys, count, runs, runCount, packed);
        packed = RadixSort(packed, AtLeast(scratch.buffer, count), count, bits);
        for (size_t i = 0; i < count; ++i)
            out[i] = items[packed[i].index];
    }
    else
    {
        // A culling order left in the keys orders ties as their places do.
        std::sort(keys, keys + count, [](const ItemSortKey& a, const ItemSortKey& b)
                  { return KeyLess(a, b) || (!KeyLess(b, a) && a.index < b.index); });
        for (size_t i = 0; i < count; ++i)
            out[i] = items[keys[i].index];
    }
    items.swap(sorted);
}
}  // namespace forwardrenderloop_detail

using namespace forwardrenderloop_detail;

// An item's distance grows away from the camera, so near first is ascending here.
void SortOpaqueItems(std::vector<RenderItem>& items)
{
    SortByKeys(items, 0, [](const RenderItem& item, ItemSortKey& key) { OpaqueSortKey(item, key); });
}

void SortTransparentItems(std::vector<RenderItem>& items)
{
    SortByKeys(items, 1, [](const RenderItem& item, ItemSortKey& key) { TransparentSortKey(item, key); });
}
