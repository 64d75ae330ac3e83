/*
 * Checks, for each class that can be created, that the stream it writes, the stream it reads and
 * its type tree agree. The bytes of a default object are the yardstick: one test sends them
 * through a second object, another has the field encoder rebuild them from the type tree. The
 * remaining encoder tests take the layout of SceneTestAsset and alter it by hand to provoke a
 * fault or to add a former field name. All of it happens in memory, and the fixture has to
 * register the classes before the registry is walked.
 */
#include <gtest/gtest.h>

#include <set>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "tools/SceneCompiler/SceneDiagnostics.h"
#include "tools/SceneCompiler/SceneValue.h"
#include "tools/SceneCompiler/StoredClassLayout.h"
#include "tools/SceneCompiler/StoredFieldEncoder.h"
#include "tools/SceneCompiler/Tests/SceneCompilerTestSupport.h"

namespace classroundtriptests_detail
{
// Every class that can be created, in ascending class-ID order.
std::vector<const TypeRecord*> CreatableClasses()
{
    std::vector<const TypeRecord*> records;
    for (int classID = 0; classID <= GetHighestRegisteredClassID(); ++classID)
    {
        // IDs need not be contiguous, so a gap gives a null record and is skipped. Abstract
        // classes and those without a factory are left out because the tests make an instance of
        // each record.
        const TypeRecord* record = Object::GetTypeRecord(classID);
        if (record != nullptr && record->factory != nullptr && !record->isAbstract)
            records.push_back(record);
    }
    return records;
}

// Made outside the object table and reset, as the compiler makes its default objects: the
// state of an object created from code. (A constructed QualitySettings has no level yet,
// which reading repairs with the default level.)
struct FreshObject
{
    // A factory that returns null leaves the object null, and the tests assert on that before they
    // use it.
    explicit FreshObject(const TypeRecord& record) : object(record.factory(kMemBaseObject, kCreateObjectFromNonMainThread))
    {
        if (object == nullptr)
            return;
        object->Reset();
        // A tag manager made from code has no sorting layer yet; reading always restores "Default".
        if (object->GetClassIDVirtual() == kTagManagerClassID)
            static_cast<TagManager*>(object)->ResetSortingLayers();
    }
    // The object is owned here and released by the call that matches its creation outside the
    // table. Copying is deleted because two owners would release the same memory twice.
    ~FreshObject() { DeleteObjectMemory(object); }
    FreshObject(const FreshObject&) = delete;
    FreshObject& operator=(const FreshObject&) = delete;

    Object* object;
};

std::vector<uint8_t> Write(Object& object)
{
    // The object is not const because the same kind of transfer call serves reading and writing.
    return SerializeObjectData([&](BinaryWriteTransfer& transfer) { object.TransferWrite(transfer); });
}

// The bytes the read consumed.
uint64_t Read(Object& object, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(kReadWriteFromSerializedFile);
    // The reader is given the exact size of the stream, so the position it returns at the end can
    // be compared with that size to find a read that stopped short.
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    object.TransferRead(transfer);
    return transfer.GetCachedReader().End();
}

// Stands in where the encoder demands a resolver. The tests that use it give no reference values,
// so refusing each request is enough, and an unexpected request comes with a message of its own.
class NoReferences : public SceneReferenceResolver
{
public:
    bool Resolve(const SceneValue&, int32_t&, int32_t&, std::string& message) override
    {
        message = "no references here";
        return false;
    }
};

class ClassRoundTripTest : public ::testing::Test
{
protected:
    ClassRoundTripTest() { scenecompilertest::StartSceneClasses(); }
};
}  // namespace classroundtriptests_detail

using namespace classroundtriptests_detail;

