/*
 * Packs textures by planning first and copying last. PackTextureAtlas folds repeated inputs into
 * one list and calls PackUniqueTexturesIntoAtlas, which picks a copy mode, sorts by area and calls
 * PlaceAll with growing atlas sizes, then with smaller textures, until every texture has a node.
 * Only then is the atlas initialised and filled by CopyCompressed or CopyUncompressed. The copying
 * reads the nodes of the AtlasNode tree, so that tree has to live until it ends. The PackedTexture
 * entries stay in input order; a separate index list carries the sorted order.
 */
#include "Runtime/Textures/TextureAtlas.h"

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Textures/AtlasNode.h"
#include "Runtime/Textures/Image/CompressedBlocks.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace atlas_detail
{
const int kMinimumAtlasSize = 8;
const int kMaxShrinkAttempts = 100;

// How the pixels are copied: uncompressed, or as DXT1 / DXT5 blocks.
enum CopyMode { kCopyUncompressed = 0, kCopyDXT1Blocks = 1, kCopyDXT5Blocks = 2 };

struct PackedTexture
{
    Texture2D* texture = nullptr;
    int width = 0;  // after reductions and shrinking
    int height = 0;
    AtlasNode* node = nullptr;
};

uint32_t NextPowerOfTwo(uint32_t value)
{
    // Subtracting 1 first keeps exact powers: 256 gives 255, then 256 again. For 300, 299 smears
    // to 511 and gives 512. Zero wraps round to 0, so the caller raises its result to at least 1.
    uint32_t v = value - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

// Halves a dimension above the limit until it fits (or gets small).
int ReduceToLimit(int size, int limit)
{
    // One halving always happens, as the caller passes only sizes above the limit. For 3000 and a
    // limit of 1024, 1500 is still too large, so the result is 750.
    int half = size / 2;
    while (half > limit && size > 9)
    {
        size = half;
        half = size / 2;
    }
    return half;
}

bool PlaceAll(AtlasNode& root, std::vector<PackedTexture>& packed, const std::vector<int>& order, int width, int height,
              bool align4, int padding)
{
    // Every try resets the tree. After a false result the textures behind the failing one may
    // still hold nodes of an earlier try, so node is usable only after true.
    root.Reset(float(width), float(height));
    for (int index : order)
    {
        PackedTexture& t = packed[index];
        t.node = root.Insert(align4, float(t.width), float(t.height), float(padding));
        if (t.node == nullptr)
            return false;
    }
    return true;
}

int ChooseAtlasFormat(int copyMode, bool all16Bit)
{
    // The block modes fix the format without asking the device. Otherwise a 16-bit atlas needs
    // every source to be 16-bit and a layout the device supports.
    if (copyMode == kCopyDXT1Blocks)
        return kTexFormatDXT1;
    if (copyMode == kCopyDXT5Blocks)
        return kTexFormatDXT5;
    const DeviceCaps& caps = GetDeviceCaps();
    if (all16Bit && caps.textureFormatSupported[kTexFormatARGB4444])
        return kTexFormatARGB4444;
    if (all16Bit && caps.textureFormatSupported[kTexFormatRGBA4444])
        return kTexFormatRGBA4444;
    return kTexFormatARGB32;
}

void LogUnreadable(const Texture2D& texture)
{
    ErrorString(std::string("Could not read texture data for texture '") + texture.GetName()
                + "'. Make sure that Read/Write access is enabled in the texture importer advanced settings\n");
}

void CopyCompressed(Texture2D& atlas, const std::vector<PackedTexture>& packed, const std::vector<int>& order)
{
    const int atlasFormat = atlas.GetTextureFormat();
    const size_t blockBytes = atlasFormat == kTexFormatDXT1 ? 8 : 16;
    // Gaps between textures, and the places of textures skipped as unreadable, are left as zero
    // blocks.
    std::memset(atlas.GetRawImageData(), 0, atlas.GetRawImageDataSize());
    for (int index : order)
    {
        const PackedTexture& t = packed[index];
        const Texture2D& texture = *t.texture;
        if (texture.GetRawImageData() == nullptr)
        {
            LogUnreadable(texture);
            continue;
        }
        const int textureFormat = texture.GetTextureFormat();
        const int levels = std::min(texture.CountDataMipmaps(), atlas.CountDataMipmaps());
        int x = int(t.node->x), y = int(t.node->y), nodeWidth = int(t.node->width), nodeHeight = int(t.node->height);
        int textureWidth = texture.GetDataWidth(), textureHeight = texture.GetDataHeight();
        int atlasWidth = atlas.GetDataWidth(), atlasHeight = atlas.GetDataHeight();
        const uint8_t* source = texture.GetRawImageData();
        uint8_t* destinationLevel = atlas.GetRawImageData();
        for (int level = 0; level < levels; ++level)
        {
            // The blocks must land inside this atlas level.
            const bool inside = x % 4 == 0 && y % 4 == 0 && x / 4 + (textureWidth + 3) / 4 <= (atlasWidth + 3) / 4
                             && y / 4 + (textureHeight + 3) / 4 <= (atlasHeight + 3) / 4;
            // The offset counts whole blocks: in a DXT1 atlas 256 wide, x = 16 and y = 8 give 256
            // * 2 / 4 + 4 = 132 blocks, or 1056 bytes.
            uint8_t* destination = destinationLevel + (size_t(atlasWidth) * size_t(y / 4) / 4 + size_t(x / 4)) * blockBytes;
            if (inside && textureFormat == atlasFormat)
                CopyCompressedBlocksPadded(atlasFormat, source, textureWidth, textureHeight, destination, atlasWidth, atlasHeight, false);
            else if (inside && textureFormat == kTexFormatDXT1 && atlasFormat == kTexFormatDXT5)
                ExpandDXT1Blocks(source, textureWidth, textureHeight, destination, atlasWidth);

            // The next level needs its corner on a block boundary and a node of at least one
            // block. A 16 x 16 node at x = 16, y = 0 continues to x = 8, then x = 4, and stops
            // there because 2 is no multiple of 4.
            if ((x / 2) % 4 != 0 || (y / 2) % 4 != 0 || nodeWidth < 8 || nodeHeight < 8)
                break;
            // Both pointers must move past the current level before the sides are halved, because
            // the step is that level's own size.
            source += ComputeTextureImageSize(textureWidth, textureHeight, textureFormat);
            destinationLevel += ComputeTextureImageSize(atlasWidth, atlasHeight, atlasFormat);
            x /= 2;
            y /= 2;
            nodeWidth /= 2;
            nodeHeight /= 2;
            // Even the smallest compressed level stores a whole block, so the sides do not go
            // below 4.
            textureWidth = std::max(textureWidth / 2, 4);
            textureHeight = std::max(textureHeight / 2, 4);
            atlasWidth = std::max(atlasWidth / 2, 4);
            atlasHeight = std::max(atlasHeight / 2, 4);
        }
    }
}

void CopyUncompressed(Texture2D& atlas, const std::vector<PackedTexture>& packed, const std::vector<int>& order, int padding)
{
    std::memset(atlas.GetRawImageData(), 0, atlas.GetRawImageDataSize());
    OwnedImageBuffer decoded;
    for (int index : order)
    {
        const PackedTexture& t = packed[index];
        const Texture2D& texture = *t.texture;
        const int levels = std::min(atlas.CountDataMipmaps(), texture.CountDataMipmaps());
        int x = int(t.node->x), y = int(t.node->y);
        // The padding part of a node is left out of the copy: a 66-wide node with padding 2 gets
        // 64 columns. The width never exceeds the texture's reduced width.
        int copyWidth = std::min(std::max(int(t.node->width) - padding, 1), t.width);
        int copyHeight = std::min(std::max(int(t.node->height) - padding, 1), t.height);
        int textureWidth = t.width, textureHeight = t.height;
        for (int level = 0; level < levels; ++level)
        {
            ImageBuffer atlasLevel;
            atlas.ExtractImage(atlasLevel, 0, level);
            // Nothing is written back after the blit, so the sub-image has to refer to the atlas's
            // own pixels.
            ImageBuffer destination = atlasLevel.GetSubImage(x, y, copyWidth, copyHeight);
            ImageBuffer source;
            if (!texture.ExtractImage(source, 0, level))
            {
                decoded.Reformat(textureWidth, textureHeight, kTexFormatRGBA32, false);
                // A failed decode must leave transparent black, not what the buffer held before.
                if (decoded.HasPixels())
                    std::memset(decoded.GetImageData(), 0, size_t(decoded.GetRowBytes()) * size_t(textureHeight));
                texture.ExtractImageInto(decoded, true, 0);
                source = decoded;
            }
            // A texture shrunk from 100 to 75 wide can still deliver a 100-wide source, so it is
            // filtered down here; equal sizes are copied unfiltered.
            const bool sameSize = copyWidth == source.GetWidth() && copyHeight == source.GetHeight();
            destination.BlitFrom(source, sameSize ? kBlitNone : kBlitBilinear);

            x /= 2;
            y /= 2;
            copyWidth /= 2;
            copyHeight /= 2;
            textureWidth = std::max(textureWidth / 2, 1);
            textureHeight = std::max(textureHeight / 2, 1);
        }
    }
}
}

bool PackUniqueTexturesIntoAtlas(Texture2D* atlas, int maxSize, int count, Texture2D* const* textures, Rectf* outRects,
                                 int padding, int initOptions)
{
    using namespace atlas_detail;
    maxSize = std::max(maxSize, kMinimumAtlasSize);

    std::vector<PackedTexture> packed(count);
    bool reduced = false, all16Bit = true, anyMipMaps = false, allMipMaps = true;
    int copyMode = kCopyDXT1Blocks;
    for (int i = 0; i < count; ++i)
    {
        PackedTexture& t = packed[i];
        t.texture = textures[i];
        t.width = t.texture->GetDataWidth();
        t.height = t.texture->GetDataHeight();
        if (t.width > maxSize && t.width >= 5)
        {
            t.width = ReduceToLimit(t.width, maxSize);
            reduced = true;
        }
        if (t.height > maxSize && t.height >= 5)
        {
            t.height = ReduceToLimit(t.height, maxSize);
            reduced = true;
        }
        const int format = t.texture->GetTextureFormat();
        all16Bit = all16Bit && (format == kTexFormatARGB4444 || format == kTexFormatRGBA4444);
        // The flag is never reset inside the loop: one reduced texture rules out block copying for
        // the whole atlas, because the block copies do not scale.
        if (reduced)
            copyMode = kCopyUncompressed;
        // DXT1, DXT5, DXT1 ends as DXT5. Once the mode is uncompressed, no later texture can
        // change it back.
        if (format == kTexFormatDXT5 && copyMode == kCopyDXT1Blocks)
            copyMode = kCopyDXT5Blocks;
        if (format != kTexFormatDXT1 && format != kTexFormatDXT5)
            copyMode = kCopyUncompressed;
        anyMipMaps = anyMipMaps || t.texture->HasMipMap();
        allMipMaps = allMipMaps && t.texture->HasMipMap();
    }
    // CopyCompressed takes only the levels a source has, and PackTextureAtlas rebuilds mip maps
    // only for an uncompressed atlas, so a mix of textures with and without them goes the
    // uncompressed way.
    if (anyMipMaps && !allMipMaps)
        copyMode = kCopyUncompressed;

    std::vector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return int64_t(packed[a].width) * packed[a].height > int64_t(packed[b].width) * packed[b].height;
    });

    // The first guess is near square: three 256 x 256 textures cover 196608 pixels, the root is
    // 443, so the width becomes 512; 196608 / 512 = 384 raises the height to 512 as well. Both are
    // capped at maxSize.
    int64_t area = 0;
    for (const PackedTexture& t : packed)
        area += int64_t(t.width) * t.height;
    // An atlas is at least one pixel wide, so that empty textures still get a place.
    int width = std::max(std::min(maxSize, int(NextPowerOfTwo(uint32_t(std::sqrt(double(area)))))), 1);
    int height = std::min(int64_t(maxSize), int64_t(NextPowerOfTwo(uint32_t(std::min<int64_t>(area / width, INT32_MAX)))));
    height = std::max(height, 1);

    AtlasNode root;
    int attempts = 0;
    // The shorter side is doubled first, the height on a tie: 512 x 512, 512 x 1024, 1024 x 1024.
    // Once both sides are at maxSize the textures shrink instead.
    while (!PlaceAll(root, packed, order, width, height, copyMode != kCopyUncompressed, padding))
    {
        if (width == maxSize && height == maxSize)
        {
            for (PackedTexture& t : packed)
                if (t.width >= 5 && t.height >= 5)
                {
                    // Integer arithmetic takes 100 to 75 and then to 56. Textures with a side
                    // below 5 keep their size.
                    t.width = t.width * 3 / 4;
                    t.height = t.height * 3 / 4;
                }
            // Shrunk textures need scaling, which rules out block copies; this also drops the
            // 4-pixel alignment for the following tries.
            copyMode = kCopyUncompressed;
            if (++attempts >= kMaxShrinkAttempts)
                return false;
        }
        // Growing stops at the maximum, also when the maximum is not a power of two.
        else if (width == maxSize)
            height = std::min(height * 2, maxSize);
        else if (height == maxSize)
            width = std::min(width * 2, maxSize);
        else if (width >= height)
            height = std::min(height * 2, maxSize);
        else
            width = std::min(width * 2, maxSize);
    }

    const float atlasWidth = float(width), atlasHeight = float(height);
    for (int i = 0; i < count; ++i)
    {
        const PackedTexture& t = packed[i];
        const float x = t.node->x, y = t.node->y;
        // The rectangle spans the texture's own size, without padding: 64 wide at x = 128 in a
        // 256-wide atlas gives 0.5 and 0.25.
        outRects[i] = Rectf(x / atlasWidth, y / atlasHeight, (float(t.width) + x) / atlasWidth - x / atlasWidth,
                            (float(t.height) + y) / atlasHeight - y / atlasHeight);
    }

    const int format = ChooseAtlasFormat(copyMode, all16Bit);
    const int options = initOptions | (anyMipMaps ? kTextureInitMipMaps : 0);
    // The atlas is touched only now, after placement succeeded, so textures that cannot be placed
    // leave its old contents alone.
    if (!atlas->InitTexture(width, height, format, options, 1, 0) || atlas->GetRawImageData() == nullptr)
        return false;

    if (copyMode != kCopyUncompressed)
        CopyCompressed(*atlas, packed, order);
    else
        CopyUncompressed(*atlas, packed, order, padding);
    return true;
}

