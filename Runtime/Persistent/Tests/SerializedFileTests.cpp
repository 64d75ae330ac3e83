/*
 * Checks what SerializedFile reads from well-formed files and which damaged ones it refuses. Most
 * tests take a valid description, change a field or override a stored number, build the bytes and
 * open them through the fixture, which keeps the file and notes in m_Opened whether opening
 * worked. Refusals are judged by that flag and often by the captured log as well, so loops that
 * look for messages clear the log before each case. Objects are read straight from the file under
 * instance IDs the test picks, without asking the manager for them.
 */
#include <climits>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Persistent/SerializedFile.h"
#include "Runtime/Persistent/Tests/PersistentTestEnvironment.h"

namespace serializedfiletests_detail
{
// Holds one file at a time. Opening another destroys the previous SerializedFile, so pointers and
// references obtained from it must not be used afterwards.
class SerializedFileTest : public PersistentManagerTest
{
protected:
    // Opens a disk file; the file is owned by the fixture.
    SerializedFile* Open(const std::string& path, uint32_t options = 0)
    {
        m_File = std::make_unique<SerializedFile>();
        m_Opened = m_File->InitializeRead(path, nullptr, kDiskFileCacheBlockSize, 2, options);
        // Returned even when opening failed, so callers check m_Opened before they use it.
        return m_File.get();
    }
    SerializedFile* OpenBytes(const std::vector<uint8_t>& bytes, uint32_t options = 0)
    {
        // The counter gives each call a new name. The previous file is still held by m_File at
        // this point, and writing to the same path would change it underneath.
        std::string path = m_Directory.File("bytes" + std::to_string(m_Counter++));
        EXPECT_TRUE(WriteBytesToFile(bytes, path));
        return Open(path, options);
    }
    // Returns null when ReadObject produces nothing. Objects stay in the object table until
    // TearDown, so a test that reads several passes a different instance ID for each. The cast
    // relies on the environment's factories, which all make a TestAsset.
    TestAsset* Read(int32_t localID, int32_t instanceID = 1000)
    {
        Object* object = nullptr;
        bool changed = true;
        m_File->ReadObject(localID, instanceID, kCreateObjectDefault, true, changed, object);
        return static_cast<TestAsset*>(object);
    }

    // Destroyed before the base fixture's m_Directory, so the file is released before its
    // temporary directory goes away.
    std::unique_ptr<SerializedFile> m_File;
    bool m_Opened = false;
    int m_Counter = 0;
};

// Builds four entries with ascending local IDs and gaps: 1 and 9 can be read, 2 is marked
// destroyed, and 5 has a class nobody registered. Tests also address the entries by position,
// objects[1] being the destroyed one and objects[3] the last, so a change of order would break
// them.
SerializedFileDescription ThreeObjectFile(uint32_t version, bool bigEndian)
{
    SerializedFileDescription d;
    d.version = version;
    d.bigEndian = bigEndian;
    d.objects.push_back(TestAssetEntry(1, 11, "first"));
    d.objects.push_back(TestAssetEntry(2, 22, "destroyed"));
    d.objects.back().isDestroyed = 1;
    d.objects.push_back(TestAssetEntry(5, 55, "unregistered", {}, kTestUnregisteredClassID));
    d.objects.push_back(TestAssetEntry(9, 99, "last"));
    SerializedExternalEntry external;
    external.pathName = "shared/other.assets";
    external.type = 3;
    // The bytes of these words all differ, so a value read in the wrong byte order cannot compare
    // equal.
    external.guid[0] = 0x11223344;
    external.guid[3] = 0xAABBCCDD;
    external.assetPath = "ignored";
    d.externals.push_back(external);
    // Only the path changes; the second external keeps the type and GUID of the first.
    external.pathName = "library/zelvo default resources";
    d.externals.push_back(external);
    return d;
}
}

using namespace serializedfiletests_detail;

