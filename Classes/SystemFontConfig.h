#pragma once
// The system's fonts as fontconfig knows them: its font folders, and the
// system font table filled from its list of fonts (its own cache: no font file
// is opened). Per face: the file's base name, the face index, the first family
// name, the style name, italic from the slant, bold from a weight at or above
// bold, and the face flags scalable, fixed sizes (bitmap faces), fixed width,
// SFNT (TrueType and CFF faces) and horizontal metrics (scalable faces).
// Named instances of variable fonts are not separate faces here. Main thread.

#include <string>
#include <vector>

class SystemFontTable;

// Fills the table when it holds no file yet; otherwise does nothing.
void FillSystemFontTable(SystemFontTable& table);
std::vector<std::string> GetFontConfigFolders();

// Tests: a configuration file of their own in place of the system's; false with the reason when it
// cannot be loaded. UseSystemFontConfiguration goes back to the system's.
bool UseFontConfigurationFile(const std::string& path, std::string& error);
void UseSystemFontConfiguration();
