#pragma once
// Shader tag names and values ("Queue", "Transparent", ...) as small integers:
// one process-wide registry, compared without regard to ASCII letter case; the
// first spelling of a word is the one kept. Main thread only.

#include <string>

// The ID of the word, registering it when it is new.
int GetShaderTagID(const std::string& word);
// The first spelling registered under the ID; "<unknown tag>" for an unknown ID.
const std::string& GetShaderTagName(int id);
// Frees the registry; the next lookup starts over.
void CleanupShaderTags();
