// Pieces of scene descriptions for player tests: the global managers, the built-in resources and
// script entries.
#include <string>
#include <vector>

#include "TestSupport/MesaPlayer/MesaPlayer.h"

namespace mesaplayer
{
namespace
{
struct BuiltinShader
{
    int localID;
    // Used twice by DefaultResources: as the shader's m_Name and, with ".shader" added, as the
    // file read from MESA_PLAYER_SHADER_FOLDER.
    const char* file;
};

// The shaders of the built-in resource table the player's rendering and GUI load.
const BuiltinShader kBuiltinShaders[] = {
    {17, "Internal-ErrorShader"},     {68, "Internal-Clear"},       {66, "Internal-BlitCopy"},
    {9000, "Internal-GUITextureClip"}, {9001, "Internal-GUITextureClipText"}, {9002, "Internal-GUITexture"},
    {9003, "Internal-GUITextureBlit"},
};
}  // namespace

// Returns bare entries joined by commas, without the list's brackets, so a caller can append ","
// and entries of its own.
std::string GlobalManagers(const std::vector<std::string>& scriptAssemblies, bool mouseMessages)
{
    // Always present, so each further name can bring its own leading comma: {"A.dll"} gives
    // "ZelvoEngine.dll", "A.dll". Names go in unescaped and must hold no quotes or backslashes.
    std::string assemblies = "\"ZelvoEngine.dll\"";
    for (const std::string& name : scriptAssemblies)
        assemblies += ", \"" + name + "\"";
    // Keep the TimeManager entry's exact spelling: the animation frame tests find that text and
    // replace it to set their fixed step, and would silently keep the default if it changed.
    return R"({"class": "PlayerSettings", "fields": {"productName": "Player test", "targetIOSGraphics": -1}},
              {"class": "InputManager"}, {"class": "TimeManager"}, {"class": "QualitySettings"},
              {"class": "GraphicsSettings"}, {"class": "TagManager"}, {"class": "DelayedCallManager"},
              {"class": "MonoManager", "fields": {"m_AssemblyNames": [)" +
           assemblies + R"(]}},
              {"class": "BuildSettings", "fields": {"m_Version": "4.6.9f1", "usesOnMouseEvents": )" +
           (mouseMessages ? "true" : "false") + "}}";
}

// Unlike GlobalManagers this returns a complete JSON object; moreObjects must have no leading or
// trailing comma.
std::string DefaultResources(const std::string& moreObjects)
{
    std::string objects;
    for (const BuiltinShader& shader : kBuiltinShaders)
    {
        if (!objects.empty())
            objects += ",\n";
        objects += "{\"class\": \"Shader\", \"localID\": " + std::to_string(shader.localID) +
                   ", \"fields\": {\"m_Name\": \"" + shader.file + "\", \"m_Script\": {\"textFile\": \"" +
                   MESA_PLAYER_SHADER_FOLDER + "/" + shader.file + ".shader\"}}}";
    }
    if (!moreObjects.empty())
        objects += ",\n" + moreObjects;
    return "{\"objects\": [" + objects + "]}";
}

// The id is what a behaviour's m_Script "ref" names; the assembly must match the one registered
// and listed in GlobalManagers.
std::string ScriptEntry(const std::string& id, const std::string& className, const std::string& assembly)
{
    return R"({"class": "MonoScript", "id": ")" + id + R"(", "fields": {"m_Name": ")" + className +
           R"(", "m_ClassName": ")" + className + R"(", "m_AssemblyName": ")" + assembly + R"("}})";
}

std::string UnitQuadMesh(const std::string& id)
{
    // Corners run counterclockwise from the lower left, and the two triangles share the diagonal
    // from corner 0 to corner 2. The counts must follow the arrays: 6 indices, and 4 vertices of 3
    // floats make 12. Extents are half sizes, so 0.5 for a side of 1.
    return R"({"class": "Mesh", "id": ")" + id + R"(", "fields": {"m_Name": "Quad",
       "m_SubMeshes": [{"firstByte": 0, "indexCount": 6, "topology": 0, "firstVertex": 0, "vertexCount": 4,
                        "localAABB": {"m_Center": [0, 0, 0], "m_Extent": [0.5, 0.5, 0]}}],
       "m_IndexBuffer": {"uint16": [0, 1, 2, 0, 2, 3]},
       "m_VertexData": {"m_CurrentChannels": 1, "m_VertexCount": 4,
                        "m_DataSize": {"float32": [-0.5, -0.5, 0, 0.5, -0.5, 0, 0.5, 0.5, 0, -0.5, 0.5, 0]}},
       "m_LocalAABB": {"m_Center": [0, 0, 0], "m_Extent": [0.5, 0.5, 0]}}})";
}
}  // namespace mesaplayer
