#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace serializedfilewriter_detail
{
// Writes fields in a chosen byte order through the engine's block writer.
class OrderedWriter
{
public:
    OrderedWriter(std::vector<uint8_t>& bytes, bool bigEndian) : m_Cacher(bytes), m_BigEndian(bigEndian)
    {
        m_Writer.Init(m_Cacher);
    }

    void Bytes(const void* data, size_t size)
    {
        if (size != 0)
            m_Writer.Write(data, size);
    }
    template <class T>
    void Value(T value)
    {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        if (m_BigEndian)
            std::reverse(bytes, bytes + sizeof(T));
        Bytes(bytes, sizeof(T));
    }
    void String(const std::string& text)
    {
        Bytes(text.data(), text.size());
        m_Writer.WriteByte(0);
    }
    void PadTo(uint64_t alignment)
    {
        while (m_Writer.GetPosition() % alignment != 0)
            m_Writer.WriteByte(0);
    }
    uint64_t Position() const { return m_Writer.GetPosition(); }
    void Finish() { m_Writer.CompleteWriting(); }

private:
    MemoryCacheWriter m_Cacher;
    CacheBlockWriter m_Writer;
    bool m_BigEndian;
};

struct ObjectPlacement
{
    uint32_t start = 0;
    uint32_t size = 0;
};

std::vector<uint8_t> BuildMetadata(const SerializedFileDescription& d, const std::vector<ObjectPlacement>& placed)
{
    std::vector<uint8_t> bytes;
    OrderedWriter writer(bytes, d.bigEndian);
    if (d.version >= 7)
        writer.String(d.engineVersion);
    if (d.version >= 8)
        writer.Value<int32_t>(d.targetPlatform);
    writer.Value<int32_t>(d.typeTreeCountOverride.value_or(0));
    if (d.version >= 7)
        writer.Value<int32_t>(d.longLocalIDs ? 1 : 0);
    writer.Value<int32_t>(d.objectCountOverride.value_or(static_cast<int32_t>(d.objects.size())));
    for (size_t i = 0; i < d.objects.size(); ++i)
    {
        const SerializedObjectEntry& object = d.objects[i];
        if (d.longLocalIDs)
            writer.Value<int64_t>(object.localID);
        else
            writer.Value<int32_t>(static_cast<int32_t>(object.localID));
        writer.Value<uint32_t>(object.byteStartOverride.value_or(placed[i].start));
        writer.Value<uint32_t>(object.byteSizeOverride.value_or(placed[i].size));
        writer.Value<int32_t>(object.typeID);
        writer.Value<int16_t>(static_cast<int16_t>(object.classID));
        writer.Value<uint16_t>(object.isDestroyed);
    }
    writer.Value<int32_t>(d.externalCountOverride.value_or(static_cast<int32_t>(d.externals.size())));
    for (const SerializedExternalEntry& external : d.externals)
    {
        if (d.version >= 6)
            writer.String(external.assetPath);
        if (d.version >= 5)
        {
            for (uint32_t word : external.guid)
                writer.Value<uint32_t>(word);
            writer.Value<int32_t>(external.type);
        }
        writer.String(external.pathName);
    }
    if (d.version >= 5)
        writer.String(d.trailingString);
    writer.Finish();
    return bytes;
}

void WriteObjectData(OrderedWriter& writer, const SerializedFileDescription& d, uint64_t base,
                     std::vector<ObjectPlacement>& placed)
{
    for (const SerializedObjectEntry& object : d.objects)
    {
        writer.PadTo(8);
        ObjectPlacement placement;
        placement.start = static_cast<uint32_t>(writer.Position() - base);
        placement.size = static_cast<uint32_t>(object.data.size());
        writer.Bytes(object.data.data(), object.data.size());
        placed.push_back(placement);
    }
}

std::vector<uint8_t> BuildObjectData(const SerializedFileDescription& d, uint64_t firstPosition, uint64_t base,
                                     std::vector<ObjectPlacement>& placed)
{
    // Positions are computed as if the data stood at firstPosition in the file.
    std::vector<uint8_t> bytes;
    OrderedWriter writer(bytes, false);
    std::vector<uint8_t> lead(static_cast<size_t>(firstPosition), 0);
    writer.Bytes(lead.data(), lead.size());
    WriteObjectData(writer, d, base, placed);
    writer.Finish();
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(firstPosition));
    return bytes;
}

