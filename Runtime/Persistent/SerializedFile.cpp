/*
 * Opens one serialized file from disk or memory, checks its header and creates and fills objects
 * from its table. Both initialisers set up a cacher and the read offset and options, then go
 * through ReadHeader, which must succeed before objects are read. Lookups share m_Objects, which
 * has to stay sorted by local ID, because they bisect it. Reading an object finds its entry,
 * creates the object if the caller has none, and transfers its byte range through the shared
 * cacher. Destroyed objects keep an entry with a mark, which the reading calls treat as absent.
 */
#include "Runtime/Persistent/SerializedFile.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

namespace serializedfile_detail
{
constexpr int kAllHideFlags = 0xF;

// The first byte is the most significant: 00 00 01 02 gives 1 * 256 + 2 = 258. Each byte is
// widened to unsigned before the shift, since a first byte of 0x80 or more would overflow a signed
// int.
uint32_t FromBigEndian(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

bool LessByLocalID(const ObjectInfo& info, int32_t localID)
{
    return info.localID < localID;
}

// The metadata lives in one temporary buffer for the read.
struct MetadataBuffer
{
    // A size of zero and a failed allocation both leave data null, so the caller has to tell them
    // apart by the size it asked for.
    explicit MetadataBuffer(uint64_t size)
    {
        if (size > 0)
            data = static_cast<uint8_t*>(AllocateWithLabel(static_cast<size_t>(size), 16, kMemSerialization,
                                                           kAllocateOptionReturnNullIfOutOfMemory));
    }
    ~MetadataBuffer()
    {
        if (data != nullptr)
            FreeWithLabel(data, kMemSerialization);
    }
    // The destructor frees data, so a copy would free the same block twice.
    MetadataBuffer(const MetadataBuffer&) = delete;
    MetadataBuffer& operator=(const MetadataBuffer&) = delete;

    uint8_t* data = nullptr;
};
}

using namespace serializedfile_detail;

SerializedFile::SerializedFile() = default;

// The file owns its cacher and the resource images handed to InitializeRead.
SerializedFile::~SerializedFile()
{
    DeleteObject(m_Cacher, kMemFile);
    for (ResourceImage*& image : m_ResourceImages)
    {
        DeleteObject(image, kMemResource);
        image = nullptr;
    }
}

bool SerializedFile::InitializeRead(const std::string& path, ResourceImage* resourceImages[kResourceImageGroupCount],
                                    int32_t blockSize, int32_t blockCount, uint32_t options, uint32_t readOffset)
{
    // Ownership of the images passes here, ahead of anything that can fail, so the destructor
    // frees them even when the header is refused.
    for (int i = 0; i < kResourceImageGroupCount; ++i)
        m_ResourceImages[i] = resourceImages != nullptr ? resourceImages[i] : nullptr;
    m_Cacher = NewObject<FileCacherRead>(kMemFile, path, blockSize, blockCount);
    m_ReadOffset = readOffset;
    m_Options = options | kSerializedFileAlwaysOption;
    return ReadHeader();
}

bool SerializedFile::InitializeReadFromMemory(uint8_t* const* blocks, uint64_t size, uint32_t readOffset,
                                              uint32_t options)
{
    // The source ends where the file ends, so no read strays into what follows it.
    m_Cacher = NewObject<MemoryCacherReadBlocks>(kMemFile, blocks, static_cast<uint64_t>(readOffset) + size,
                                                 kMemoryFileCacheBlockSize);
    m_IsMemoryFile = true;
    m_ReadOffset = readOffset;
    m_Options = options | kSerializedFileAlwaysOption;
    return ReadHeader();
}

std::string SerializedFile::GetCacherPathName() const
{
    return m_Cacher != nullptr ? m_Cacher->GetPathName() : std::string();
}

// Failures up to the byte-order check return false silently; the corruption message comes only
// when the metadata cannot be buffered, read or parsed.
bool SerializedFile::ReadHeader()
{
    uint64_t sourceLength = m_Cacher->GetFileLength();
    // The first test keeps the subtraction in the second from wrapping below zero for a source
    // shorter than a header.
    if (sourceLength < kSerializedFileHeaderSize || sourceLength - kSerializedFileHeaderSize < m_ReadOffset)
        return false;

    uint8_t header[kSerializedFileHeaderSize];
    if (!ReadFileCache(*m_Cacher, header, m_ReadOffset, sizeof(header)))
        return false;
    uint32_t metadataSize = FromBigEndian(header + 0);
    uint64_t fileSize = FromBigEndian(header + 4);
    uint32_t version = FromBigEndian(header + 8);
    uint64_t dataOffset = FromBigEndian(header + 12);

    if (metadataSize == 0xFFFFFFFFu || version == 1 || version > kMaximumSerializedFileVersion)
        return false;
    // fileSize is held in 64 bits, so adding the read offset cannot wrap past the check as a
    // 32-bit sum could.
    if (m_ReadOffset + fileSize > sourceLength)
        return false;

    uint8_t endianess = 0;
    uint64_t metadataPosition = 0;
    uint64_t metadataBytes = 0;
    uint64_t objectDataLimit = 0;
    // In this version the metadata directly follows the header, which also holds the byte-order
    // flag, and object data may reach to the end of the file.
    if (version == 9)
    {
        if (dataOffset > fileSize)
            return false;
        // The metadata must lie inside the file it describes.
        if (kSerializedFileHeaderSize + static_cast<uint64_t>(metadataSize) > fileSize)
            return false;
        endianess = header[16];
        metadataPosition = kSerializedFileHeaderSize;
        metadataBytes = metadataSize;
        objectDataLimit = fileSize;
    }
    else
    {
        // A size of zero must be refused, because one is subtracted from it below for the
        // byte-order flag.
        if (metadataSize == 0 || metadataSize > fileSize)
            return false;
        // Here the metadata closes the file and its first byte is the byte-order flag. With a file
        // size of 1000 and a metadata size of 200, the flag is at 800, the other 199 bytes start
        // at 801, and object data must end by 800.
        uint64_t metadataStart = fileSize - metadataSize;
        if (!ReadFileCache(*m_Cacher, &endianess, m_ReadOffset + metadataStart, 1))
            return false;
        metadataPosition = metadataStart + 1;
        metadataBytes = metadataSize - 1;
        dataOffset = 0;
        objectDataLimit = metadataStart;
    }
    if (endianess > 1)
        return false;
    m_FileEndianess = endianess;

    // Freed when this method returns, so no pointer into it may be kept beyond the ReadMetadata
    // call.
    MetadataBuffer buffer(metadataBytes);
    bool ok = metadataBytes == 0 || buffer.data != nullptr;
    ok = ok && (metadataBytes == 0 ||
                ReadFileCache(*m_Cacher, buffer.data, m_ReadOffset + metadataPosition, static_cast<size_t>(metadataBytes)));
    ok = ok && ReadMetadata(version, dataOffset, buffer.data, metadataBytes, objectDataLimit, endianess == 1);
    if (!ok)
        ErrorString(FormatString("Failed to read file '%s' because it is corrupted.", GetCacherPathName().c_str()));
    return ok;
}

const ObjectInfo* SerializedFile::FindObjectInfo(int32_t localID) const
{
    // Files mostly number their objects consecutively: the entry as far from the
    // first as the local ID is from its ID is tried before the bisection. In a
    // table sorted by local ID it is taken only where the bisection would stop.
    if (!m_Objects.empty())
    {
        // With a first ID of 1, local ID 5 is tried at position 4. If IDs are missing in between,
        // the entry there does not match and the bisection decides.
        int64_t guess = static_cast<int64_t>(localID) - m_Objects.front().localID;
        if (guess >= 0 && guess < static_cast<int64_t>(m_Objects.size()))
        {
            const ObjectInfo& candidate = m_Objects[static_cast<size_t>(guess)];
            if (candidate.localID == localID && (guess == 0 || m_Objects[static_cast<size_t>(guess) - 1].localID < localID))
                return &candidate;
        }
    }
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), localID, LessByLocalID);
    if (found == m_Objects.end() || found->localID != localID)
        return nullptr;
    return &*found;
}