TEST_F(SerializedFileTest, ReadsEveryVersionInBothByteOrders)
{
    struct Case
    {
        uint32_t version;
        bool bigEndian;
        uint32_t options;
    };
    // Before version 7 there is no engine version, so only a built-in file passes the check.
    const Case cases[] = {{9, false, 0}, {9, true, 0}, {8, false, 0}, {8, true, 0}, {7, true, 0},
                          {6, false, kBuiltinResourceFileOption}, {5, true, kBuiltinResourceFileOption},
                          {0, false, kBuiltinResourceFileOption}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("version " + std::to_string(c.version) + (c.bigEndian ? " big" : " little"));
        TestAsset::AwakeLog().clear();
        // Version and byte order together make the name, for example "v9b" and "v9l", so no case
        // overwrites the file another one still has open.
        SerializedFile* file = Open(WriteFile("v" + std::to_string(c.version) + (c.bigEndian ? "b" : "l"),
                                              ThreeObjectFile(c.version, c.bigEndian)),
                                    c.options);
        ASSERT_TRUE(m_Opened);
        EXPECT_EQ(file->GetFileEndianess(), c.bigEndian ? 1 : 0);
        ASSERT_EQ(file->GetObjects().size(), 4u);
        EXPECT_EQ(file->GetHighestID(), 9);
        EXPECT_EQ(file->GetClassIDForLocalID(9), kTestAssetClassID);
        EXPECT_EQ(file->GetClassIDForLocalID(3), -1);
        EXPECT_TRUE(file->IsAvailable(1));
        EXPECT_FALSE(file->IsAvailable(2));
        EXPECT_FALSE(file->IsAvailable(4));
        std::vector<int32_t> ids;
        file->GetAllFileIDs(ids);
        // Entry 2 is left out because it is destroyed and 5 because its class is not registered.
        // GetAllLocalIDs below filters nothing and returns all four.
        EXPECT_EQ(ids, (std::vector<int32_t>{1, 9}));
        ids.clear();
        file->GetAllLocalIDs(ids);
        EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 5, 9}));

        ASSERT_EQ(file->GetExternalRefs().size(), 2u);
        const FileIdentifier& external = file->GetExternalRefs()[0];
        EXPECT_EQ(external.pathName, "shared/other.assets");
        // Type and GUID are expected from version 5 on. Of the cases here only version 0 lies
        // below that, and there they stay zero.
        EXPECT_EQ(external.type, c.version >= 5 ? 3 : 0);
        EXPECT_EQ(external.guid[0], c.version >= 5 ? 0x11223344u : 0u);
        EXPECT_EQ(external.guid[3], c.version >= 5 ? 0xAABBCCDDu : 0u);
        EXPECT_EQ(file->GetExternalRefs()[1].pathName, "library/zelvo default resources");

        // Objects of earlier cases are still alive, so each case needs its own ID: version 9 gives
        // 1018 little-endian and 2018 big-endian, version 8 gives 1016 and 2016, and version 0
        // gives 1000.
        TestAsset* last = Read(9, 1000 + 2 * static_cast<int>(c.version) + (c.bigEndian ? 1000 : 0));
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(last->IsPersistent());
        // Big-endian object data is not read: the object keeps its constructed values.
        EXPECT_EQ(last->m_Value, c.bigEndian ? 0 : 99);
        EXPECT_EQ(last->m_Name, c.bigEndian ? "" : "last");
        // Objects from a file opened with the built-in option get the four lowest hide flags set;
        // others get none.
        EXPECT_EQ(last->GetHideFlags(), c.options != 0 ? 0xF : 0);
        EXPECT_EQ(Read(2), nullptr);
        // The skipped big-endian data must not be reported as a size mismatch either. The log is
        // not cleared in this loop, so the check also covers the cases before.
        EXPECT_FALSE(LogContains("Mismatched"));
    }
}

TEST_F(SerializedFileTest, LongLocalIDsKeepTheirLowWord)
{
    for (bool bigEndian : {false, true})
    {
        SerializedFileDescription d;
        d.bigEndian = bigEndian;
        d.longLocalIDs = true;
        // Only the low 32 bits survive: 0x500000003 becomes 3 and 0x100000007 becomes 7. The two
        // are still in ascending order after the cut.
        d.objects.push_back(TestAssetEntry(0x500000003LL, 1, "a"));
        d.objects.push_back(TestAssetEntry(0x100000007LL, 2, "b"));
        SerializedFile* file = Open(WriteFile(bigEndian ? "longb" : "longl", d));
        ASSERT_TRUE(m_Opened);
        ASSERT_EQ(file->GetObjects().size(), 2u);
        EXPECT_EQ(file->GetObjects()[0].localID, 3);
        EXPECT_EQ(file->GetObjects()[1].localID, 7);
    }
}

