#pragma once
// The font system's list of installed faces: the font files ("ttf", "ttc",
// "otf", "dfont") under the system's font folders, and for each file its faces
// from index 0 while the index is below the face count. A file the system font
// table holds is described by the table; any other is opened with FreeType.
// Only scalable faces are listed. Files are walked in name order.

#include <cstdint>
#include <string>
#include <vector>

class SystemFontTable;

struct InstalledFontFace
{
    std::string path;
    int32_t faceIndex = 0;
    std::string familyName;
    std::string styleName;
    bool bold = false;
    bool italic = false;
};

std::vector<InstalledFontFace> ListInstalledFontFaces(const std::vector<std::string>& folders, SystemFontTable& table);
// The font files under the folders (and their subfolders), sorted.
std::vector<std::string> ListFontFiles(const std::vector<std::string>& folders);
// The file name without folder and extension.
std::string FontFileBaseName(const std::string& path);
