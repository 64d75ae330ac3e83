/*
 * Finds a FreeType face that has a given character and keeps opened faces per font.
 * FindFaceForCharacter goes through the candidate names, and each attempt reaches
 * FontFaceCache::GetFace, which looks in the cache itself, then in the fallback fonts' caches,
 * then in a map of installed fonts. That map and the fallback names are built on first use and
 * shared by all caches until ResetSystemFontLookup drops them. A generation number, compared with
 * the one a cache recorded, tells whether its face pointers still belong to the running library.
 */
#include "Runtime/IMGUI/FontFaceCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/FontEngine.h"
#include "Runtime/Objects/PPtr.h"

namespace
{
std::unique_ptr<std::map<FaceKey, SystemFontLocation>> g_SystemFontMap;
std::unique_ptr<std::vector<std::string>> g_FallbackNames;
// Starts above the 0 of a new cache, so a cache counts as stale until SetFace stores its first
// entry.
int g_LibraryGeneration = 1;

// FreeType has these bits the other way round, italic 1 and bold 2, so the flags cannot be used as
// a style directly: a FreeType value of 1 becomes style 2.
int32_t StyleFromFlags(long styleFlags)
{
    return ((styleFlags & FT_STYLE_FLAG_BOLD) != 0 ? 1 : 0) | ((styleFlags & FT_STYLE_FLAG_ITALIC) != 0 ? 2 : 0);
}

const char* CanonicalStyleName(int32_t style)
{
    static const char* const kNames[4] = {"Regular", "Bold", "Italic", "Bold Italic"};
    return kNames[style & 3];
}

struct FaceDescription
{
    std::string family;
    std::string styleName;
    long styleFlags = 0;
    long faceFlags = 0;
};

// Opens the face just long enough to copy its description; the strings are copied because
// FT_Done_Face frees the originals. The face count is set even when the face has no family name
// and the result is false, so a caller can go on to the file's other faces.
bool ReadFaceDescription(const std::string& path, int32_t faceIndex, FaceDescription& out, long& faceCount)
{
    FT_Library library = GetFreeTypeLibrary();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, path.c_str(), faceIndex, &face) != 0)
        return false;
    faceCount = face->num_faces;
    const bool named = face->family_name != nullptr;
    if (named)
    {
        out.family = face->family_name;
        out.styleName = face->style_name != nullptr ? face->style_name : "";
        out.styleFlags = face->style_flags;
        out.faceFlags = face->face_flags;
    }
    FT_Done_Face(face);
    return named;
}

// Sorted because directory iteration has no defined order, and the order of files decides which
// face wins a key in BuildSystemFontMap. A folder that cannot be read gives an empty list instead
// of an exception.
std::vector<std::string> SortedEntries(const std::string& directory)
{
    std::vector<std::string> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path().string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Depth first; the canonical paths already walked stop a link back to an ancestor.
void AddSubdirectories(const std::string& directory, std::vector<std::string>& list, std::set<std::string>& walked)
{
    for (const std::string& entry : SortedEntries(directory))
    {
        std::error_code error;
        if (!std::filesystem::is_directory(entry, error))
            continue;
        // Compared by canonical path but listed by the path it was reached through. The insertion
        // comes before the recursion, so a link to a folder being walked is already known and ends
        // there.
        const std::string canonical = std::filesystem::canonical(entry, error).string();
        if (error || !walked.insert(canonical).second)
            continue;
        list.push_back(entry);
        AddSubdirectories(entry, list, walked);
    }
}

std::string LowerExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    // A dot followed by a slash belongs to a folder name: "fonts.d/readme" has no extension, while
    // "fonts.d/Arial.TTF" gives "ttf".
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return std::string();
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

void BuildSystemFontMap()
{
    g_SystemFontMap = std::make_unique<std::map<FaceKey, SystemFontLocation>>();
    for (const std::string& path : ListSystemFontFiles())
    {
        // One face is assumed until the file is opened; the first read then replaces the count, so
        // a collection of three faces runs j from 0 to 2. A file that fails to open leaves it at 1
        // and the loop ends.
        long faceCount = 1;
        for (int32_t j = 0; j < faceCount; ++j)
        {
            FaceDescription description;
            if (!ReadFaceDescription(path, j, description, faceCount) ||
                (description.faceFlags & FT_FACE_FLAG_SCALABLE) == 0)
                continue;
            const FaceKey key{description.family, StyleFromFlags(description.styleFlags)};
            auto found = g_SystemFontMap->find(key);
            // The first face found keeps the key unless a later one carries the plain style name.
            // A "Light" and a "Regular" face of one family can both have style 0; if "Light" comes
            // first, "Regular" still replaces it, but not the other way round.
            if (found == g_SystemFontMap->end())
                g_SystemFontMap->emplace(key, SystemFontLocation{path, j});
            else if ((found->second.path != path || found->second.faceIndex != j) &&
                     description.styleName == CanonicalStyleName(key.style))
                found->second = SystemFontLocation{path, j};
        }
    }
}

// The face's glyph index of the code when it has one, else 0.
FT_UInt GlyphIndexIn(FT_Face face, uint32_t code)
{
    return face != nullptr ? FT_Get_Char_Index(face, code) : 0;
}

// Removes the first occurrence of a part of the name; true when it was there.
bool RemoveFirst(std::string& name, const char* part)
{
    const size_t at = name.find(part);
    if (at == std::string::npos)
        return false;
    name.erase(at, std::char_traits<char>::length(part));
    return true;
}
}  // namespace

