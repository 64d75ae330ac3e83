#pragma once
// Writes serialized object files for tests, benchmarks and the scene compiler from a small
// description: either byte order, any format version, object tables, external references, and fields that can be set to corrupt values.
// Everything goes through the engine's own block writer and binary write
// transfer, so a test that reads the result also proves the two agree.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Serialize/TransferFlags.h"

class BinaryWriteTransfer;

struct SerializedObjectEntry
{
    int64_t localID = 0;
    int32_t classID = 0;
    int32_t typeID = 0;
    uint16_t isDestroyed = 0;
    std::vector<uint8_t> data;
    // Stored in place of the real values when set.
    std::optional<uint32_t> byteStartOverride;
    std::optional<uint32_t> byteSizeOverride;
};

struct SerializedExternalEntry
{
    std::string pathName;
    int32_t type = 0;
    uint32_t guid[4] = {0, 0, 0, 0};
    // The string stored before the GUID (version 6 and later).
    std::string assetPath;
};

struct SerializedFileDescription
{
    uint32_t version = 9;
    bool bigEndian = false;
    std::string engineVersion = "4.6.9f1";
    int32_t targetPlatform = 9;
    bool longLocalIDs = false;
    // Stored in this order: keep them sorted by local ID unless a test wants otherwise.
    std::vector<SerializedObjectEntry> objects;
    std::vector<SerializedExternalEntry> externals;
    std::string trailingString;

    // Corrupting overrides. Files of this system store a type-tree count of 0.
    std::optional<int32_t> typeTreeCountOverride;
    std::optional<int32_t> objectCountOverride;
    std::optional<int32_t> externalCountOverride;
    std::optional<uint32_t> metadataSizeOverride;
    std::optional<uint32_t> fileSizeOverride;
    std::optional<uint32_t> dataOffsetOverride;
    std::optional<uint8_t> endiannessOverride;
};

// Where the sections of a built file lie.
struct SerializedFileLayout
{
    uint64_t metadataOffset = 0;
    uint64_t metadataSize = 0;
    uint64_t objectDataOffset = 0;
};

std::vector<uint8_t> BuildSerializedFile(const SerializedFileDescription& description,
                                         SerializedFileLayout* layout = nullptr);
bool WriteSerializedFile(const SerializedFileDescription& description, const std::string& path);
bool WriteBytesToFile(const std::vector<uint8_t>& bytes, const std::string& path);

// An object's stored bytes as its write function produces them.
std::vector<uint8_t> SerializeObjectData(const std::function<void(BinaryWriteTransfer&)>& write,
                                         uint32_t flags = kReadWriteFromSerializedFile);