// Guards the two tests that loop over the creatable classes: if a registration were dropped, they
// would simply visit fewer classes and still pass. The names listed here would then be missing
// from the set.
TEST_F(ClassRoundTripTest, TheTestCoversTheClassesOfEveryRegistration)
{
    std::set<std::string> names;
    for (const TypeRecord* record : CreatableClasses())
        names.insert(record->name);
    for (const char* name : {"GameObject", "Transform", "TagManager", "DelayedCallManager", "BuildSettings",
                             "TimeManager", "PlayerSettings", "QualitySettings", "LightmapSettings", "InputManager",
                             "SceneTestAsset"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

// Two checks are needed. The count of consumed bytes finds a read that leaves part of the stream,
// and writing the second object again finds values that were read into the wrong place or lost.
// Only default values are covered, so an empty list in a fresh object does not test its elements.
TEST_F(ClassRoundTripTest, EveryClassReadsBackWhatItWroteByteForByte)
{
    for (const TypeRecord* record : CreatableClasses())
    {
        SCOPED_TRACE(record->name);
        FreshObject written(*record);
        ASSERT_NE(written.object, nullptr);
        std::vector<uint8_t> first = Write(*written.object);
        // A second object is used so that values left in the first cannot hide a field that the
        // read skips.
        FreshObject read(*record);
        ASSERT_NE(read.object, nullptr);
        EXPECT_EQ(Read(*read.object, first), first.size());
        EXPECT_EQ(Write(*read.object), first);
    }
}

TEST_F(ClassRoundTripTest, EveryTypeTreeWalksItsClassStreamExactly)
{
    // With no fields given the compiler rebuilds the default stream from the type tree alone:
    // any field the tree and the stream disagree on shows up here.
    NoReferences references;
    for (const TypeRecord* record : CreatableClasses())
    {
        SCOPED_TRACE(record->name);
        StoredClassLayout layout;
        std::string message;
        ASSERT_TRUE(DescribeStoredClass(record->classID, layout, message)) << message;
        SceneDiagnostics diagnostics("test");
        StoredObjectSource source;
        // The source holds pointers into the layout, so the layout has to outlive the encoding.
        source.tree = &layout.tree;
        source.defaults = &layout.defaults;
        source.objectName = record->name;
        std::vector<uint8_t> encoded;
        EXPECT_TRUE(EncodeStoredFields(source, references, diagnostics, encoded)) << diagnostics.GetError();
        EXPECT_EQ(encoded, layout.defaults);
    }
}

TEST_F(ClassRoundTripTest, AStreamLongerThanItsTypeTreeIsReportedAsAClassFault)
{
    StoredClassLayout layout;
    std::string message;
    ASSERT_TRUE(DescribeStoredClass(kSceneTestAssetClassID, layout, message)) << message;
    // One byte more than the tree accounts for: the encoder walks all fields correctly and must
    // still notice that the default stream has not ended.
    layout.defaults.push_back(0);
    NoReferences references;
    SceneDiagnostics diagnostics("test");
    StoredObjectSource source;
    source.tree = &layout.tree;
    source.defaults = &layout.defaults;
    source.objectName = "SceneTestAsset";
    // The line is passed on into the message, which therefore starts with "test:4:".
    source.line = 4;
    std::vector<uint8_t> encoded;
    EXPECT_FALSE(EncodeStoredFields(source, references, diagnostics, encoded));
    EXPECT_EQ(diagnostics.GetError(), "test:4: the stored form of SceneTestAsset does not follow its type tree");
}

TEST_F(ClassRoundTripTest, ATopLevelFieldGivenByItsFormerNameIsWrittenAsUnderItsOwn)
{
    StoredClassLayout layout;
    std::string message;
    ASSERT_TRUE(DescribeStoredClass(kSceneTestAssetClassID, layout, message)) << message;
    // Each pair gives the old name first and the field's own name second. It is set by hand here,
    // so the test does not depend on a class that really renamed a field.
    layout.formerNames = {{"m_Count", "m_Number"}};
    NoReferences references;
    auto encode = [&](const char* json, std::vector<uint8_t>& encoded) {
        SceneValue fields;
        std::string error;
        EXPECT_TRUE(ParseSceneValue(json, "test", fields, error)) << error;
        SceneDiagnostics diagnostics("test");
        StoredObjectSource source;
        source.tree = &layout.tree;
        source.defaults = &layout.defaults;
        source.formerNames = &layout.formerNames;
        source.fields = &fields;
        source.objectName = "SceneTestAsset";
        const bool encodedOk = EncodeStoredFields(source, references, diagnostics, encoded);
        // An empty string means success, so one comparison checks both the result and the message.
        return encodedOk ? std::string() : diagnostics.GetError();
    };
    std::vector<uint8_t> byOwnName, byFormerName, byBoth, unknown;
    EXPECT_EQ(encode(R"({"m_Number": 41})", byOwnName), "");
    EXPECT_EQ(encode(R"({"m_Count": 41})", byFormerName), "");
    EXPECT_EQ(byFormerName, byOwnName);
    // Without this check the comparison above would also hold if both values were ignored. 41
    // differs from the default 7, so the streams must differ.
    EXPECT_NE(byOwnName, layout.defaults);
    // The field's own name wins over the old one.
    EXPECT_EQ(encode(R"({"m_Count": 7, "m_Number": 41})", byBoth), "");
    // The old name carries 7, which is also the default. Had it won, the result would equal the
    // default stream and not the one with 41.
    EXPECT_EQ(byBoth, byOwnName);
    EXPECT_NE(encode(R"({"m_Other": 41})", unknown), "");
}
