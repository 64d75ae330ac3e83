/*
 * Builds scene descriptions for the tests by joining JSON text, without a JSON library. Ids are
 * pasted in as they are, while names, scripts, label texts and resource paths given by the caller
 * go through Quoted, so an id must hold no quote or backslash. The pieces refer to one another by
 * id: TextMeshComponents names a font such as FontAsset makes, and AnimationOf a clip such as
 * MoveClip makes. WithResources works on a finished description instead and puts the path table
 * into it.
 */
#include "Game/Tests/MenuTestSupport.h"

#include <cctype>
#include <cstdio>

namespace menutest
{
std::string Quoted(const std::string& text)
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

std::string WithResources(std::string description, const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string container;
    // Each pair is copied, so lower-casing the path leaves the caller's entries as they were.
    for (auto [path, id] : entries)
    {
        for (char& c : path)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        container += (container.empty() ? "" : ", ") + std::string(R"({"first": )") + Quoted(path) + R"(, "second": {"ref": ")" +
                     id + "\"}}";
    }
    const std::string marker = R"({"mainData": {"objects": [)";
    // The marker has to match character for character, spaces included; without a match the
    // description comes back unchanged. The inserted entry ends in a comma, so the object list
    // must already hold at least one object.
    const size_t at = description.find(marker);
    if (at != std::string::npos)
        description.insert(at + marker.size(), R"({"class": "ResourceManager", "fields": {"m_Container": [)" + container + "]}}, ");
    return description;
}

std::string TextAsset(const std::string& id, const std::string& name, const std::string& text)
{
    return R"({"class": "TextAsset", "id": ")" + id + R"(", "fields": {"m_Name": )" + Quoted(name) + R"(, "m_Script": )" +
           Quoted(text) + "}}";
}

std::string FontAsset(const std::string& id, int size)
{
    return R"({"class": "Material", "id": ")" + id + R"(Material", "fields": {"m_Name": ")" + id +
           R"( Material"}}, {"class": "Font", "id": ")" + id + R"(", "fields": {"m_Name": ")" + id + R"(", "m_FontSize": )" +
           std::to_string(size) + R"(, "m_DefaultMaterial": {"ref": ")" + id + R"(Material"}}})";
}

std::string PlainMaterial(const std::string& id)
{
    return R"({"class": "Material", "id": ")" + id + R"(", "fields": {"m_Name": ")" + id + "\"}}";
}

std::string TextMeshComponents(const std::string& text, const std::string& font, const std::string& rendererFields)
{
    return R"({"class": "MeshRenderer")" + (rendererFields.empty() ? std::string() : ", \"fields\": {" + rendererFields + "}") +
           R"(}, {"class": "TextMesh", "fields": {"m_Text": )" + Quoted(text) + R"(, "m_Font": {"ref": ")" + font + "\"}}}";
}

std::string MoveClip(const std::string& id, float seconds)
{
    // The end value equals the end time and the slopes are 1, so x grows by one unit a second: a
    // clip of 2 seconds ends at x = 2.
    const std::string length = std::to_string(seconds);
    return R"({"class": "AnimationClip", "id": ")" + id + R"(", "fields": {"m_Name": ")" + id + R"(", "m_PositionCurves": [
        {"curve": {"m_Curve": [{"time": 0, "value": [0, 0, 0], "inSlope": [1, 0, 0], "outSlope": [1, 0, 0]},
                               {"time": )" + length + R"(, "value": [)" + length + R"(, 0, 0], "inSlope": [1, 0, 0], "outSlope": [1, 0, 0]}],
                   "m_PreInfinity": 2, "m_PostInfinity": 2}, "path": ""}]}})";
}

std::string AnimationOf(const std::string& clip)
{
    return R"({"class": "Animation", "fields": {"m_Animation": {"ref": ")" + clip + R"("}, "m_Animations": [{"ref": ")" + clip +
           R"("}], "m_PlayAutomatically": false}})";
}
}  // namespace menutest
