// Clip arrays that the reader announces in the file's resource image: keys, bindings and the
// reference mapping come from the image, lists of records keep what they held, and a pair that
// points outside the image refuses the clip.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Runtime/Animation/ClipMuscleConstantTransfer.h"
#include "Runtime/Animator/Stridon/ChainedAllocator.h"
#include "Runtime/Animation/Tests/AnimationTestEnvironment.h"
#include "Runtime/Animation/Tests/AnnouncingSource.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"

using namespace animationtests;
using namespace stridon;

namespace resourceimagetests
{
void PutInt(std::vector<uint8_t>& bytes, size_t at, int32_t value) { std::memcpy(&bytes[at], &value, 4); }

// The count at `at` becomes the pair (count, offset).
void SpliceImagePair(std::vector<uint8_t>& bytes, size_t at, int32_t count, int32_t offset)
{
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4, 4, 0);
    PutInt(bytes, at, count);
    PutInt(bytes, at + 4, offset);
}

void AppendFloats(std::vector<uint8_t>& bytes, std::initializer_list<float> values)
{
    for (float value : values)
    {
        const size_t at = bytes.size();
        bytes.resize(at + 4);
        std::memcpy(&bytes[at], &value, 4);
    }
}

void AppendInts(std::vector<uint8_t>& bytes, std::initializer_list<int32_t> values)
{
    for (int32_t value : values)
    {
        bytes.resize(bytes.size() + 4);
        PutInt(bytes, bytes.size() - 4, value);
    }
}

// The muscle clip alone, through the object writer.
struct MuscleClipWriter
{
    ClipMuscleConstant clip;
    void TransferWrite(BinaryWriteTransfer& transfer) { WriteMuscleClip(clip, transfer); }
};

class ResourceImageTest : public AnimationTest
{
protected:
    // Reads the stream into `into` with the image announced before the array at `arrayAt`; true
    // when the announcement was made and taken (the flag is clear afterwards).
    bool ReadAnnounced(const std::vector<uint8_t>& stream, uint64_t arrayAt, const std::vector<uint8_t>& image,
                       AnimationClip& into)
    {
        return ReadAnnounced(stream, arrayAt, image, [&into](BinaryReadTransfer& t) { into.TransferRead(t); });
    }
    bool ReadAnnounced(const std::vector<uint8_t>& stream, uint64_t arrayAt, const std::vector<uint8_t>& image,
                       const std::function<void(BinaryReadTransfer&)>& read)
    {
        const std::string path = m_Folder.File("level0.res");
        EXPECT_TRUE(testsupport::WriteFileBytes(path, image.data(), image.size()));
        ResourceImage resources(path, false);
        BinaryReadTransfer transfer(kNoTransferInstructionFlags);
        AnnouncingSource source(stream, transfer.GetCachedReader(), arrayAt);
        transfer.GetCachedReader().Init(source, 0, stream.size());
        transfer.GetCachedReader().SetResourceImage(kResourceImage, &resources);
        if (arrayAt == 0)
            source.Announce();
        read(transfer);
        const bool cleared = !transfer.GetCachedReader().HasActiveResourceImage();
        transfer.GetCachedReader().End();
        return source.WasAnnounced() && cleared;
    }

    // The stream of a clip with one position curve of no keys at "Arm" and an event after it.
    std::vector<uint8_t> StreamWithEmptyPositionCurve()
    {
        AnimationClip& clip = NewClip("image");
        Vector3Curve record;
        record.path = "Arm";
        clip.GetPositionCurves().push_back(record);
        AnimationEvent event;
        event.time = 0.5f;
        event.functionName = "After";
        clip.AddEvent(event);
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(WriteObjectToVector(clip, bytes, 0));
        return bytes;
    }

    // Where the first position curve's key count lies: after the name, the type, the two flags
    // with their padding and the counts of the two rotation lists and of the position list.
    static size_t FirstPositionKeyCount(const std::string& name) { return 4 + ((name.size() + 3) & ~size_t(3)) + 20; }