bool PackTextureAtlas(Texture2D* atlas, int maxSize, int count, Texture2D* const* textures, Rectf* outRects,
                      int padding, bool upload, bool markNoLongerReadable)
{
    maxSize = std::min(maxSize, GetDeviceCaps().maxTextureSize);

    std::vector<Texture2D*> distinct;
    std::vector<int> distinctIndex(std::max(count, 0), -1);
    for (int i = 0; i < count; ++i)
    {
        if (textures[i] == nullptr)
        {
            outRects[i] = Rectf(0, 0, 0, 0);
            continue;
        }
        auto found = std::find(distinct.begin(), distinct.end(), textures[i]);
        // For a new texture, found is the end, and its distance is exactly the index that
        // push_back fills next. Inputs A, null, B, A give 0, -1, 1, 0.
        distinctIndex[i] = int(found - distinct.begin());
        if (found == distinct.end())
            distinct.push_back(textures[i]);
    }

    if (!distinct.empty())
    {
        std::vector<Rectf> distinctRects(distinct.size());
        // The packing writes its rectangles before it initialises the atlas and can still fail
        // after that, so it gets a temporary array.
        if (!PackUniqueTexturesIntoAtlas(atlas, maxSize, int(distinct.size()), distinct.data(), distinctRects.data(),
                                         padding, upload ? kTextureInitNone : kTextureInitKeepPrevious))
            return false;
        for (int i = 0; i < count; ++i)
            if (distinctIndex[i] >= 0)
                outRects[i] = distinctRects[distinctIndex[i]];
    }

    if (!upload)
        return true;
    if (!IsCompressedTextureFormat(atlas->GetTextureFormat()))
        atlas->RebuildMipMap();
    if (markNoLongerReadable)
    {
        // Both flags are set before AwakeFromLoad, so that it runs with the final settings.
        atlas->SetIsReadable(false);
        atlas->SetIsUnreloadable(false);
    }
    atlas->AwakeFromLoad(kDefaultAwakeFromLoad);
    return true;
}