void WriteHeader(OrderedWriter& writer, const SerializedFileDescription& d, uint32_t metadataSize,
                 uint32_t fileSize, uint32_t dataOffset)
{
    writer.Value<uint32_t>(d.metadataSizeOverride.value_or(metadataSize));
    writer.Value<uint32_t>(d.fileSizeOverride.value_or(fileSize));
    writer.Value<uint32_t>(d.version);
    writer.Value<uint32_t>(d.dataOffsetOverride.value_or(dataOffset));
    uint8_t tail[4] = {0, 0, 0, 0};
    if (d.version >= 9)
        tail[0] = d.endiannessOverride.value_or(d.bigEndian ? 1 : 0);
    writer.Bytes(tail, sizeof(tail));
}
}

using namespace serializedfilewriter_detail;

std::vector<uint8_t> BuildSerializedFile(const SerializedFileDescription& d, SerializedFileLayout* layout)
{
    constexpr uint64_t kHeaderSize = 20;
    std::vector<uint8_t> file;
    OrderedWriter writer(file, true);
    std::vector<ObjectPlacement> placed;
    SerializedFileLayout where;

    if (d.version >= 9)
    {
        // Header, metadata, then the object data from a 16-byte aligned data offset.
        std::vector<uint8_t> metadata = BuildMetadata(d, std::vector<ObjectPlacement>(d.objects.size()));
        uint64_t dataOffset = (kHeaderSize + metadata.size() + 15) / 16 * 16;
        std::vector<uint8_t> data = BuildObjectData(d, dataOffset, dataOffset, placed);
        metadata = BuildMetadata(d, placed);
        uint64_t fileSize = dataOffset + data.size();
        WriteHeader(writer, d, static_cast<uint32_t>(metadata.size()), static_cast<uint32_t>(fileSize),
                    static_cast<uint32_t>(dataOffset));
        writer.Bytes(metadata.data(), metadata.size());
        writer.PadTo(16);
        writer.Bytes(data.data(), data.size());
        where.metadataOffset = kHeaderSize;
        where.metadataSize = metadata.size();
        where.objectDataOffset = dataOffset;
    }
    else
    {
        // Header, object data (starts count from the file's start), then the
        // byte-order byte and the metadata at the end.
        std::vector<uint8_t> data = BuildObjectData(d, kHeaderSize, 0, placed);
        std::vector<uint8_t> metadata = BuildMetadata(d, placed);
        uint64_t metadataSize = metadata.size() + 1;
        uint64_t fileSize = kHeaderSize + data.size() + metadataSize;
        WriteHeader(writer, d, static_cast<uint32_t>(metadataSize), static_cast<uint32_t>(fileSize), 0);
        writer.Bytes(data.data(), data.size());
        uint8_t endianess = d.endiannessOverride.value_or(d.bigEndian ? 1 : 0);
        writer.Bytes(&endianess, 1);
        writer.Bytes(metadata.data(), metadata.size());
        where.metadataOffset = kHeaderSize + data.size() + 1;
        where.metadataSize = metadata.size();
        where.objectDataOffset = kHeaderSize;
    }
    writer.Finish();
    if (layout != nullptr)
        *layout = where;
    return file;
}

bool WriteBytesToFile(const std::vector<uint8_t>& bytes, const std::string& path)
{
    // An empty vector may have no storage; the file writer wants a real pointer.
    static const uint8_t kNothing = 0;
    return WriteWholeFile(bytes.empty() ? &kNothing : bytes.data(), bytes.size(), path);
}

bool WriteSerializedFile(const SerializedFileDescription& description, const std::string& path)
{
    return WriteBytesToFile(BuildSerializedFile(description), path);
}

std::vector<uint8_t> SerializeObjectData(const std::function<void(BinaryWriteTransfer&)>& write, uint32_t flags)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().Init(cacher);
    write(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}
