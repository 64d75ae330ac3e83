#include "tools/Writers/SerializedFiles/StoredSceneWriter.h"

#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"

namespace storedscenewriter_detail
{
// (m_FileID, m_PathID) of a reference into the same file.
void WriteLocalReference(BinaryWriteTransfer& transfer, int32_t localID)
{
    transfer.Transfer(int32_t(0));
    transfer.Transfer(localID);
}
}

using namespace storedscenewriter_detail;

std::vector<uint8_t> StoredGameObjectData(const std::vector<StoredComponentEntry>& components,
                                          const std::string& name, bool active)
{
    return SerializeObjectData([&](BinaryWriteTransfer& transfer) {
        transfer.WriteArraySize(static_cast<int32_t>(components.size()));
        for (const StoredComponentEntry& entry : components)
        {
            transfer.Transfer(entry.classID);
            WriteLocalReference(transfer, entry.localID);
        }
        transfer.Transfer(uint32_t(0)); // layer
        transfer.TransferString(name);
        transfer.Align();
        transfer.Transfer(uint16_t(0)); // tag
        transfer.Transfer(active);
    });
}

std::vector<uint8_t> StoredTransformData(int32_t gameObject, const std::vector<int32_t>& children, int32_t father,
                                         float x, float y, float z)
{
    return SerializeObjectData([&](BinaryWriteTransfer& transfer) {
        WriteLocalReference(transfer, gameObject);
        for (float value : {0.0f, 0.0f, 0.0f, 1.0f, x, y, z, 1.0f, 1.0f, 1.0f})
            transfer.Transfer(value);
        transfer.WriteArraySize(static_cast<int32_t>(children.size()));
        for (int32_t child : children)
            WriteLocalReference(transfer, child);
        WriteLocalReference(transfer, father);
    });
}

std::vector<uint8_t> StoredComponentData(int32_t gameObject)
{
    return SerializeObjectData([&](BinaryWriteTransfer& transfer) { WriteLocalReference(transfer, gameObject); });
}
