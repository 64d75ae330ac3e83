/*
 * Copies fontconfig's list of fonts into the system font table and reads out its font folders.
 * Both go through Configuration, which prefers the configuration held in g_TestConfig. The small
 * readers turn a property missing from a pattern into an empty string, a fallback or false, so an
 * incomplete font does not stop the listing. This code owns g_TestConfig: UseFontConfigurationFile
 * sets it and UseSystemFontConfiguration destroys it.
 */
#include "Classes/SystemFontConfig.h"

#include <fontconfig/fontconfig.h>

#include "Runtime/SystemFonts/SystemFontList.h"
#include "Runtime/SystemFonts/SystemFontTable.h"

namespace
{
FcConfig* g_TestConfig = nullptr;

// The configuration in force: a test's, else fontconfig's current one (loaded on first use).
FcConfig* Configuration()
{
    if (g_TestConfig != nullptr)
        return g_TestConfig;
    if (!FcInit())
        return nullptr;
    // Borrowed from fontconfig without a reference of its own, so callers must not destroy it.
    return FcConfigGetCurrent();
}

std::string StringAt(FcPattern* pattern, const char* object)
{
    // The characters belong to the pattern, hence the copy. Index 0 takes the first value where a
    // property has several, as with family names.
    FcChar8* value = nullptr;
    return FcPatternGetString(pattern, object, 0, &value) == FcResultMatch && value != nullptr
               ? std::string(reinterpret_cast<const char*>(value))
               : std::string();
}

int IntegerAt(FcPattern* pattern, const char* object, int fallback)
{
    int value = fallback;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

bool BoolAt(FcPattern* pattern, const char* object)
{
    FcBool value = FcFalse;
    return FcPatternGetBool(pattern, object, 0, &value) == FcResultMatch && value != FcFalse;
}

int32_t FaceFlags(FcPattern* pattern)
{
    int32_t flags = 0;
    const bool scalable = BoolAt(pattern, FC_SCALABLE);
    if (scalable)
        flags |= kSystemFontFaceScalable | kSystemFontFaceHorizontal;
    else
        flags |= kSystemFontFaceFixedSizes;
    // A missing spacing counts as proportional, and only exactly FC_MONO sets the flag.
    if (IntegerAt(pattern, FC_SPACING, FC_PROPORTIONAL) == FC_MONO)
        flags |= kSystemFontFaceFixedWidth;
    const std::string format = StringAt(pattern, FC_FONTFORMAT);
    if (format == "TrueType" || format == "CFF")
        flags |= kSystemFontFaceSfnt;
    return flags;
}

int32_t StyleFlags(FcPattern* pattern)
{
    int32_t flags = 0;
    // Italic and oblique slants both count as italic; a font without a slant counts as roman.
    if (IntegerAt(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN)
        flags |= kSystemFontStyleItalic;
    // Semi-bold (180) stays below the bold limit of 200, while extra-bold (205) passes it.
    if (IntegerAt(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_BOLD)
        flags |= kSystemFontStyleBold;
    return flags;
}
}  // namespace

void FillSystemFontTable(SystemFontTable& table)
{
    if (!table.IsEmpty())
        return;
    FcConfig* config = Configuration();
    if (config == nullptr)
        return;
    // An empty pattern matches every font.
    FcPattern* all = FcPatternCreate();
    // Each property read in the loop, StyleFlags or FaceFlags must be listed here, or it comes
    // back as missing. The cast gives the closing null the width of a pointer, which a variadic
    // call needs.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, FC_SLANT, FC_WEIGHT, FC_SCALABLE,
                                            FC_SPACING, FC_FONTFORMAT, static_cast<char*>(nullptr));
    FcFontSet* fonts = FcFontList(config, all, objects);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i)
    {
        FcPattern* font = fonts->fonts[i];
        const std::string file = StringAt(font, FC_FILE);
        // Index 1, the second face of a collection, is kept; 65537 has 1 in its upper half and is
        // skipped.
        const int index = IntegerAt(font, FC_INDEX, 0);
        // The upper half numbers a variable font's named instances.
        if (file.empty() || index < 0 || (index >> 16) != 0)
            continue;
        table.AddSystemFontFace(FontFileBaseName(file), index, StringAt(font, FC_FAMILY), StringAt(font, FC_STYLE),
                                StyleFlags(font), FaceFlags(font));
    }
    // The set owns its patterns and their strings, so it goes only after the loop has copied them.
    if (fonts != nullptr)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
}

std::vector<std::string> GetFontConfigFolders()
{
    std::vector<std::string> folders;
    FcConfig* config = Configuration();
    FcStrList* list = config != nullptr ? FcConfigGetFontDirs(config) : nullptr;
    if (list == nullptr)
        return folders;
    // The folder names belong to the list and are copied before FcStrListDone frees it.
    while (FcChar8* folder = FcStrListNext(list))
        folders.emplace_back(reinterpret_cast<const char*>(folder));
    FcStrListDone(list);
    return folders;
}

bool UseFontConfigurationFile(const std::string& path, std::string& error)
{
    FcConfig* config = FcConfigCreate();
    // FcTrue makes a missing file a failure. The new configuration is complete before the old one
    // is touched, so a failed load leaves the previous one in force.
    if (config == nullptr || !FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config))
    {
        if (config != nullptr)
            FcConfigDestroy(config);
        error = "the font configuration " + path + " cannot be loaded";
        return false;
    }
    // Destroys an earlier test configuration, whose only pointer is about to be overwritten.
    UseSystemFontConfiguration();
    g_TestConfig = config;
    return true;
}

void UseSystemFontConfiguration()
{
    if (g_TestConfig != nullptr)
        FcConfigDestroy(g_TestConfig);
    // Cleared so that Configuration never returns a destroyed configuration and a second call
    // destroys nothing.
    g_TestConfig = nullptr;
}
