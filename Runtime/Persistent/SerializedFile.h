#pragma once
// A serialized object file: the stored state of many objects, read one object
// at a time by local ID.
//
// Layout (offsets relative to the file's start inside its source):
//   header, 20 bytes, big-endian: metadataSize, fileSize, version, dataOffset,
//     then (version 9) the metadata's byte order (0 little, 1 big) and 3 reserved bytes.
//   version 9: the metadata follows the header; object starts count from dataOffset.
//   versions 0, 2-8: the last metadataSize bytes are the byte-order byte and the
//     metadata; object starts count from the file's start.
// Metadata, in its own byte order:
//   [v7+] engine version (NUL-terminated)   [v8+] int32 target platform (must be 9)
//   int32 type-tree count (must be 0: a file with type trees is refused)
//   [v7+] int32 long-local-ID flag   int32 object count, object entries
//   int32 external count, external entries   [v5+] one more string
// Object entry: local ID (4 bytes, or 8 with the long flag: low 32 bits used),
//   uint32 byteStart, uint32 byteSize, int32 typeID, int16 classID, uint16 isDestroyed.
// External entry: [v6+] string   [v5+] 16-byte GUID (four words), int32 type   path string.
//
// Every count, offset and size is checked against the metadata or the source
// before use: a corrupt file fails to open, it is never read out of bounds.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/ResourceImage.h"

class CacheReaderBase;

struct ObjectInfo
{
    int32_t localID = 0;
    // Relative to the file's read offset, data offset included.
    uint32_t byteStart = 0;
    uint32_t byteSize = 0;
    int32_t typeID = 0;
    int16_t classID = 0;
    // Non-zero: the object is not to be loaded.
    uint16_t isDestroyed = 0;
};

struct FileIdentifier
{
    std::string pathName;
    int32_t type = 0;
    uint32_t guid[4] = {0, 0, 0, 0};
};

enum SerializedFileOptions : uint32_t
{
    kSerializedFileAlwaysOption = 0x100,
    // A built-in resource file: no engine-version check, objects get all hide flags.
    kBuiltinResourceFileOption = 0x1000000,
};

inline constexpr uint32_t kSerializedFileHeaderSize = 20;
inline constexpr uint32_t kMaximumSerializedFileVersion = 9;
inline constexpr int32_t kRequiredTargetPlatform = 9;
inline constexpr const char* kSerializedFileEngineVersion = "4.6.9f1";
inline constexpr int32_t kDiskFileCacheBlockSize = 7168;
inline constexpr int32_t kMemoryFileCacheBlockSize = 102400;

class SerializedFile
{
public:
    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // Takes ownership of the resource images (any may be null), also on failure.
    bool InitializeRead(const std::string& path, ResourceImage* resourceImages[kResourceImageGroupCount],
                        int32_t blockSize, int32_t blockCount, uint32_t options, uint32_t readOffset = 0);
    // The blocks (of kMemoryFileCacheBlockSize bytes) stay owned by the caller and
    // must outlive the file; the file occupies [readOffset, readOffset + size).
    bool InitializeReadFromMemory(uint8_t* const* blocks, uint64_t size, uint32_t readOffset, uint32_t options);

    // The object of a live entry, made but not yet read; null (nothing logged) for a
    // missing or destroyed entry, null with a message when the class cannot be made.
    Object* CreateObject(int32_t localID, int32_t instanceID, ObjectCreationMode mode) const;
    // Creates the object when object is null (logs when its class cannot be made),
    // then fills it from its stored bytes. Nothing happens for a missing or destroyed entry.
    void ReadObject(int32_t localID, int32_t instanceID, ObjectCreationMode mode, bool persistent,
                    bool& typeTreeChanged, Object*& object);

    bool IsAvailable(int32_t localID) const;
    // -1 for a local ID that is not in the table.
    int32_t GetClassIDForLocalID(int32_t localID) const;
    // Live entries whose class has a factory, in table order.
    void GetAllFileIDs(std::vector<int32_t>& localIDs) const;
    // Every entry, in table order.
    void GetAllLocalIDs(std::vector<int32_t>& localIDs) const;
    int32_t GetHighestID() const;
    // False when the local ID was not in the table (an entry is added for it).
    bool MarkObjectDestroyed(int32_t localID);
    void AddExternalRef(const FileIdentifier& external);

    const std::deque<FileIdentifier>& GetExternalRefs() const { return m_Externals; }
    const std::vector<ObjectInfo>& GetObjects() const { return m_Objects; }
    const ObjectInfo* FindObjectInfo(int32_t localID) const;
    bool IsMemoryFile() const { return m_IsMemoryFile; }
    bool HasDestroyedMark() const { return m_HasDestroyedMark; }
    uint32_t GetOptions() const { return m_Options; }
    uint32_t GetReadOffset() const { return m_ReadOffset; }
    uint8_t GetFileEndianess() const { return m_FileEndianess; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    ResourceImage* GetResourceImage(int group) const { return m_ResourceImages[group]; }
    CacheReaderBase* GetCacher() const { return m_Cacher; }

private:
    // The object of an entry found live (CreateObject without the look-up).
    Object* CreateObjectOfEntry(const ObjectInfo& info, int32_t instanceID, ObjectCreationMode mode) const;
    bool ReadHeader();
    bool ReadMetadata(uint32_t version, uint64_t dataOffset, const uint8_t* metadata, uint64_t metadataSize,
                      uint64_t objectDataLimit, bool bigEndian);
    std::string GetCacherPathName() const;

    uint32_t m_ReadOffset = 0;
    std::vector<ObjectInfo> m_Objects;
    uint8_t m_FileEndianess = 0;
    bool m_HasDestroyedMark = false;
    bool m_IsMemoryFile = false;
    uint32_t m_Options = 0;
    int32_t m_TargetPlatform = 0;
    // A deque keeps element addresses stable while it grows.
    std::deque<FileIdentifier> m_Externals;
    CacheReaderBase* m_Cacher = nullptr;
    ResourceImage* m_ResourceImages[kResourceImageGroupCount] = {};
};