    testsupport::TempDirectory m_Folder;
};
}  // namespace resourceimagetests

using namespace resourceimagetests;

TEST_F(ResourceImageTest, KeysBindingsAndTheReferenceMappingAreCopiedOutOfTheImage)
{
    // Two position keys 16 bytes into the image.
    std::vector<uint8_t> image(16, 0xAB);
    AppendFloats(image, {0.0f, 1, 2, 3, 0, 0, 0, 0, 0, 0, 2.0f, 4, 5, 6, 0, 0, 0, 0, 0, 0});
    std::vector<uint8_t> stream = StreamWithEmptyPositionCurve();
    const size_t keysAt = FirstPositionKeyCount("image");
    SpliceImagePair(stream, keysAt, 2, 16);
    AnimationClip& copy = NewClip("copy");
    LogMessageCapture log;
    ASSERT_TRUE(ReadAnnounced(stream, keysAt, image, copy));
    EXPECT_FALSE(log.Contains("could not be read"));
    ASSERT_EQ(copy.GetPositionCurves().size(), 1u);
    const AnimationCurveVec3& keys = copy.GetPositionCurves()[0].curve;
    ASSERT_EQ(keys.GetKeyCount(), 2);
    EXPECT_EQ(keys.GetKey(1).time, 2.0f);
    EXPECT_EQ(keys.GetKey(1).value.z, 6.0f);
    EXPECT_EQ(copy.GetPositionCurves()[0].path, "Arm") << "the stream goes on after the pair";
    ASSERT_EQ(copy.GetEvents().size(), 1u);
    EXPECT_EQ(copy.GetEvents()[0].functionName, "After");

    // The bindings and the mapping: the stream ends with their counts and the event list.
    for (bool bindings : {true, false})
    {
        SCOPED_TRACE(bindings ? "bindings" : "mapping");
        std::vector<uint8_t> tail = StreamWithEmptyPositionCurve();
        std::vector<uint8_t> stored(4, 0);
        // The stream ends with the bindings' count, the mapping's, the event count and the event:
        // time, two strings ("After" padded to 8), reference, float, int and options.
        const size_t eventRecord = 4 + (4 + 8) + 4 + 8 + 4 + 4 + 4;
        const size_t eventCountAt = tail.size() - eventRecord - 4;
        const size_t countAt = bindings ? eventCountAt - 8 : eventCountAt - 4;
        if (bindings)
        {
            // path 7, attribute 9, script (41, 0), class ID 114, custom type 3, object-reference curve.
            AppendInts(stored, {7, 9, 41, 0});
            stored.insert(stored.end(), {114, 0, 3, 1});
        }
        else
        {
            AppendInts(stored, {41, 0, 42, 0});
        }
        SpliceImagePair(tail, countAt, bindings ? 1 : 2, 4);
        AnimationClip& read = NewClip("read");
        ASSERT_TRUE(ReadAnnounced(tail, countAt, stored, read));
        const AnimationClipBindingConstant& constant = read.GetClipBindingConstant();
        if (bindings)
        {
            ASSERT_EQ(constant.genericBindings.size(), 1u);
            const GenericBinding& binding = constant.genericBindings[0];
            EXPECT_EQ(binding.path, 7u);
            EXPECT_EQ(binding.attribute, 9u);
            EXPECT_EQ(binding.script, 41);
            EXPECT_EQ(binding.classID, 114);
            EXPECT_EQ(binding.customType, 3);
            EXPECT_EQ(binding.isObjectReference, 1);
        }
        else
        {
            EXPECT_EQ(constant.pptrCurveMapping, (std::vector<int32_t>{41, 42}));
        }
        ASSERT_EQ(read.GetEvents().size(), 1u) << "the stream goes on after the pair";
        EXPECT_EQ(read.GetEvents()[0].time, 0.5f);
    }
}

