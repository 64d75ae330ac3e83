/*
 * Walks the font folders and turns the files found into face records, from two sources behind one
 * filter. ListInstalledFontFaces takes the sorted paths, asks the table by base name, and goes to
 * FreeType when the table lacks that name. Both routes end in AddFace, which drops faces that are
 * not scalable. The FreeType library is started by the first file that needs it and released after
 * the last, so a list answered wholly by the table never starts it.
 */
#include "Runtime/SystemFonts/SystemFontList.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

#include "Runtime/SystemFonts/SystemFontTable.h"

namespace
{
bool IsFontFile(const std::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    // The comparison is case-sensitive: a name ending in ".TTF" is not taken.
    return extension == ".ttf" || extension == ".ttc" || extension == ".otf" || extension == ".dfont";
}

void AddFace(std::vector<InstalledFontFace>& faces, const std::string& path, int32_t index, const std::string& family,
             const std::string& style, int32_t styleFlags, int32_t faceFlags)
{
    // One set of masks serves both sources, because FreeType uses the same bits: 1 for scalable
    // among the face flags, 1 for italic and 2 for bold among the style flags.
    if ((faceFlags & kSystemFontFaceScalable) == 0)
        return;
    faces.push_back(InstalledFontFace{path, index, family, style, (styleFlags & kSystemFontStyleBold) != 0,
                                      (styleFlags & kSystemFontStyleItalic) != 0});
}

void AddFacesFromTable(std::vector<InstalledFontFace>& faces, const std::string& path, SystemFontTable& table,
                       const std::string& baseName)
{
    // The count is the largest index plus one, so there may be gaps. With faces 0 and 2 held it is
    // 3, and the null for index 1 is skipped.
    const int32_t count = table.GetFaceCount(baseName);
    for (int32_t index = 0; index < count; ++index)
        if (const SystemFontFace* face = LookupSystemFontFace(table, baseName, index))
            AddFace(faces, path, index, face->familyName, face->styleName, face->styleFlags, face->faceFlags);
}

void AddFacesFromFreeType(std::vector<InstalledFontFace>& faces, const std::string& path, FT_Library library)
{
    // The real count is known only once a face is open, so 1 lets face 0 be tried and num_faces
    // then extends the loop.
    FT_Long count = 1;
    for (FT_Long index = 0; index < count; ++index)
    {
        FT_Face face = nullptr;
        // A file that cannot be opened adds nothing; a failure at a later index keeps the faces
        // already added.
        if (FT_New_Face(library, path.c_str(), index, &face) != 0)
            return;
        count = face->num_faces;
        // FreeType may report null names, from which a std::string must not be built. The names
        // belong to the face, so they are copied before FT_Done_Face.
        AddFace(faces, path, static_cast<int32_t>(index), face->family_name != nullptr ? face->family_name : "",
                face->style_name != nullptr ? face->style_name : "", static_cast<int32_t>(face->style_flags),
                static_cast<int32_t>(face->face_flags));
        FT_Done_Face(face);
    }
}
}  // namespace

std::string FontFileBaseName(const std::string& path) { return std::filesystem::path(path).stem().string(); }

std::vector<std::string> ListFontFiles(const std::vector<std::string>& folders)
{
    std::vector<std::string> files;
    for (const std::string& folder : folders)
    {
        // With an error code the walk does not throw: a folder that is missing or fails midway
        // just ends its own loop.
        std::error_code error;
        std::filesystem::recursive_directory_iterator it(
            folder, std::filesystem::directory_options::skip_permission_denied, error);
        const std::filesystem::recursive_directory_iterator end;
        for (; !error && it != end; it.increment(error))
            if (it->is_regular_file(error) && IsFontFile(it->path()))
                files.push_back(it->path().string());
    }
    // Overlapping folders yield the same path twice, and unique removes only neighbours, so the
    // sort must come first.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

std::vector<InstalledFontFace> ListInstalledFontFaces(const std::vector<std::string>& folders, SystemFontTable& table)
{
    std::vector<InstalledFontFace> faces;
    FT_Library library = nullptr;
    for (const std::string& path : ListFontFiles(folders))
    {
        const std::string baseName = FontFileBaseName(path);
        // The lookup of face 0 fills the table on first use.
        LookupSystemFontFace(table, baseName, 0);
        // Asks for the file, not for face 0, since the table may hold a file without that face.
        if (table.HasFile(baseName))
        {
            AddFacesFromTable(faces, path, table, baseName);
            continue;
        }
        // After a failed start the pointer is null again: this file is skipped and the next one
        // tries anew.
        if (library == nullptr && FT_Init_FreeType(&library) != 0)
            library = nullptr;
        if (library != nullptr)
            AddFacesFromFreeType(faces, path, library);
    }
    if (library != nullptr)
        FT_Done_FreeType(library);
    return faces;
}
