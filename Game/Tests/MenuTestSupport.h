#pragma once
// Scene pieces for the tests of the menus' shared base: a resource table in a game description,
// text assets and fonts, text meshes and animation clips, as JSON of the scene compiler.
#include <string>
#include <utility>
#include <vector>

namespace menutest
{
// The text as a JSON string literal.
std::string Quoted(const std::string& text);

// The description with a resource table of (path, object id) entries in its main data; the table
// holds its paths in lower case, as lookups ask for them.
std::string WithResources(std::string description, const std::vector<std::pair<std::string, std::string>>& entries);

// A text asset of that text.
std::string TextAsset(const std::string& id, const std::string& name, const std::string& text);

// A font of that size with a material of its own ("<id>Material").
std::string FontAsset(const std::string& id, int size);

// A material of no shader, for renderers' material lists.
std::string PlainMaterial(const std::string& id);

// The components of a text mesh with its renderer.
std::string TextMeshComponents(const std::string& text, const std::string& font, const std::string& rendererFields = "");

// A clip of that length moving its object along x, and an Animation holding it that does not play
// by itself.
std::string MoveClip(const std::string& id, float seconds);
std::string AnimationOf(const std::string& clip);
}  // namespace menutest