TEST_F(SerializedFileTest, RefusesBadHeadersWithoutReadingOutOfBounds)
{
    SerializedFileDescription good = ThreeObjectFile(9, false);
    std::vector<uint8_t> bytes = BuildSerializedFile(good);
    // Size of the intact file, handed to the cases so that they can aim just past its end.
    uint32_t fileSize = static_cast<uint32_t>(bytes.size());

    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture anything and receive the size as
        // an argument.
        void (*corrupt)(SerializedFileDescription&, uint32_t fileSize);
    };
    // size + 1 is the smallest value past the end. ~0u is the largest 32-bit value: a bounds check
    // that added to it in 32 bits would wrap round to a small number and let it pass. A metadata
    // size equal to the whole file is already too large, because the header comes before the
    // metadata.
    const Case cases[] = {
        {"version 1", [](SerializedFileDescription& d, uint32_t) { d.version = 1; }},
        {"version 10", [](SerializedFileDescription& d, uint32_t) { d.version = 10; }},
        {"metadata size all bits", [](SerializedFileDescription& d, uint32_t) { d.metadataSizeOverride = ~0u; }},
        {"metadata size 0 before 9",
         [](SerializedFileDescription& d, uint32_t) {
             d.version = 8;
             d.metadataSizeOverride = 0;
         }},
        {"metadata larger than file before 9",
         [](SerializedFileDescription& d, uint32_t size) {
             // Before version 9 the metadata lies behind the object data, and a block larger than
             // the file has no possible start there.
             d.version = 8;
             d.metadataSizeOverride = size * 4;
         }},
        {"metadata past file end", [](SerializedFileDescription& d, uint32_t size) { d.metadataSizeOverride = size; }},
        {"file size past source", [](SerializedFileDescription& d, uint32_t size) { d.fileSizeOverride = size + 1; }},
        {"file size huge", [](SerializedFileDescription& d, uint32_t) { d.fileSizeOverride = ~0u; }},
        {"data offset past file", [](SerializedFileDescription& d, uint32_t size) { d.dataOffsetOverride = size + 1; }},
        {"endianness 2", [](SerializedFileDescription& d, uint32_t) { d.endiannessOverride = 2; }},
        {"endianness 2 before 9",
         [](SerializedFileDescription& d, uint32_t) {
             d.version = 8;
             d.endiannessOverride = 2;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts from the intact description every time, so the changes of one case do not add up
        // with those of the next.
        SerializedFileDescription d = good;
        c.corrupt(d, fileSize);
        OpenBytes(BuildSerializedFile(d));
        EXPECT_FALSE(m_Opened);
    }

    // Every truncation of a valid file, down to an empty one, is refused.
    for (size_t length : {size_t(0), size_t(19), size_t(20), bytes.size() / 2, bytes.size() - 1})
    {
        SCOPED_TRACE("truncated to " + std::to_string(length));
        // Where the header survives the cut it still states the full length, so a single missing
        // byte is enough for a refusal.
        OpenBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_FALSE(m_Opened);
    }
}

TEST_F(SerializedFileTest, RefusesBadMetadataWithItsMessage)
{
    struct Case
    {
        const char* name;
        void (*corrupt)(SerializedFileDescription&);
        // Null where a case has no message of its own to look for; then only the general line
        // about corruption is checked.
        const char* message;
    };
    // The intact file has four objects and two externals, so counts of 5 and 3 ask for one entry
    // more than is stored. A start of 0x80000000 is negative when taken as a signed 32-bit number,
    // and a size of 1u << 20, one mebibyte, is far more than these few objects hold.
    const Case cases[] = {
        {"target platform", [](SerializedFileDescription& d) { d.targetPlatform = 7; },
         "another build target that is not compatible with this platform.\nPlease make sure to build asset bundles "
         "using the build target platform that it is used by.\nFile's Build target is: 7\n"},
        {"engine version", [](SerializedFileDescription& d) { d.engineVersion = "4.6.9f2"; },
         "Expected version: 4.6.9f1. Actual version: 4.6.9f2."},
        {"object past data", [](SerializedFileDescription& d) { d.objects[1].byteSizeOverride = 1u << 20; }, nullptr},
        {"object start negative",
         [](SerializedFileDescription& d) { d.objects[0].byteStartOverride = 0x80000000u; }, nullptr},
        {"object count huge", [](SerializedFileDescription& d) { d.objectCountOverride = 0x7FFFFFFF; }, nullptr},
        {"object count negative", [](SerializedFileDescription& d) { d.objectCountOverride = -1; }, nullptr},
        {"object count one more", [](SerializedFileDescription& d) { d.objectCountOverride = 5; }, nullptr},
        {"external count huge", [](SerializedFileDescription& d) { d.externalCountOverride = 0x7FFFFFFF; }, nullptr},
        {"external count one more", [](SerializedFileDescription& d) { d.externalCountOverride = 3; }, nullptr},
        {"type trees", [](SerializedFileDescription& d) { d.typeTreeCountOverride = 2; },
         "Serialized file contains typetrees but the target can't use them. Will ignore typetrees."},
        {"type tree count negative", [](SerializedFileDescription& d) { d.typeTreeCountOverride = -1; },
         "Will ignore typetrees."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this, a message from an earlier case could satisfy the checks below.
        ClearCapturedLog();
        SerializedFileDescription d = ThreeObjectFile(9, false);
        c.corrupt(d);
        OpenBytes(BuildSerializedFile(d));
        EXPECT_FALSE(m_Opened);
        if (c.message != nullptr)
        {
            EXPECT_TRUE(LogContains(c.message));
        }
        // Expected for every case, including a foreign platform or engine version, where the bytes
        // themselves are well formed.
        EXPECT_TRUE(LogContains("because it is corrupted."));
    }
}

TEST_F(SerializedFileTest, EngineVersionCheck)
{
    struct Case
    {
        std::string version;
        uint32_t options;
        bool withObjects;
        bool opens;
    };
    // A version text with a line break is judged by what follows the break: "1" opens whatever
    // stands before it, while "2" is refused even behind the matching version. The last two cases
    // show when a wrong version does no harm: with the built-in option, and in a file without
    // objects.
    const Case cases[] = {
        {"4.6.9f1", 0, true, true},
        {"4.6.9f2", 0, true, false},
        {"anything at all\n1", 0, true, true},
        {"4.6.9f1\n2", 0, true, false},
        {"9.9.9", kBuiltinResourceFileOption, true, true},
        {"9.9.9", 0, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        ClearCapturedLog();
        SerializedFileDescription d = ThreeObjectFile(9, false);
        d.engineVersion = c.version;
        if (!c.withObjects)
            d.objects.clear();
        OpenBytes(BuildSerializedFile(d), c.options);
        EXPECT_EQ(m_Opened, c.opens);
        // The message must appear exactly when the file is refused, so a file that opens in spite
        // of a foreign version must not log it.
        EXPECT_EQ(LogContains("Invalid serialized file version."), !c.opens);
    }
}

TEST_F(SerializedFileTest, ObjectRangeMayEndExactlyAtTheDataLimit)
{
    for (uint32_t version : {9u, 8u})
    {
        SerializedFileDescription d = ThreeObjectFile(version, false);
        SerializedFileLayout layout;
        std::vector<uint8_t> bytes = BuildSerializedFile(d, &layout);
        // The limit is the file's end (version 9) or the metadata's start (before).
        uint64_t limit = version == 9 ? bytes.size() : layout.metadataOffset - 1;
        // This first opening only serves to find out where the data of the last object starts.
        SerializedFile* file = OpenBytes(bytes);
        ASSERT_TRUE(m_Opened);
        const ObjectInfo* last = file->FindObjectInfo(9);
        ASSERT_NE(last, nullptr);
        // Taken now because last points into the file that the next OpenBytes destroys. byteStart
        // counts from the start of the file, so start plus exact equals the limit: with a start of
        // 300 and a limit of 340, a size of 40 would fit and 41 would not.
        uint32_t exact = static_cast<uint32_t>(limit - last->byteStart);
        // Changes only the size stated in the object table. The stored bytes stay the same, so the
        // start and limit found above still hold.
        d.objects[3].byteSizeOverride = exact;
        OpenBytes(BuildSerializedFile(d));
        EXPECT_TRUE(m_Opened) << version;
        d.objects[3].byteSizeOverride = exact + 1;
        OpenBytes(BuildSerializedFile(d));
        EXPECT_FALSE(m_Opened) << version;
    }
}

TEST_F(SerializedFileTest, FileWithTypeTreesIsRefused)
{
    // A version 8 file whose type-tree count is 1, followed by the bytes of one
    // plausible tree node (class ID, type, name, six numbers): whatever those bytes
    // are, the fields after the count cannot be found, so the file must not open.
    SerializedFileDescription d = ThreeObjectFile(8, false);
    // Only the count is overridden here; the node that goes with it is inserted by hand below.
    d.typeTreeCountOverride = 1;
    SerializedFileLayout layout;
    std::vector<uint8_t> bytes = BuildSerializedFile(d, &layout);
    const std::vector<uint8_t> node = {10, 0, 0, 0, 'T', 0, 'B', 'a', 's', 'e', 0, 4, 0, 0, 0, 0, 0, 0, 0,
                                       0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Engine version with its NUL, target platform, then the count.
    const size_t afterCount = layout.metadataOffset + sizeof("4.6.9f1") + 4 + 4;
    // sizeof includes the NUL, so the offset is 8 + 4 + 4 = 16 bytes into the metadata, directly
    // behind the count.
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(afterCount), node.begin(), node.end());
    for (size_t field : {0u, 4u}) // metadataSize and fileSize, big-endian
    {
        // These header fields are big-endian even though the rest of this file is little-endian,
        // so they are put together byte by byte.
        uint32_t value = uint32_t(bytes[field]) << 24 | uint32_t(bytes[field + 1]) << 16 |
                         uint32_t(bytes[field + 2]) << 8 | bytes[field + 3];
        // Both sizes grow by the 35 inserted bytes. Otherwise the file could be refused for sizes
        // that do not add up, and the test would say nothing about type trees.
        value += static_cast<uint32_t>(node.size());
        // The shifts run 24, 16, 8, 0, most significant byte first: 0x1F0 + 35 = 0x213 is stored
        // as 00 00 02 13.
        for (int i = 0; i < 4; ++i)
            bytes[field + size_t(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
    ClearCapturedLog();
    OpenBytes(bytes);
    EXPECT_FALSE(m_Opened);
    EXPECT_TRUE(LogContains("Serialized file contains typetrees but the target can't use them. Will ignore typetrees."));
    EXPECT_TRUE(LogContains("because it is corrupted."));
}

TEST_F(SerializedFileTest, ReadObjectReportsSizeMismatchesAndUnknownClasses)
{
    SerializedFileDescription d;
    d.objects.push_back(TestAssetEntry(1, 7, "long"));
    // Four bytes more than the fields take, so reading stops four short of the stated size.
    d.objects.back().data.resize(d.objects.back().data.size() + 4);
    d.objects.push_back(TestAssetEntry(2, 8, "short"));
    // The value takes the first four bytes and survives; the two that are left are not enough for
    // the name.
    d.objects.back().data.resize(6); // cut inside the name
    d.objects.push_back(TestAssetEntry(3, 9, "nobody", {}, kTestUnregisteredClassID));
    // No class is registered under 1012. The file reports the object as 1011 instead, which the
    // environment registers for this purpose.
    d.objects.push_back(TestAssetEntry(4, 10, "replaced", {}, 1012));
    d.objects.push_back(TestAssetEntry(5, 11, "script", {}, kMonoBehaviourClassID));
    // Surplus data in a script object is reported with a message of its own, not with the one for
    // built-in classes.
    d.objects.back().data.resize(d.objects.back().data.size() + 8);
    OpenBytes(BuildSerializedFile(d));
    ASSERT_TRUE(m_Opened);

    TestAsset* longer = Read(1, 2000);
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(longer->m_Value, 7);
    // Measured after the resize, so it is the stated size, and size - 4 is what the fields really
    // used.
    size_t size = d.objects[0].data.size();
    EXPECT_TRUE(LogContains("Mismatched serialization in the builtin class 'TestAsset'. (Read " +
                            std::to_string(size - 4) + " bytes but expected " + std::to_string(size) + " bytes)"));

    // Reading past the object's range yields zeros, never the next object's bytes.
    TestAsset* shorter = Read(2, 2002);
    ASSERT_NE(shorter, nullptr);
    EXPECT_EQ(shorter->m_Value, 8);
    EXPECT_EQ(shorter->m_Reference, 0);

    EXPECT_EQ(Read(3, 2004), nullptr);
    EXPECT_TRUE(LogContains("Could not produce class with ID " + std::to_string(kTestUnregisteredClassID)));

    // The replacement already shows in the lookup, before any object is created.
    EXPECT_EQ(m_File->GetClassIDForLocalID(4), 1011);
    TestAsset* replaced = Read(4, 2006);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->GetClassIDVirtual(), 1011);

    ASSERT_NE(Read(5, 2008), nullptr);
    EXPECT_TRUE(LogContains("A script behaviour has a different serialization layout when loading."));
}

TEST_F(SerializedFileTest, EntriesAreFoundWhateverTheNumbering)
{
    // Gaps, a negative first ID and a repeated ID: the consecutive-numbering
    // shortcut must find what the bisection finds (the first of equal IDs).
    SerializedFileDescription d;
    // Counting on from the first ID, ID 1 would be expected at index 1 - (-2) = 3. That entry does
    // have ID 1, but it is the second of the pair, and the lookup has to return index 2.
    const int64_t locals[] = {-2, -1, 1, 1, 2, 9};
    for (size_t i = 0; i < sizeof(locals) / sizeof(locals[0]); ++i)
        d.objects.push_back(TestAssetEntry(locals[i], static_cast<int32_t>(i), "o", {}, kTestAssetClassID));
    // Gives the second entry with ID 1 another class, so that the class check below tells which of
    // the two was found.
    d.objects[3].classID = kTestUnregisteredClassID;
    SerializedFile* file = Open(WriteFile("numbering", d));
    ASSERT_TRUE(m_Opened);
    for (size_t i = 0; i < sizeof(locals) / sizeof(locals[0]); ++i)
    {
        int32_t local = static_cast<int32_t>(locals[i]);
        const ObjectInfo* info = file->FindObjectInfo(local);
        ASSERT_NE(info, nullptr) << local;
        EXPECT_EQ(info->localID, local);
        EXPECT_EQ(file->GetClassIDForLocalID(local), kTestAssetClassID) << local;
    }
    // 0 lies in a gap: counting from -2 leads to index 2, which holds ID 1. INT32_MAX - (-2) does
    // not fit in a signed 32-bit number, so the lookup must cope with extreme distances too.
    for (int32_t absent : {-3, 0, 3, 8, 10, INT32_MIN, INT32_MAX})
        EXPECT_EQ(file->FindObjectInfo(absent), nullptr) << absent;
    // Values equal the positions in the list, so 2 proves that the first of the equal entries was
    // read.
    EXPECT_EQ(Read(1)->m_Value, 2);
}

TEST_F(SerializedFileTest, MarkObjectDestroyedKeepsTheTableSorted)
{
    SerializedFile* file = Open(WriteFile("marks", ThreeObjectFile(9, false)));
    ASSERT_TRUE(m_Opened);
    EXPECT_TRUE(file->MarkObjectDestroyed(1));
    EXPECT_FALSE(file->IsAvailable(1));
    // The result is false because the file has no entry 4, yet the call still adds one that is
    // marked destroyed.
    EXPECT_FALSE(file->MarkObjectDestroyed(4));
    EXPECT_TRUE(file->HasDestroyedMark());
    std::vector<int32_t> ids;
    file->GetAllLocalIDs(ids);
    // The new entry 4 sits between 2 and 5 rather than at the end; lookups by bisection depend on
    // this order.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 4, 5, 9}));
    EXPECT_FALSE(file->IsAvailable(4));
    EXPECT_EQ(Read(1), nullptr);
}

TEST_F(SerializedFileTest, ReadsFromMemoryBlocksAtAnOffset)
{
    std::vector<uint8_t> bytes = BuildSerializedFile(ThreeObjectFile(9, false));
    const uint32_t offset = 100000; // the file straddles the first block boundary
    // Filler that is not zero, so bytes read from outside the file would not pass for empty data.
    std::vector<uint8_t> source(offset, 0xEE);
    source.insert(source.end(), bytes.begin(), bytes.end());
    // Rounds up to whole blocks, so that every block pointer has a full block behind it. A size
    // that is already a multiple gets one block more.
    source.resize((source.size() / kMemoryFileCacheBlockSize + 1) * kMemoryFileCacheBlockSize, 0xEE);
    // The pointers lead into source, which must not be resized once they are taken.
    std::vector<uint8_t*> blocks;
    for (size_t at = 0; at < source.size(); at += kMemoryFileCacheBlockSize)
        blocks.push_back(source.data() + at);

    m_File = std::make_unique<SerializedFile>();
    ASSERT_TRUE(m_File->InitializeReadFromMemory(blocks.data(), bytes.size(), offset, 0));
    EXPECT_TRUE(m_File->IsMemoryFile());
    TestAsset* first = Read(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_Name, "first");

    // A size that claims more than the file is refused.
    SerializedFile other;
    // The header still states the full length, while the source given here is one byte shorter.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
    uint8_t* cutBlock[] = {cut.data()};
    EXPECT_FALSE(other.InitializeReadFromMemory(cutBlock, cut.size(), 0, 0));
}
