/*
 * Ties texture IDs to pool-allocated entries by storing the entry's address as the number in the
 * texture name map. Entries come from and return to MetalTextureEntryPool, so they must not be
 * deleted directly.
 */
#include "Runtime/GfxDevice/Metal/MetalTextureEntry.h"

#include "Runtime/GfxDevice/Metal/MetalTextureEntryPool.h"
#include "Runtime/GfxDevice/TextureNameMap.h"

MetalTextureEntry* FindMetalTextureEntry(TextureID id)
{
    return reinterpret_cast<MetalTextureEntry*>(uintptr_t(TextureNameMap::Lookup(id)));
}

MetalTextureEntry* SetNativeTextureObject(TextureID id, const mtl::Texture& texture)
{
    if (MetalTextureEntry* entry = FindMetalTextureEntry(id))
    {
        // Only the texture changes; the sampler key and the entry's address stay as they were.
        entry->texture = texture;
        return entry;
    }
    MetalTextureEntry* entry = CreateExternalTexture(texture);
    TextureNameMap::Register(id, reinterpret_cast<uintptr_t>(entry));
    return entry;
}

MetalTextureEntry* CreateExternalTexture(const mtl::Texture& texture)
{
    MetalTextureEntry* entry = MetalTextureEntryPool::Get().Allocate();
    entry->texture = texture;
    return entry;
}

bool RemoveNativeTextureObject(TextureID id)
{
    MetalTextureEntry* entry = FindMetalTextureEntry(id);
    if (entry == nullptr)
        return false;
    // The entry goes back to the pool first, and erasing the ID then removes the map's pointer to
    // it.
    MetalTextureEntryPool::Get().Free(entry);
    return TextureNameMap::Erase(id);
}
