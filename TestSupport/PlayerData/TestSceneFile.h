#pragma once
// Describes one serialized file of a player data folder for tests and
// benchmarks: game objects with their transforms and components, assets and
// managers, and the files it references. Game objects, transforms and the
// component link are written in their stored form by hand (the engine reads
// them back, so a test also proves the two agree); everything else is written
// by the caller's function, usually an object's own TransferWrite.
//
// Local IDs are handed out from 1 in the order of the calls. References are
// stored as (file, local ID): file 0 is this file, file i the i-th external.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport/SerializedFiles/SerializedFileWriter.h"

class BinaryWriteTransfer;
class Object;

namespace testsupport
{
typedef std::function<void(BinaryWriteTransfer&)> FieldWriter;

void WriteStoredReference(BinaryWriteTransfer& transfer, int32_t fileID, int64_t localID);

class TestSceneFile
{
public:
    // The game object and its transform (the next local ID); parent is a game object's local ID.
    int64_t AddGameObject(const std::string& name, int64_t parent = 0, bool active = true);
    // A component stored as its game-object link followed by the fields the writer adds.
    int64_t AddComponent(int64_t gameObject, int classID, FieldWriter fields = FieldWriter());
    int64_t AddObject(int classID, FieldWriter write);
    // An object (an asset or a manager) stored by its own write function.
    int64_t AddObject(Object& object);
    // Returns the file ID that references into that file use.
    int32_t AddExternal(const std::string& path);

    // The local ID of a game object's transform.
    static int64_t TransformOf(int64_t gameObject) { return gameObject + 1; }
    size_t GetObjectCount() const { return m_Objects.size(); }

    TestSerializedFileDescription Describe() const;
    bool Write(const std::string& path) const;

private:
    struct StoredObject
    {
        int64_t localID = 0;
        int classID = 0;
        // Game objects: name, active flag, the components (transform first), parent and children.
        std::string name;
        bool active = true;
        std::vector<std::pair<int, int64_t>> components;
        int64_t parent = 0;
        std::vector<int64_t> children;
        // Components: their game object.
        int64_t gameObject = 0;
        FieldWriter fields;
    };

    StoredObject* Find(int64_t localID);
    TestObjectEntry Encode(const StoredObject& object) const;

    std::vector<StoredObject> m_Objects;
    std::vector<std::string> m_Externals;
};
}  // namespace testsupport
