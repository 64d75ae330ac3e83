#pragma once
// The system font table: for a font file's base name (its file name without
// folder and extension, compared exactly) and a face index from 0, the values
// FreeType would report for that face. The font system creates it empty; the
// shell's filler, installed at start-up, fills it on the first lookup, so
// that the font system can list the installed faces without opening every
// file. Main thread.

#include <cstdint>
#include <map>
#include <string>

struct SystemFontFace
{
    std::string familyName;
    std::string styleName;
    // Bit 0 italic, bit 1 bold.
    int32_t styleFlags = 0;
    // 0x1 scalable, 0x2 fixed sizes, 0x4 fixed width, 0x8 SFNT, 0x10 horizontal metrics, ...
    int32_t faceFlags = 0;
};

enum
{
    kSystemFontStyleItalic = 1,
    kSystemFontStyleBold = 2,
    kSystemFontFaceScalable = 0x1,
    kSystemFontFaceFixedSizes = 0x2,
    kSystemFontFaceFixedWidth = 0x4,
    kSystemFontFaceSfnt = 0x8,
    kSystemFontFaceHorizontal = 0x10,
};

class SystemFontTable
{
public:
    // Makes the file's entry when missing, then makes or overwrites the face's record.
    void AddSystemFontFace(const std::string& baseName, int32_t faceIndex, const std::string& familyName,
                           const std::string& styleName, int32_t styleFlags, int32_t faceFlags);
    bool HasFile(const std::string& baseName) const;
    // Null when the file or the face is not held.
    const SystemFontFace* GetFace(const std::string& baseName, int32_t faceIndex) const;
    // The largest face index plus one; 0 for a file not held.
    int32_t GetFaceCount(const std::string& baseName) const;
    size_t GetFileCount() const { return m_Files.size(); }
    size_t GetTotalFaceCount() const;
    bool IsEmpty() const { return m_Files.empty(); }

    const std::map<std::string, std::map<int32_t, SystemFontFace>>& GetFiles() const { return m_Files; }

private:
    std::map<std::string, std::map<int32_t, SystemFontFace>> m_Files;
};

// What fills an empty table (the shell's); null leaves tables empty.
typedef void (*SystemFontTableFiller)(SystemFontTable& table);
void SetSystemFontTableFiller(SystemFontTableFiller filler);

// Fills the table when it is empty, then answers the face record; null when
// the table does not know the file or the face.
const SystemFontFace* LookupSystemFontFace(SystemFontTable& table, const std::string& baseName, int32_t faceIndex);
