/*
 * Keeps texture pixels in plain memory as the default storage, and finishes command buffers.
 * TextureCreated makes one zeroed byte array for all levels and slices; ReplaceRegion and GetBytes
 * copy block rows into and out of it, both through DescribeRows, so that they agree on the layout.
 * For a texture without pixels both copies do nothing, so a backend that stores textures elsewhere
 * has to override them too. CompleteCommandBuffer is called once the work is done: it runs the
 * handlers, then lets go of what the buffer held.
 */
#include "Platform/Metal/Backend.h"

#include <cstring>

#include "Platform/Metal/Commands.h"
#include "Platform/Metal/Objects.h"

namespace mtl
{
void Backend::TextureCreated(TextureObject& texture)
{
    uint64_t bytes = 0;
    for (uint64_t level = 0; level < texture.description.mipmapLevelCount; ++level)
        bytes += texture.ImageBytes(level) * texture.SliceCount();
    texture.pixels.assign(bytes, 0);
}

namespace
{
// Where the region's block rows lie in the texture's pixels and in the caller's bytes.
struct BlockRows
{
    FormatBlock block;
    uint64_t rowBytes = 0;     // the region's bytes of one block row
    uint64_t rowCount = 0;     // block rows of the region
    // The step from one block row to the next in the texture, while rowBytes is how much of a row
    // is copied.
    uint64_t levelRowBytes = 0;
    uint64_t levelRows = 0;
    uint64_t firstBlockX = 0;
    uint64_t firstBlockY = 0;
};

// Converts a region in texels to block rows. False means there is nothing to copy to or from: the
// format has no block description, or the texture holds no pixels.
bool DescribeRows(const TextureObject& texture, const Region& region, uint64_t level, BlockRows& rows)
{
    const uint32_t format = texture.description.pixelFormat;
    if (!GetFormatBlock(format, rows.block) || texture.pixels.empty())
        return false;
    const FormatBlock& b = rows.block;
    rows.levelRowBytes = RowBytesOf(format, texture.LevelWidth(level));
    rows.levelRows = BlockCount(texture.LevelHeight(level), b.height, b.minimumBlocks);
    // The division rounds down, so an origin belongs on a block boundary: with blocks 4 wide, x 8
    // is block 2.
    rows.firstBlockX = region.origin.x / b.width;
    rows.firstBlockY = region.origin.y / b.height;
    // A region that reaches the level's edge covers its last (partial or minimum) block.
    const bool toRight = region.origin.x + region.size.width >= texture.LevelWidth(level);
    const bool toBottom = region.origin.y + region.size.height >= texture.LevelHeight(level);
    // Example: a level 10 texels wide takes 3 blocks of width 4. A region from x 8 with width 2
    // reaches the edge and gets 3 - 2 = 1 block, where 2 / 4 would give 0.
    const uint64_t across = toRight ? BlockCount(texture.LevelWidth(level), b.width, b.minimumBlocks) - rows.firstBlockX
                                    : region.size.width / b.width;
    rows.rowCount = toBottom ? rows.levelRows - rows.firstBlockY : region.size.height / b.height;
    rows.rowBytes = across * b.bytes;
    return true;
}
}  // namespace

void Backend::ReplaceRegion(TextureObject& texture, const Region& region, uint64_t level, uint64_t slice,
                            const uint8_t* bytes, uint64_t bytesPerRow, uint64_t bytesPerImage)
{
    BlockRows rows;
    if (!DescribeRows(texture, region, level, rows))
        return;
    // Zero means that the caller's rows are tightly packed.
    if (bytesPerRow == 0)
        bytesPerRow = rows.rowBytes;
    if (bytesPerImage == 0)
        bytesPerImage = bytesPerRow * rows.rowCount;
    uint8_t* image = texture.pixels.data() + texture.ImageOffset(level, slice);
    const uint64_t sliceBytes = rows.levelRowBytes * rows.levelRows;
    for (uint64_t z = 0; z < region.size.depth; ++z)
        for (uint64_t row = 0; row < rows.rowCount; ++row)
        {
            uint8_t* destination = image + (region.origin.z + z) * sliceBytes +
                                   (rows.firstBlockY + row) * rows.levelRowBytes + rows.firstBlockX * rows.block.bytes;
            std::memcpy(destination, bytes + z * bytesPerImage + row * bytesPerRow, rows.rowBytes);
        }
}

void Backend::GetBytes(TextureObject& texture, uint8_t* bytes, uint64_t bytesPerRow, uint64_t bytesPerImage,
                       const Region& region, uint64_t level, uint64_t slice)
{
    BlockRows rows;
    if (!DescribeRows(texture, region, level, rows))
        return;
    if (bytesPerRow == 0)
        bytesPerRow = rows.rowBytes;
    if (bytesPerImage == 0)
        bytesPerImage = bytesPerRow * rows.rowCount;
    const uint8_t* image = texture.pixels.data() + texture.ImageOffset(level, slice);
    const uint64_t sliceBytes = rows.levelRowBytes * rows.levelRows;
    for (uint64_t z = 0; z < region.size.depth; ++z)
        for (uint64_t row = 0; row < rows.rowCount; ++row)
            std::memcpy(bytes + z * bytesPerImage + row * bytesPerRow,
                        image + (region.origin.z + z) * sliceBytes + (rows.firstBlockY + row) * rows.levelRowBytes +
                            rows.firstBlockX * rows.block.bytes,
                        rows.rowBytes);
}

void CompleteCommandBuffer(CommandBufferObject& commandBuffer)
{
    // A second completion stops here, so no handler runs twice.
    if (commandBuffer.status == kCommandBufferStatusCompleted)
        return;
    commandBuffer.status = kCommandBufferStatusCompleted;
    // Adopt takes over a reference without adding one, so one is added first. The handle keeps the
    // buffer alive through the handlers and the clearing below, whatever the handlers release.
    commandBuffer.Retain();
    CommandBuffer handle(ObjectRef::Adopt(&commandBuffer));
    std::vector<std::function<void(CommandBuffer&)>> handlers;
    // Walks a list of its own, which is destroyed at the end of this call with all the handlers
    // captured.
    handlers.swap(commandBuffer.completedHandlers);
    for (auto& handler : handlers)
        handler(handle);
    // The work is done: the resources it used need no longer live for it.
    commandBuffer.commands.clear();
    commandBuffer.drawablesToPresent.clear();
}
}  // namespace mtl