FontFaceCache::~FontFaceCache()
{
    Close();
}

void FontFaceCache::Close()
{
    // Faces of a stopped library were closed with it.
    if (m_LibraryGeneration == g_LibraryGeneration && GetFreeTypeLibrary() != nullptr)
        for (auto& entry : m_Faces)
            if (entry.second != nullptr)
                FT_Done_Face(entry.second);
    m_Faces.clear();
}

void FontFaceCache::SetFace(const FaceKey& key, FT_Face face)
{
    // An empty map takes on the current generation with its first entry. GetFace relies on this:
    // it empties a stale map, and the face it then opens marks the cache as current.
    if (m_Faces.empty())
        m_LibraryGeneration = g_LibraryGeneration;
    auto found = m_Faces.find(key);
    if (found != m_Faces.end())
    {
        // Setting the same face again must not close it, as the entry would then point to a freed
        // face.
        if (found->second != nullptr && found->second != face)
            FT_Done_Face(found->second);
        found->second = face;
        return;
    }
    m_Faces.emplace(key, face);
}

// True with a null face means that an earlier open of this key failed, which is different from a
// key that was never tried.
bool FontFaceCache::Find(const FaceKey& key, FT_Face& face) const
{
    if (m_LibraryGeneration != g_LibraryGeneration)
        return false;
    auto found = m_Faces.find(key);
    if (found == m_Faces.end())
        return false;
    face = found->second;
    return true;
}

FT_Face FontFaceCache::GetFace(const FaceKey& key, const std::vector<int32_t>& fallbackFonts)
{
    // These pointers died with the stopped library, so they are dropped without FT_Done_Face.
    if (m_LibraryGeneration != g_LibraryGeneration)
        m_Faces.clear();
    FT_Face face = nullptr;
    if (Find(key, face))
        return face;
    for (int32_t fallbackID : fallbackFonts)
        if (Font* fallback = PPtr<Font>(fallbackID).Get())
            if (fallback->GetFaceCache().Find(key, face))
                return face;
    const std::map<FaceKey, SystemFontLocation>& systemFonts = GetSystemFontMap();
    auto found = systemFonts.find(key);
    FT_Library library = GetFreeTypeLibrary();
    // A missing family or library is not cached, so the key is tried again on the next call; only
    // the result of an actual open is stored.
    if (found == systemFonts.end() || library == nullptr)
        return nullptr;
    if (FT_New_Face(library, found->second.path.c_str(), found->second.faceIndex, &face) != 0)
        face = nullptr;
    SetFace(key, face);
    return face;
}

