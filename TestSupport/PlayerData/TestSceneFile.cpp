/*
 * Builds a serialized file in two stages: the Add calls collect objects and their links in memory,
 * and Describe encodes them when the file is wanted. An object's local ID is its position in the
 * list plus one, which lets links be plain numbers and lookups be an index. Field writers are kept
 * and run during encoding, once for each Describe or Write, so what they capture must live until
 * then. Describing changes nothing, so more objects can be added afterwards and the file written
 * again.
 */
#include "TestSupport/PlayerData/TestSceneFile.h"

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"

namespace testsupport
{
// The local ID is stored in 32 bits, so it must fit in them.
void WriteStoredReference(BinaryWriteTransfer& transfer, int32_t fileID, int64_t localID)
{
    transfer.Transfer(fileID);
    transfer.Transfer(static_cast<int32_t>(localID));
}

// ID n is at index n - 1, which holds as long as objects are only appended. Returns null for 0 and
// for IDs not handed out yet. The pointer is good only until the next push_back, which may move
// the list.
TestSceneFile::StoredObject* TestSceneFile::Find(int64_t localID)
{
    if (localID < 1 || localID > static_cast<int64_t>(m_Objects.size()))
        return nullptr;
    return &m_Objects[static_cast<size_t>(localID - 1)];
}

// Takes two local IDs at once. In an empty file the object gets 1 and its transform 2; a child
// added with parent 1 gets 3 and 4, transform 4 names 2 as its parent, and 2 lists 4 as a child.
int64_t TestSceneFile::AddGameObject(const std::string& name, int64_t parent, bool active)
{
    StoredObject gameObject;
    gameObject.localID = static_cast<int64_t>(m_Objects.size()) + 1;
    gameObject.classID = kGameObjectClassID;
    gameObject.name = name;
    gameObject.active = active;
    gameObject.components.push_back({kTransformClassID, gameObject.localID + 1});

    StoredObject transform;
    transform.localID = gameObject.localID + 1;
    transform.classID = kTransformClassID;
    transform.gameObject = gameObject.localID;
    // An unknown parent, such as the default 0, leaves the object at the root. The parent's entry
    // is changed before the two push_backs below, which could leave the pointer dangling. The ID
    // must be a game object's, since its transform is taken to be the next one.
    if (StoredObject* parentObject = Find(parent))
    {
        transform.parent = TransformOf(parent);
        Find(TransformOf(parentObject->localID))->children.push_back(transform.localID);
    }
    m_Objects.push_back(gameObject);
    m_Objects.push_back(transform);
    return gameObject.localID;
}

int64_t TestSceneFile::AddComponent(int64_t gameObject, int classID, FieldWriter fields)
{
    StoredObject component;
    component.localID = static_cast<int64_t>(m_Objects.size()) + 1;
    component.classID = classID;
    component.gameObject = gameObject;
    component.fields = std::move(fields);
    // With an unknown owner the component is still stored with its link, but no game object lists
    // it.
    if (StoredObject* owner = Find(gameObject))
        owner->components.push_back({classID, component.localID});
    m_Objects.push_back(component);
    return component.localID;
}

// The game object stays 0 here, which tells Encode to write no link before the fields.
int64_t TestSceneFile::AddObject(int classID, FieldWriter write)
{
    StoredObject object;
    object.localID = static_cast<int64_t>(m_Objects.size()) + 1;
    object.classID = classID;
    object.fields = std::move(write);
    m_Objects.push_back(object);
    return object.localID;
}

int64_t TestSceneFile::AddObject(Object& object)
{
    // The bytes are taken now: the object need not outlive the description.
    std::vector<uint8_t> bytes = SerializeObjectData([&](BinaryWriteTransfer& transfer) { object.TransferWrite(transfer); });
    // The writer owns a copy of the bytes, so it gives the same data each time the file is
    // described.
    return AddObject(object.GetClassIDVirtual(),
                     [bytes](BinaryWriteTransfer& transfer) { transfer.WriteDirect(bytes.data(), bytes.size()); });
}

int32_t TestSceneFile::AddExternal(const std::string& path)
{
    m_Externals.push_back(path);
    // The size after the push is the ID: the first external gets 1, because 0 means this file.
    return static_cast<int32_t>(m_Externals.size());
}

// The class ID alone picks the layout. An object added with the game object or transform class
// through AddObject or AddComponent would take the handwritten form, and its own writer would not
// run.
TestObjectEntry TestSceneFile::Encode(const StoredObject& object) const
{
    TestObjectEntry entry;
    entry.localID = object.localID;
    entry.classID = object.classID;
    entry.typeID = object.classID;
    entry.data = SerializeObjectData([&](BinaryWriteTransfer& transfer) {
        if (object.classID == kGameObjectClassID)
        {
            transfer.WriteArraySize(static_cast<int32_t>(object.components.size()));
            for (const auto& component : object.components)
            {
                transfer.Transfer(static_cast<int32_t>(component.first));
                WriteStoredReference(transfer, 0, component.second);
            }
            transfer.Transfer(uint32_t(0));
            transfer.TransferString(object.name);
            transfer.Align();
            transfer.Transfer(uint16_t(0));
            transfer.Transfer(static_cast<uint8_t>(object.active ? 1 : 0));
            return;
        }
        if (object.classID == kTransformClassID)
        {
            WriteStoredReference(transfer, 0, object.gameObject);
            // Every transform is stored with these same ten values; only its links differ from one
            // to the next.
            const float identity[10] = {0, 0, 0, 1, 0, 0, 0, 1, 1, 1};
            for (float value : identity)
                transfer.Transfer(value);
            transfer.WriteArraySize(static_cast<int32_t>(object.children.size()));
            for (int64_t child : object.children)
                WriteStoredReference(transfer, 0, child);
            // A root transform writes local ID 0 here, which no object has.
            WriteStoredReference(transfer, 0, object.parent);
            return;
        }
        if (object.gameObject != 0)
            WriteStoredReference(transfer, 0, object.gameObject);
        // Calling an empty std::function throws, so a component without a writer ends after its
        // link.
        if (object.fields)
            object.fields(transfer);
    });
    return entry;
}

TestSerializedFileDescription TestSceneFile::Describe() const
{
    TestSerializedFileDescription description;
    // Objects keep the order of the list, and with it ascending local IDs.
    for (const StoredObject& object : m_Objects)
        description.objects.push_back(Encode(object));
    for (const std::string& path : m_Externals)
    {
        TestExternalEntry external;
        external.pathName = path;
        description.externals.push_back(external);
    }
    return description;
}

bool TestSceneFile::Write(const std::string& path) const { return WriteSerializedFile(Describe(), path); }
}  // namespace testsupport
