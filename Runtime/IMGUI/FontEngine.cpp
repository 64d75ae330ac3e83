/*
 * Runs one FreeType library for the process, with its memory taken from the font label through
 * three callbacks. StartFontServices creates the library and StopFontServices tears it down, and
 * the getters hand out the shared library and conversion bitmap in between. Stopping also bumps
 * the library generation and drops the font lookup, so that face caches notice their faces are
 * gone. The two provider setters drop that lookup too, since it is built from what the providers
 * return.
 */
#include "Runtime/IMGUI/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/IMGUI/FontFaceCache.h"

namespace
{
FT_Library g_Library = nullptr;
FT_Memory g_Memory = nullptr;
bool g_Started = false;
bool g_ConversionBitmapMade = false;
FT_Bitmap g_ConversionBitmap;
FontFolderProvider g_FolderProvider = nullptr;
FontFolderProvider g_FallbackProvider = nullptr;

void* FontAllocate(FT_Memory, long size)
{
    if (size <= 0)
        return nullptr;
    return AllocateWithLabel(static_cast<size_t>(size), 16, kMemFont, kAllocateOptionReturnNullIfOutOfMemory);
}

void FontFree(FT_Memory, void* block)
{
    FreeWithLabel(block, kMemFont);
}

void* FontReallocate(FT_Memory, long, long newSize, void* block)
{
    if (newSize <= 0)
        return nullptr;
    return ReallocateWithLabel(block, static_cast<size_t>(newSize), 16, kMemFont,
                               kAllocateOptionReturnNullIfOutOfMemory);
}

int InitializeFreeTypeLibrary(FT_Library* library)
{
    // The memory record must outlive the library, which allocates and frees through it, so it
    // comes from the heap and is kept in g_Memory.
    FT_Memory memory = static_cast<FT_Memory>(
        AllocateWithLabel(sizeof(*memory), 16, kMemFont, kAllocateOptionReturnNullIfOutOfMemory));
    if (memory == nullptr)
    {
        ErrorString("FT_Init_FreeType: cannot allocate memory manager");
        return FT_Err_Out_Of_Memory;
    }
    memory->user = nullptr;
    memory->alloc = FontAllocate;
    memory->free = FontFree;
    memory->realloc = FontReallocate;
    const FT_Error error = FT_New_Library(memory, library);
    if (error != 0)
    {
        FreeWithLabel(memory, kMemFont);
        *library = nullptr;
        return error;
    }
    // FT_New_Library registers no modules, so without this call the library has no font drivers
    // and opens no font.
    FT_Add_Default_Modules(*library);
    g_Memory = memory;
    return 0;
}

void ShutdownFreeTypeLibrary()
{
    if (g_Library == nullptr)
        return;
    // Closes every face still open.
    FT_Done_Library(g_Library);
    // Freed after FT_Done_Library, which still releases its blocks through this record and does
    // not free the record itself.
    FreeWithLabel(g_Memory, kMemFont);
    g_Library = nullptr;
    g_Memory = nullptr;
}
}  // namespace

void StartFontServices()
{
    if (g_Started)
        return;
    if (InitializeFreeTypeLibrary(&g_Library) != 0)
        ErrorString("Could not initialize FreeType");
    // Set even after a failed start: later calls then return early, and GetFreeTypeLibrary stays
    // null until services are stopped and started again.
    g_Started = true;
}

void StopFontServices()
{
    // The bitmap's buffer belongs to the library's memory, so it has to go before the library
    // does.
    if (g_ConversionBitmapMade && g_Library != nullptr)
        FT_Bitmap_Done(g_Library, &g_ConversionBitmap);
    g_ConversionBitmapMade = false;
    if (g_Started)
        ShutdownFreeTypeLibrary();
    g_Started = false;
    BumpFreeTypeLibraryGeneration();
    ResetSystemFontLookup();
}

bool AreFontServicesStarted()
{
    return g_Started;
}

FT_Library GetFreeTypeLibrary()
{
    return g_Library;
}

FT_Bitmap& GetFontConversionBitmap()
{
    if (!g_ConversionBitmapMade)
    {
        FT_Bitmap_Init(&g_ConversionBitmap);
        g_ConversionBitmapMade = true;
    }
    return g_ConversionBitmap;
}

void SetSystemFontFolderProvider(FontFolderProvider provider)
{
    g_FolderProvider = provider;
    ResetSystemFontLookup();
}

void SetPlatformFallbackFontProvider(FontFolderProvider provider)
{
    g_FallbackProvider = provider;
    ResetSystemFontLookup();
}

std::vector<std::string> GetSystemFontDirectories()
{
    return g_FolderProvider != nullptr ? g_FolderProvider() : std::vector<std::string>();
}

std::vector<std::string> GetPlatformFallbackFontNames()
{
    return g_FallbackProvider != nullptr ? g_FallbackProvider() : std::vector<std::string>();
}