// Gives an object that is constructed but not yet read. The loading thread uses this to publish
// the object before ReadObject fills it.
Object* SerializedFile::CreateObject(int32_t localID, int32_t instanceID, ObjectCreationMode mode) const
{
    const ObjectInfo* info = FindObjectInfo(localID);
    if (info == nullptr || info->isDestroyed != 0)
        return nullptr;
    return CreateObjectOfEntry(*info, instanceID, mode);
}

Object* SerializedFile::CreateObjectOfEntry(const ObjectInfo& info, int32_t instanceID, ObjectCreationMode mode) const
{
    Object* object = Object::CreateByClassID(info.classID, instanceID, kMemBaseObject, mode);
    if (object == nullptr)
        ErrorString("Could not produce class with ID " + IntToString(info.classID));
    return object;
}

// object is both input and output: an existing one is filled in place, a null one is replaced by a
// new object. If the entry is absent or destroyed, it is left as it was.
void SerializedFile::ReadObject(int32_t localID, int32_t instanceID, ObjectCreationMode mode, bool persistent,
                                bool& typeTreeChanged, Object*& object)
{
    const ObjectInfo* info = FindObjectInfo(localID);
    if (info == nullptr || info->isDestroyed != 0)
        return;

    if (object == nullptr)
        object = CreateObjectOfEntry(*info, instanceID, mode);
    if (object == nullptr)
        return;
    object->SetIsPersistent(persistent);

    // Objects of a big-endian file are not read: they keep their constructed values.
    if (m_FileEndianess == 0)
    {
        uint32_t flags = m_Options | kReadWriteFromSerializedFile;
        if (mode == kCreateObjectFromNonMainThread)
            flags |= kThreadedLoadingFlag;
        BinaryReadTransfer transfer(flags);
        CacheBlockReader& reader = transfer.GetCachedReader();
        // byteStart counts from the start of the serialized file, which itself may begin at an
        // offset inside the source.
        uint64_t start = static_cast<uint64_t>(m_ReadOffset) + info->byteStart;
        reader.Init(*m_Cacher, start, info->byteSize);
        for (int group = 0; group < kResourceImageGroupCount; ++group)
            reader.SetResourceImage(group, m_ResourceImages[group]);
        object->TransferRead(transfer);
        uint64_t read = reader.End() - start;
        // The bytes consumed must equal the size in the table: a start of 4096 and an end of 4200
        // make 104, which is reported if the entry says 120. The object is kept either way.
        if (read != info->byteSize)
        {
            if (info->classID == kMonoBehaviourClassID)
                ErrorString(FormatString("A script behaviour has a different serialization layout when loading. "
                                         "(Read %d bytes but expected %d bytes)\nDid you #ifdef ZELVO_EDITOR a "
                                         "section of your serialized properties in any of your scripts?",
                                         static_cast<int>(read), static_cast<int>(info->byteSize)));
            else
                ErrorString(FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but "
                                         "expected %d bytes)",
                                         Object::ClassIDToString(info->classID).c_str(), static_cast<int>(read),
                                         static_cast<int>(info->byteSize)));
            typeTreeChanged = false;
        }
    }

    // Set after the transfer, so that nothing read from the file can replace the flags.
    if ((m_Options & kBuiltinResourceFileOption) != 0)
        object->SetHideFlags(kAllHideFlags);
}

