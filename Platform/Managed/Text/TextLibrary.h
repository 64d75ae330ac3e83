#pragma once
// Registers the text part of the class library (strings, characters, numbers, formatting,
// StringBuilder, encodings, Base64, BitConverter), so that lookups by name find it.
namespace managed {
void RegisterTextLibrary();
}