TEST_F(ResourceImageTest, AListOfRecordsAnnouncedInTheImageKeepsWhatItHeld)
{
    // The first list of the clip is the rotation curves; the clip being read already holds one.
    AnimationClip& clip = NewClip("lists");
    Vector3Curve position;
    position.curve = LinearVectorCurve(0.0f, Vector3f(0, 0, 0), 1.0f, Vector3f(1, 0, 0));
    clip.GetPositionCurves().push_back(position);
    std::vector<uint8_t> stream;
    ASSERT_TRUE(WriteObjectToVector(clip, stream, 0));
    SpliceImagePair(stream, FirstPositionKeyCount("lists") - 12, 3, 0);
    AnimationClip& copy = NewClip("copy");
    QuaternionCurve held;
    held.path = "held";
    copy.GetRotationCurves().push_back(held);
    LogMessageCapture log;
    ASSERT_TRUE(ReadAnnounced(stream, 0, std::vector<uint8_t>(64, 0), copy));
    EXPECT_FALSE(log.Contains("could not be read"));
    ASSERT_EQ(copy.GetRotationCurves().size(), 1u);
    EXPECT_EQ(copy.GetRotationCurves()[0].path, "held");
    ASSERT_EQ(copy.GetPositionCurves().size(), 1u) << "the stream goes on after the pair";
    EXPECT_EQ(copy.GetPositionCurves()[0].curve.GetKey(1).value.x, 1.0f);
}

TEST_F(ResourceImageTest, APairPointingOutsideTheImageRefusesTheClip)
{
    const std::vector<uint8_t> image(96, 0);
    struct Case
    {
        const char* what;
        int32_t count, offset;
    };
    // Two 40-byte keys need 80 bytes: 16 + 80 leaves the image, as do the others.
    for (const Case& bad : {Case{"past the end", 2, 17}, Case{"offset beyond", 0, 97}, Case{"negative count", -1, 0},
                            Case{"negative offset", 1, -4}, Case{"count overflowing", 0x7FFFFFFF, 0}})
    {
        SCOPED_TRACE(bad.what);
        std::vector<uint8_t> stream = StreamWithEmptyPositionCurve();
        const size_t keysAt = FirstPositionKeyCount("image");
        SpliceImagePair(stream, keysAt, bad.count, bad.offset);
        AnimationClip& copy = NewClip("copy");
        LogMessageCapture log;
        ASSERT_TRUE(ReadAnnounced(stream, keysAt, image, copy));
        EXPECT_TRUE(log.Contains("could not be read"));
        EXPECT_TRUE(copy.GetPositionCurves().empty());
        EXPECT_TRUE(copy.GetEvents().empty());
    }
}

TEST_F(ResourceImageTest, AMuscleClipArrayAnnouncedInTheImageKeepsWhatItHeld)
{
    // The first array of a muscle clip is its pose's four goals, after the root transform and the
    // look-at position and weight (20 floats); each goal is a transform and two weights.
    MuscleClipWriter written;
    written.clip.m_LoopTime = true;
    std::vector<uint8_t> stream;
    ASSERT_TRUE(WriteObjectToVector(written, stream, 0));
    const size_t goalsAt = 20 * 4;
    int32_t storedCount = 0;
    std::memcpy(&storedCount, &stream[goalsAt], 4);
    ASSERT_EQ(storedCount, 4);
    stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(goalsAt) + 4,
                 stream.begin() + static_cast<std::ptrdiff_t>(goalsAt) + 4 + 4 * 56);
    SpliceImagePair(stream, goalsAt, 4, 0);
    ClipMuscleConstant read;
    stridon::memory::ChainedAllocator allocator(4096);
    read.m_DeltaPose.m_GoalArray[2].m_WeightT = 0.75f;
    read.m_LoopTime = false;
    bool ok = false;
    ASSERT_TRUE(ReadAnnounced(stream, 0, std::vector<uint8_t>(4 * 56, 0),
                              [&](BinaryReadTransfer& t) { ok = ReadMuscleClip(read, t, allocator); }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(read.m_DeltaPose.m_GoalArray[2].m_WeightT, 0.75f);
    EXPECT_TRUE(read.m_LoopTime) << "the stream goes on after the pair";
}
