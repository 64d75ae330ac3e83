#pragma once
// Scene pieces for the tests of the menus' shared base: a resource table in a game description,
// text assets and fonts, text meshes and animation clips, as JSON of the scene compiler.
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace menutest
{
// The text as a JSON string literal.
inline std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\', out += static_cast<char>(c);
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        }
        else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

// The description with a resource table of (path, object id) entries in its main data; the table
// holds its paths in lower case, as lookups ask for them.
inline std::string WithResources(std::string description, const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string container;
    for (auto [path, id] : entries)
    {
        for (char& c : path)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        container += (container.empty() ? "" : ", ") + std::string(R"({"first": )") + Quoted(path) + R"(, "second": {"ref": ")" +
                     id + "\"}}";
    }
    const std::string marker = R"({"mainData": {"objects": [)";
    const size_t at = description.find(marker);
    if (at != std::string::npos)
        description.insert(at + marker.size(), R"({"class": "ResourceManager", "fields": {"m_Container": [)" + container + "]}}, ");
    return description;
}

// A text asset of that text.
inline std::string TextAsset(const std::string& id, const std::string& name, const std::string& text)
{
    return R"({"class": "TextAsset", "id": ")" + id + R"(", "fields": {"m_Name": )" + Quoted(name) + R"(, "m_Script": )" +
           Quoted(text) + "}}";
}

// A font of that size with a material of its own ("<id>Material").
inline std::string FontAsset(const std::string& id, int size)
{
    return R"({"class": "Material", "id": ")" + id + R"(Material", "fields": {"m_Name": ")" + id +
           R"( Material"}}, {"class": "Font", "id": ")" + id + R"(", "fields": {"m_Name": ")" + id + R"(", "m_FontSize": )" +
           std::to_string(size) + R"(, "m_DefaultMaterial": {"ref": ")" + id + R"(Material"}}})";
}

// A material of no shader, for renderers' material lists.
inline std::string PlainMaterial(const std::string& id) { return R"({"class": "Material", "id": ")" + id + R"(", "fields": {"m_Name": ")" + id + "\"}}"; }

// The components of a text mesh with its renderer.
inline std::string TextMeshComponents(const std::string& text, const std::string& font, const std::string& rendererFields = "")
{
    return R"({"class": "MeshRenderer")" + (rendererFields.empty() ? std::string() : ", \"fields\": {" + rendererFields + "}") +
           R"(}, {"class": "TextMesh", "fields": {"m_Text": )" + Quoted(text) + R"(, "m_Font": {"ref": ")" + font + "\"}}}";
}

// A clip of that length moving its object along x, and an Animation holding it that does not play
// by itself.
inline std::string MoveClip(const std::string& id, float seconds)
{
    const std::string length = std::to_string(seconds);
    return R"({"class": "AnimationClip", "id": ")" + id + R"(", "fields": {"m_Name": ")" + id + R"(", "m_PositionCurves": [
        {"curve": {"m_Curve": [{"time": 0, "value": [0, 0, 0], "inSlope": [1, 0, 0], "outSlope": [1, 0, 0]},
                               {"time": )" + length + R"(, "value": [)" + length + R"(, 0, 0], "inSlope": [1, 0, 0], "outSlope": [1, 0, 0]}],
                   "m_PreInfinity": 2, "m_PostInfinity": 2}, "path": ""}]}})";
}
inline std::string AnimationOf(const std::string& clip)
{
    return R"({"class": "Animation", "fields": {"m_Animation": {"ref": ")" + clip + R"("}, "m_Animations": [{"ref": ")" + clip +
           R"("}], "m_PlayAutomatically": false}})";
}
}  // namespace menutest