FT_Face FindFaceWithCharacter(FontFaceCache& cache, const FaceKey& key, const std::vector<int32_t>& fallbackFonts,
                              uint32_t code, FT_UInt* glyphIndex)
{
    FT_Face face = cache.GetFace(key, fallbackFonts);
    FT_UInt index = GlyphIndexIn(face, code);
    // FreeType gives index 0 for a character the face lacks. A styled face without it, or no
    // styled face at all, falls back to the regular style of the same name.
    if (index == 0 && key.style != 0)
    {
        face = cache.GetFace(FaceKey{key.name, 0}, fallbackFonts);
        index = GlyphIndexIn(face, code);
    }
    if (index == 0)
        return nullptr;
    if (glyphIndex != nullptr)
        *glyphIndex = index;
    return face;
}

FT_Face FindFaceForCharacter(FontFaceCache& cache, const std::vector<std::string>& names,
                             const std::vector<int32_t>& fallbackFonts, int32_t style, uint32_t code,
                             FT_UInt* glyphIndex)
{
    for (const std::string& name : names)
    {
        if (FT_Face face = FindFaceWithCharacter(cache, FaceKey{name, style}, fallbackFonts, code, glyphIndex))
            return face;
        // Turns a full face name into a family and style: "Arial Bold Italic" with style 0 becomes
        // "Arial" with style 3. The name as given is tried first, since a family may really
        // contain these words.
        FaceKey derived{name, style};
        if (RemoveFirst(derived.name, " Bold"))
            derived.style |= 1;
        if (RemoveFirst(derived.name, " Italic"))
            derived.style |= 2;
        if (FT_Face face = FindFaceWithCharacter(cache, derived, fallbackFonts, code, glyphIndex))
            return face;
    }
    for (const std::string& name : GetFallbackFontNames())
        if (FT_Face face = FindFaceWithCharacter(cache, FaceKey{name, style}, fallbackFonts, code, glyphIndex))
            return face;
    return nullptr;
}

// The order is the search order, with "LastResort" behind the platform's names. The reference is
// valid until ResetSystemFontLookup.
const std::vector<std::string>& GetFallbackFontNames()
{
    if (g_FallbackNames == nullptr)
    {
        g_FallbackNames = std::make_unique<std::vector<std::string>>(std::vector<std::string>{
            "Arial", "Arial Unicode MS", "Microsoft Sans Serif", "Microsoft YaHei", "Gulim", "MS Gothic"});
        for (const std::string& name : GetPlatformFallbackFontNames())
            g_FallbackNames->push_back(name);
        g_FallbackNames->push_back("LastResort");
    }
    return *g_FallbackNames;
}

const std::map<FaceKey, SystemFontLocation>& GetSystemFontMap()
{
    if (g_SystemFontMap == nullptr)
        BuildSystemFontMap();
    return *g_SystemFontMap;
}

std::vector<std::string> ListSystemFontFiles()
{
    std::vector<std::string> directories;
    std::set<std::string> walked;
    for (const std::string& directory : GetSystemFontDirectories())
    {
        std::error_code error;
        const std::string canonical = std::filesystem::canonical(directory, error).string();
        // A folder whose canonical path cannot be found is still listed; if it does not exist, it
        // simply yields no entries.
        if (!error && !walked.insert(canonical).second)
            continue;
        directories.push_back(directory);
        AddSubdirectories(directory, directories, walked);
    }
    std::vector<std::string> files;
    for (const std::string& directory : directories)
        for (const std::string& entry : SortedEntries(directory))
        {
            const std::string extension = LowerExtension(entry);
            if (extension == "ttf" || extension == "ttc" || extension == "otf" || extension == "dfont")
                files.push_back(entry);
        }
    return files;
}

// Destroys the objects that GetSystemFontMap and GetFallbackFontNames return by reference, so no
// caller may hold one across this call.
void ResetSystemFontLookup()
{
    g_SystemFontMap.reset();
    g_FallbackNames.reset();
}

int GetFreeTypeLibraryGeneration()
{
    return g_LibraryGeneration;
}

void BumpFreeTypeLibraryGeneration()
{
    ++g_LibraryGeneration;
}
