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

void Backend::ReplaceRegion(TextureObject& texture, const Region& region, uint64_t level, uint64_t slice,
                            const uint8_t* bytes, uint64_t bytesPerRow, uint64_t bytesPerImage)
{
    const uint64_t pixel = BytesPerPixel(texture.description.pixelFormat);
    if (pixel == 0 || texture.pixels.empty())
        return;
    const uint64_t width = texture.LevelWidth(level);
    const uint64_t height = texture.LevelHeight(level);
    uint8_t* image = texture.pixels.data() + texture.ImageOffset(level, slice);
    for (uint64_t z = 0; z < region.size.depth; ++z)
        for (uint64_t row = 0; row < region.size.height; ++row)
        {
            const uint64_t y = region.origin.y + row;
            uint8_t* destination = image + (((region.origin.z + z) * height + y) * width + region.origin.x) * pixel;
            std::memcpy(destination, bytes + z * bytesPerImage + row * bytesPerRow, region.size.width * pixel);
        }
}

void Backend::GetBytes(TextureObject& texture, uint8_t* bytes, uint64_t bytesPerRow, const Region& region,
                       uint64_t level)
{
    const uint64_t pixel = BytesPerPixel(texture.description.pixelFormat);
    if (pixel == 0 || texture.pixels.empty())
        return;
    const uint64_t width = texture.LevelWidth(level);
    const uint8_t* image = texture.pixels.data() + texture.ImageOffset(level, 0);
    for (uint64_t row = 0; row < region.size.height; ++row)
        std::memcpy(bytes + row * bytesPerRow, image + ((region.origin.y + row) * width + region.origin.x) * pixel,
                    region.size.width * pixel);
}

void CompleteCommandBuffer(CommandBufferObject& commandBuffer)
{
    if (commandBuffer.status == kCommandBufferStatusCompleted)
        return;
    commandBuffer.status = kCommandBufferStatusCompleted;
    commandBuffer.Retain();
    CommandBuffer handle(ObjectRef::Adopt(&commandBuffer));
    std::vector<std::function<void(CommandBuffer&)>> handlers;
    handlers.swap(commandBuffer.completedHandlers);
    for (auto& handler : handlers)
        handler(handle);
    // The work is done: the resources it used need no longer live for it.
    commandBuffer.commands.clear();
    commandBuffer.drawablesToPresent.clear();
}
}  // namespace mtl
