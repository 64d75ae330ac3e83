#pragma once
// A scene description read into the files it becomes and the objects each
// file holds. Game objects bring their components; the compiler fills in the
// links between them (component list, owning game object, transform
// hierarchy) as extra fields of those objects.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/SceneCompiler/SceneValue.h"

class SceneDiagnostics;

struct SceneObject
{
    int fileIndex = 0;
    int classID = -1;
    // Given in the description, or assigned when the files are laid out (from 1).
    int32_t localID = 0;
    // The "id" that references name it; may be empty.
    std::string label;
    // "Transform of 'Player'": names the object in messages.
    std::string displayName;
    // The description's "fields" object, or null.
    const SceneValue* fields = nullptr;
    // The line of the object's entry.
    int line = 0;
    // Fields the compiler fills in; the description may not give them too.
    std::vector<SceneMember> filledFields;
    // Values the compiler chooses in place of the class's own defaults; the description may give others.
    std::vector<SceneMember> defaultFields;
};

struct SceneFile
{
    // "mainData", "level%d" or "sharedassets%d.assets".
    std::string name;
    // The scene name of a level file; empty for shared assets.
    std::string levelName;
    bool isLevel = false;
    // The bundle's name, for a file of the description's "bundles"; empty for the others.
    std::string bundleName;
    std::vector<int> objects;
    // The "resources" object (side files by extension), or null.
    const SceneValue* resources = nullptr;
    int line = 0;
};

struct SceneDescription
{
    std::vector<SceneFile> files;
    std::vector<SceneObject> objects;
    // "id" -> object index.
    std::map<std::string, int> labels;
};

// Reads the parsed description. The classes it names must be registered.
bool ReadSceneDescription(const SceneValue& root, SceneDiagnostics& diagnostics, SceneDescription& description);

// A value linking to the object of that index.
SceneValue MakeObjectLink(int objectIndex, int line);
