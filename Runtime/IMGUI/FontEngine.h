#pragma once
// The FreeType library of the text system: started with the Font class and
// stopped at its clean-up, allocating through the font memory label. An
// allocation that fails returns null, which FreeType reports as out of
// memory, so a huge glyph becomes an empty glyph instead of ending the
// process. Also holds the folders searched for installed fonts and the
// platform's fallback family names, which the shell installs at start-up.

#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_Bitmap_ FT_Bitmap;

void StartFontServices();
void StopFontServices();
bool AreFontServicesStarted();
// Null when FreeType could not start or services are stopped.
FT_Library GetFreeTypeLibrary();
// The target of bitmap conversions, created on first use.
FT_Bitmap& GetFontConversionBitmap();

typedef std::vector<std::string> (*FontFolderProvider)();
// The folders of installed font files and the platform's extra fallback
// family names; null providers give empty lists.
void SetSystemFontFolderProvider(FontFolderProvider provider);
void SetPlatformFallbackFontProvider(FontFolderProvider provider);
std::vector<std::string> GetSystemFontDirectories();
std::vector<std::string> GetPlatformFallbackFontNames();
