// Reading a serialized file's metadata: engine version, target platform,
// type-tree count, object table and external references.

#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Persistent/MetadataCursor.h"
#include "Runtime/Persistent/SerializedFile.h"

namespace serializedfilemetadata_detail
{
// The 16 bytes that follow the local ID, so a whole entry takes 20 bytes with short IDs and 24
// with long ones.
constexpr uint64_t kObjectEntryTailSize = 4 + 4 + 4 + 2 + 2;
constexpr int32_t kObsoleteClassID = 1012;
constexpr int32_t kReplacementClassID = 1011;

// A version with a line feed is judged only by the text after the first one, which must be exactly
// "1"; the part before it is not compared. Without a line feed the whole string must match.
bool IsExpectedEngineVersion(const std::string& version)
{
    size_t lineFeed = version.find('\n');
    if (lineFeed != std::string::npos)
        return version.compare(lineFeed + 1, std::string::npos, "1") == 0;
    return version == kSerializedFileEngineVersion;
}

// Reads the fields in stored order; after one failed read the rest are skipped. storedStart is
// kept apart from info.byteStart because the caller still has to add the data offset and check the
// sum.
bool ReadObjectEntry(MetadataCursor& cursor, bool longLocalIDs, ObjectInfo& info, uint32_t& storedStart)
{
    bool ok = longLocalIDs ? cursor.ReadLowWordOfInt64(info.localID) : cursor.ReadInt32(info.localID);
    ok = ok && cursor.ReadUInt32(storedStart);
    ok = ok && cursor.ReadUInt32(info.byteSize);
    ok = ok && cursor.ReadInt32(info.typeID);
    ok = ok && cursor.ReadInt16(info.classID);
    ok = ok && cursor.ReadUInt16(info.isDestroyed);
    return ok;
}

// The size of an entry whose strings are empty: 1 byte before version 5, 21 in version 5, 22 from
// version 6. It bounds the external count before the loop starts.
uint64_t ExternalEntryMinimumSize(uint32_t version)
{
    uint64_t size = 1; // the path's NUL
    if (version >= 6)
        size += 1;
    if (version >= 5)
        size += 16 + 4;
    return size;
}

bool ReadExternalEntry(MetadataCursor& cursor, uint32_t version, FileIdentifier& external)
{
    if (version >= 6)
        cursor.SkipNullTerminatedString();
    if (version >= 5)
    {
        for (uint32_t& word : external.guid)
            if (!cursor.ReadUInt32(word))
                return false;
        if (!cursor.ReadInt32(external.type))
            return false;
    }
    // No result is taken from the string read below, so an entry cut off before its path is caught
    // here: even an empty path needs its NUL byte.
    if (cursor.GetRemaining() == 0)
        return false;
    cursor.ReadNullTerminatedString(external.pathName);
    return true;
}
}

using namespace serializedfilemetadata_detail;

// Fields must be read in stored order, since each starts where the one before it ended. A false
// return undoes nothing: m_Objects and m_Externals keep the entries added before the bad one.
bool SerializedFile::ReadMetadata(uint32_t version, uint64_t dataOffset, const uint8_t* metadata,
                                  uint64_t metadataSize, uint64_t objectDataLimit, bool bigEndian)
{
    MetadataCursor cursor(metadata, metadataSize, bigEndian);

    std::string engineVersion;
    if (version >= 7)
        cursor.ReadNullTerminatedString(engineVersion);

    if (version >= 8)
    {
        if (!cursor.ReadInt32(m_TargetPlatform))
            return false;
        if (m_TargetPlatform != kRequiredTargetPlatform)
        {
            ErrorString(FormatString(
                "The file can not be loaded because it was created for another build target that is not "
                "compatible with this platform.\nPlease make sure to build asset bundles using the build "
                "target platform that it is used by.\nFile's Build target is: %d\n",
                m_TargetPlatform));
            return false;
        }
    }

    int32_t typeTreeCount = 0;
    if (!cursor.ReadInt32(typeTreeCount))
        return false;
    if (typeTreeCount != 0)
    {
        // Files for this system carry no type trees and nothing says how stored
        // ones would be laid out, so the fields after the count cannot be found.
        ErrorString("Serialized file contains typetrees but the target can't use them. Will ignore typetrees.");
        return false;
    }

    int32_t longLocalIDs = 0;
    // Below version 7 the flag is not stored and stays 0, which selects 4-byte local IDs.
    if (version >= 7 && !cursor.ReadInt32(longLocalIDs))
        return false;

    int32_t objectCount = 0;
    if (!cursor.ReadInt32(objectCount))
        return false;
    uint64_t entrySize = (longLocalIDs != 0 ? 8 : 4) + kObjectEntryTailSize;
    // The count is checked against the metadata before anything is reserved for it.
    if (!cursor.CanHold(objectCount, entrySize))
        return false;
    m_Objects.reserve(static_cast<size_t>(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        ObjectInfo info;
        uint32_t storedStart = 0;
        if (!ReadObjectEntry(cursor, longLocalIDs != 0, info, storedStart))
            return false;
        // Added in 64 bits so that the sum cannot wrap: in 32 bits, a start of 0xFFFFFFF0 plus an
        // offset of 0x20 would become 0x10 and pass the checks.
        uint64_t start = static_cast<uint64_t>(storedStart) + dataOffset;
        // An object may end exactly at the limit: with a limit of 100 and a start of 60, size 40
        // passes and 41 fails. The INT32_MAX bound also makes the cast below lossless.
        if (start > static_cast<uint64_t>(INT32_MAX) || info.byteSize > static_cast<uint32_t>(INT32_MAX) ||
            start + info.byteSize > objectDataLimit)
            return false;
        info.byteStart = static_cast<uint32_t>(start);
        if (info.typeID == kObsoleteClassID)
            info.typeID = kReplacementClassID;
        if (info.classID == kObsoleteClassID)
            info.classID = kReplacementClassID;
        m_Objects.push_back(info);
    }

    // A file without objects passes whatever its version. Below version 7 no engine version is
    // read, so a file with objects gets through only with the built-in option.
    if (!m_Objects.empty() && (m_Options & kBuiltinResourceFileOption) == 0 && !IsExpectedEngineVersion(engineVersion))
    {
        ErrorString(FormatString("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual "
                                 "version: %s.",
                                 GetCacherPathName().c_str(), kSerializedFileEngineVersion, engineVersion.c_str()));
        return false;
    }

    int32_t externalCount = 0;
    if (!cursor.ReadInt32(externalCount))
        return false;
    if (!cursor.CanHold(externalCount, ExternalEntryMinimumSize(version)))
        return false;
    for (int32_t i = 0; i < externalCount; ++i)
    {
        FileIdentifier external;
        if (!ReadExternalEntry(cursor, version, external))
            return false;
        m_Externals.push_back(std::move(external));
    }

    // The content of this last string is not used, and its absence does not fail the read.
    if (version >= 5)
        cursor.SkipNullTerminatedString();
    return true;
}
