#pragma once
// The FreeType faces a dynamic font renders with, by family name and style,
// and the lookup of the face that has a character: the font's own names
// (also without a " Bold" or " Italic" in them), its fallback fonts' faces,
// the installed font files, then a fixed list of fallback families.
// Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
typedef unsigned int FT_UInt;

struct FaceKey
{
    std::string name;
    // Bit 0 bold, bit 1 italic.
    int32_t style = 0;

    bool operator<(const FaceKey& other) const
    {
        const int order = name.compare(other.name);
        return order != 0 ? order < 0 : style < other.style;
    }
};

class FontFaceCache
{
public:
    FontFaceCache() = default;
    ~FontFaceCache();
    FontFaceCache(const FontFaceCache&) = delete;
    FontFaceCache& operator=(const FontFaceCache&) = delete;

    // The cached entry, else a fallback font's entry, else an installed face
    // opened into this cache (a failed open stays cached as null).
    FT_Face GetFace(const FaceKey& key, const std::vector<int32_t>& fallbackFonts);
    // Takes ownership; replaces (and closes) an earlier face of the key.
    void SetFace(const FaceKey& key, FT_Face face);
    bool Find(const FaceKey& key, FT_Face& face) const;
    void Close();
    size_t GetFaceCount() const { return m_Faces.size(); }

private:
    std::map<FaceKey, FT_Face> m_Faces;
    // The library the faces were opened with; a stopped library closed them.
    int m_LibraryGeneration = 0;
};

// Both give the found face's glyph index of the code through glyphIndex when it is not null.
FT_Face FindFaceWithCharacter(FontFaceCache& cache, const FaceKey& key, const std::vector<int32_t>& fallbackFonts,
                              uint32_t code, FT_UInt* glyphIndex = nullptr);
FT_Face FindFaceForCharacter(FontFaceCache& cache, const std::vector<std::string>& names,
                             const std::vector<int32_t>& fallbackFonts, int32_t style, uint32_t code,
                             FT_UInt* glyphIndex = nullptr);
// The fixed fallback families around the platform's.
const std::vector<std::string>& GetFallbackFontNames();

// Installed faces: path and face index by key.
struct SystemFontLocation
{
    std::string path;
    int32_t faceIndex = 0;
};
const std::map<FaceKey, SystemFontLocation>& GetSystemFontMap();
// Font files under the installed font folders and their subfolders; a folder
// reached twice (through a link) is walked once.
std::vector<std::string> ListSystemFontFiles();
// Forgets the installed-font map and the fallback names (built again on use).
void ResetSystemFontLookup();
// Bumped whenever the FreeType library stops, so that caches know their faces are gone.
int GetFreeTypeLibraryGeneration();
void BumpFreeTypeLibraryGeneration();
