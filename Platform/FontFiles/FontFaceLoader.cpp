/*
 * Opens and closes FreeType faces under one process-wide mutex, which also guards the making of
 * the shared library. The handle's deleter takes the same mutex, so a face must not be released by
 * code that already holds it.
 */
#include "Platform/FontFiles/FontFaceLoader.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace fontfiles
{
namespace fontfaceloader_detail
{
std::mutex& LibraryLock()
{
    static std::mutex lock;
    return lock;
}

// Made under the lock; never freed, as faces may outlive any owner of it.
FT_Library Library()
{
    static FT_Library library = nullptr;
    // A failed start leaves the pointer null, so the next open tries again.
    if (library == nullptr && FT_Init_FreeType(&library) != 0)
        library = nullptr;
    return library;
}
}  // namespace fontfaceloader_detail

void FontFaceCloser::operator()(FT_FaceRec_* face) const
{
    const std::lock_guard<std::mutex> hold(fontfaceloader_detail::LibraryLock());
    FT_Done_Face(face);
}

FontFaceHandle OpenFontFace(const std::string& path, std::string& error)
{
    const std::lock_guard<std::mutex> hold(fontfaceloader_detail::LibraryLock());
    FT_Library library = fontfaceloader_detail::Library();
    if (library == nullptr)
    {
        error = "FreeType could not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
    {
        error = "not a readable font file: " + path;
        return nullptr;
    }
    if (face->units_per_EM == 0)
    {
        // The lock is held here, so the face is closed directly; going through FontFaceCloser
        // would lock the same mutex twice.
        FT_Done_Face(face);
        error = "not a scalable font file: " + path;
        return nullptr;
    }
    return FontFaceHandle(face);
}
}  // namespace fontfiles
