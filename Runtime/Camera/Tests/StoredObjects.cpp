/*
 * Builds the byte images that tests compare with or feed to objects, and moves objects to and from
 * such images in memory. The Append functions and AlignBytes form the base: the Stored functions
 * call them in the exact order of the binary layout, so a change in that layout has to be mirrored
 * here. ReadObjectFromBytes, WriteObjectToBytes and TypeTreeOf run the real transfers, which lets
 * a test set a hand-built image against what an object writes.
 */
#include "Runtime/Camera/Tests/StoredObjects.h"

#include <cstring>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace cameratest
{
void AppendInt(std::vector<uint8_t>& bytes, int32_t value)
{
    uint8_t raw[4];
    std::memcpy(raw, &value, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
}

void AppendFloat(std::vector<uint8_t>& bytes, float value)
{
    // Goes through the bit pattern, not a numeric conversion: 1.0f is 0x3F800000 and is stored as
    // 00 00 80 3F.
    int32_t raw;
    std::memcpy(&raw, &value, 4);
    AppendInt(bytes, raw);
}

void AppendByte(std::vector<uint8_t>& bytes, uint8_t value)
{
    bytes.push_back(value);
}

void AlignBytes(std::vector<uint8_t>& bytes)
{
    // Counts from the start of the vector, so an image must begin at its front. Five bytes grow to
    // eight; a length already divisible by four stays.
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

std::vector<uint8_t> StoredSceneSettings(const std::vector<uint8_t>& data, const std::vector<int32_t>& renderers)
{
    std::vector<uint8_t> bytes;
    AppendInt(bytes, static_cast<int32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    AlignBytes(bytes);
    AppendInt(bytes, static_cast<int32_t>(renderers.size()));
    for (int32_t instanceID : renderers)
    {
        AppendInt(bytes, instanceID);
        // The second int of a reference, after the instance ID.
        AppendInt(bytes, 0);
    }
    AppendInt(bytes, 0);
    return bytes;
}

// Lays out 96 bytes. Runs of bools are padded to four before the next int or float, so hdr and
// occlusionCulling share one padded group.
std::vector<uint8_t> StoredCameraData(const StoredCamera& camera)
{
    std::vector<uint8_t> bytes;
    AppendByte(bytes, camera.enabled ? 1 : 0);
    AlignBytes(bytes);
    AppendInt(bytes, static_cast<int32_t>(camera.clearFlags));
    for (float channel : {camera.background.r, camera.background.g, camera.background.b, camera.background.a})
        AppendFloat(bytes, channel);
    for (float value : {camera.rect.x, camera.rect.y, camera.rect.width, camera.rect.height})
        AppendFloat(bytes, value);
    AppendFloat(bytes, camera.nearClip);
    AppendFloat(bytes, camera.farClip);
    AppendFloat(bytes, camera.fieldOfView);
    AppendByte(bytes, camera.orthographic ? 1 : 0);
    AlignBytes(bytes);
    AppendFloat(bytes, camera.orthographicSize);
    AppendFloat(bytes, camera.depth);
    AppendInt(bytes, static_cast<int32_t>(camera.cullingMask));
    AppendInt(bytes, camera.renderingPath);
    AppendInt(bytes, camera.targetTexture);
    AppendInt(bytes, 0);
    AppendInt(bytes, static_cast<int32_t>(camera.targetDisplay));
    AppendByte(bytes, camera.hdr ? 1 : 0);
    AppendByte(bytes, camera.occlusionCulling ? 1 : 0);
    AlignBytes(bytes);
    AppendFloat(bytes, camera.stereoConvergence);
    AppendFloat(bytes, camera.stereoSeparation);
    return bytes;
}

// Runs the transfer alone. A test that needs the awake step calls AwakeFromLoad afterwards.
void ReadObjectFromBytes(Object& object, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(kCloneTransferFlag);
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    object.TransferRead(transfer);
}

std::vector<uint8_t> WriteObjectToBytes(Object& object)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(kCloneTransferFlag);
    transfer.GetCachedWriter().Init(sink);
    object.TransferWrite(transfer);
    // Finishes the cached writer before the vector it fills is returned.
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

TypeTree TypeTreeOf(Object& object)
{
    TypeTree tree;
    const TypeRecord* record = Object::GetTypeRecord(object.GetClassID());
    // A class without a type record gets size 0.
    GenerateTypeTree(object, tree, 0, record != nullptr ? record->size : 0);
    return tree;
}
}  // namespace cameratest