bool SerializedFile::IsAvailable(int32_t localID) const
{
    const ObjectInfo* info = FindObjectInfo(localID);
    return info != nullptr && info->isDestroyed == 0;
}

// A destroyed entry still reports its class ID; -1 means there is no entry at all.
int32_t SerializedFile::GetClassIDForLocalID(int32_t localID) const
{
    const ObjectInfo* info = FindObjectInfo(localID);
    return info != nullptr ? info->classID : -1;
}

// Appends to the list, skipping destroyed entries and classes that have no factory. GetAllLocalIDs
// applies neither filter.
void SerializedFile::GetAllFileIDs(std::vector<int32_t>& localIDs) const
{
    localIDs.reserve(localIDs.size() + m_Objects.size());
    for (const ObjectInfo& info : m_Objects)
    {
        const TypeRecord* record = Object::GetTypeRecord(info.classID);
        if (info.isDestroyed == 0 && record != nullptr && record->factory != nullptr)
            localIDs.push_back(info.localID);
    }
}

void SerializedFile::GetAllLocalIDs(std::vector<int32_t>& localIDs) const
{
    localIDs.reserve(localIDs.size() + m_Objects.size());
    for (const ObjectInfo& info : m_Objects)
        localIDs.push_back(info.localID);
}

// Relies on the sort order: the last entry has the largest ID, even if it is only a destroyed
// mark.
int32_t SerializedFile::GetHighestID() const
{
    return m_Objects.empty() ? 0 : m_Objects.back().localID;
}

// Returns whether the object had an entry; the mark is recorded in either case.
bool SerializedFile::MarkObjectDestroyed(int32_t localID)
{
    m_HasDestroyedMark = true;
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), localID, LessByLocalID);
    if (found != m_Objects.end() && found->localID == localID)
    {
        found->isDestroyed = 1;
        return true;
    }
    ObjectInfo marker;
    marker.localID = localID;
    marker.isDestroyed = 1;
    // Inserting at the bisection point keeps the table sorted: marking 3 among 1, 2 and 5 puts it
    // before 5. The insertion can move entries, so pointers obtained from FindObjectInfo are no
    // longer valid afterwards.
    m_Objects.insert(found, marker);
    return false;
}

void SerializedFile::AddExternalRef(const FileIdentifier& external)
{
    m_Externals.push_back(external);
}
