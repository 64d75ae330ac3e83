#pragma once
// The context's extension list and version string, read once per context.

#include <string>

struct GlesEntryPoints;

// Takes a copy of the context's extension string through the table; the copy
// serves HasGLExtension until capabilities are set up for the next context.
void RefreshGLExtensions(const GlesEntryPoints& table);
// The extension string as last taken (empty when the GL gave none).
const std::string& GetGLExtensionString();
// Whether setting up a context prints its extension list on the console (off by default: the list
// runs to thousands of characters; the player's --verbose switch turns it on).
void SetPrintGLExtensions(bool print);
bool GetPrintGLExtensions();
// Whether the context lists the name as a whole token. While the GL gave no
// string, it is asked again on the next call.
bool HasGLExtension(const char* name);

// Whole-token search of a blank-separated list; a null or empty name, or one
// containing a blank, is never found.
bool IsExtensionInList(const char* list, const char* name);
// Everything after the third blank of "OpenGL ES <digit>... <driver>"; "n/a"
// when the first three tokens do not read that way.
std::string ParseDriverVersion(const std::string& version);
