// Clips through the software kit's manual output: the stored form with its audio data, clips stored
// for streaming from the streamed side file, stream instances per concurrent play, load modes, the
// web-request file callbacks over partial downloads, and script-fed clips.
#include <gtest/gtest.h>

#include "Runtime/Audio/Tests/AudioClassesForTests.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Audio/Recording/RecordingSystem.h"
#include "Platform/Audio/System.h"
#include "Platform/Audio/WavWriter.h"
#include "Platform/Managed/Managed.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioClipWebFile.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/Scripting/ScriptingEngine.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/WaitFor.h"
#include "TestSupport/WebRequests/ScriptedWWW.h"

namespace audiocliptests
{

// Encodes a mono 16-bit WAV file in memory, header included, so tests know the exact frame count
// and can compare the bytes.
std::vector<uint8_t> Wav(size_t frames, int frequency = 44100)
{
    std::vector<float> samples(frames);
    // A sawtooth of 100 frames: i % 100 runs 0 to 99, so the samples run from -50/64 = -0.78 to
    // 49/64 = 0.77 and stay inside -1..1 without clipping.
    for (size_t i = 0; i < frames; ++i)
        samples[i] = float(int(i % 100) - 50) / 64.0f;
    return audiokit::EncodeWav(audiokit::kFormatPCM16, 1, frequency, samples.data(), samples.size());
}

// Script sample readers: fill the block with a quarter, or throw.
class SampleScript : public managed::Object
{
    MANAGED_CLASS(SampleScript, managed::Object)
public:
    // Called on the kit's stream thread as well as the test's.
    static void Fill(managed::Ref<managed::Array<float>> block)
    {
        {
            // The vectors may grow on the stream thread while a test reads them, so both entries
            // go in under one lock. That keeps s_Lengths[i] and s_OnMainThread[i] about the same
            // call.
            std::lock_guard<std::mutex> lock(s_Mutex);
            s_Lengths.push_back(block->GetLength());
            s_OnMainThread.push_back(CurrentThreadIsMainThread());
        }
        for (float& sample : *block)
            sample = 0.25f;
    }
    // Returns a copy made under the lock, so a caller can look at it while the stream thread goes
    // on adding entries.
    static std::vector<int32_t> Lengths()
    {
        std::lock_guard<std::mutex> lock(s_Mutex);
        return s_Lengths;
    }
    static void Fail(managed::Ref<managed::Array<float>>) { managed::Throw<managed::ArgumentException>("no samples"); }
    static inline std::mutex s_Mutex;
    static inline std::vector<int32_t> s_Lengths;
    // Runs parallel to s_Lengths, one entry per Fill call. Being static, both keep their entries
    // from one test to the next until a test clears them.
    static inline std::vector<bool> s_OnMainThread;
};

class AudioClipTest : public ::testing::Test
{
protected:
    // The order matters: the classes must be registered before CreateByClassID can make a manager,
    // and the kit factory must be set before the manager awakes, or the manager would not mix
    // through the manual kit.
    AudioClipTest()
    {
        RegisterAudioClassesForTests();
        StartScriptingEngineOnce();
        SetAudioKitFactory(MakeManualTestKit);
        m_Manager = static_cast<AudioManager*>(
            Object::CreateByClassID(kAudioManagerClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kAudioManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    // Undoes the constructor backwards. The clips go first, while the manager and the kit that
    // holds their sounds still exist; the manager leaves the context before it is destroyed, so
    // nobody can look up a dead one.
    ~AudioClipTest() override
    {
        for (AudioClip* clip : m_Clips)
            DestroySingleObject(clip);
        SetManagerInContext(ManagerContext::kAudioManager, nullptr);
        DestroySingleObject(m_Manager);
        SetAudioKitFactory(nullptr);
    }

    // The clip is noted in m_Clips and destroyed by the fixture, so a test must not destroy it
    // itself. The reference stays good when the vector grows, since only the pointers move.
    AudioClip& NewClip()
    {
        auto* clip = static_cast<AudioClip*>(
            Object::CreateByClassID(kAudioClipClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Clips.push_back(clip);
        return *clip;
    }

    static std::vector<uint8_t> Write(AudioClip& clip)
    {
        std::vector<uint8_t> stored;
        MemoryCacheWriter sink(stored);
        BinaryWriteTransfer writer;
        writer.GetCachedWriter().Init(sink);
        clip.TransferWrite(writer);
        // Completes the cached write before the bytes are handed out; without it the end of the
        // stored form could be missing.
        writer.GetCachedWriter().CompleteWriting();
        return stored;
    }

    // Reads the stored bytes into the clip, with a streamed side file when one is given.
    static uint64_t Read(AudioClip& clip, const std::vector<uint8_t>& stored, ResourceImage* streamed = nullptr)
    {
        // The return value is the position where reading ended. Tests compare it with the stored
        // size to prove that the read used exactly the bytes the write made.
        MemoryCacheReader source(stored);
        BinaryReadTransfer reader;
        reader.GetCachedReader().Init(source, 0, stored.size());
        // With no side file the entry is set to null, which is the case of a clip that carries its
        // audio data in the stored form itself.
        reader.GetCachedReader().SetResourceImage(kStreamingResourceImage, streamed);
        clip.TransferRead(reader);
        return reader.GetCachedReader().End();
    }

    // The stored form of a clip streamed from the side file: its header, then size and offset there.
    std::vector<uint8_t> StoredStreamedClip(int type, int32_t size, int32_t offset)
    {
        // A clip without bytes writes an array count of 0 as its last four bytes. Those are cut
        // off and eight are added, so the result is four bytes longer than the prototype's form.
        // The prototype itself stays in m_Clips until teardown.
        AudioClip& prototype = NewClip();
        prototype.InitFromMemory(nullptr, 0, false, false, AudioClip::kStreamFromDisc, false, type, 0);
        std::vector<uint8_t> stored = Write(prototype);
        stored.resize(stored.size() - 4);  // the empty array's count
        // Size comes before offset, both as 32-bit integers in the machine's byte order. The size
        // takes the place where the count stood.
        stored.insert(stored.end(), reinterpret_cast<const uint8_t*>(&size), reinterpret_cast<const uint8_t*>(&size) + 4);
        stored.insert(stored.end(), reinterpret_cast<const uint8_t*>(&offset),
                      reinterpret_cast<const uint8_t*>(&offset) + 4);
        return stored;
    }

    // Brings the manager up again over the recording kit.
    audiokit::RecordingSystem& UseRecordingKit()
    {
        // The old manager is taken out of the context and destroyed before the factory changes, so
        // two managers never exist side by side. Call it before a test makes sounds, because
        // sounds belong to the kit that goes away here.
        SetManagerInContext(ManagerContext::kAudioManager, nullptr);
        DestroySingleObject(m_Manager);
        SetAudioKitFactory([]() -> std::unique_ptr<audiokit::System> {
            auto kit = std::make_unique<audiokit::RecordingSystem>();
            // The unique_ptr passes ownership on, and this plain pointer only lets the test reach
            // the kit. It is good for as long as the manager that took the kit lives.
            s_Recording = kit.get();
            return kit;
        });
        m_Manager = static_cast<AudioManager*>(
            Object::CreateByClassID(kAudioManagerClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kAudioManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        // The factory must have run by now, during the manager's creation or its awakening, or
        // this pointer would still be null.
        return *s_Recording;
    }

    static inline audiokit::RecordingSystem* s_Recording = nullptr;

    // The kit's result code is not looked at. The count starts at 0, so a query that writes
    // nothing shows up as a length of 0 frames.
    unsigned Frames(audiokit::Sound sound)
    {
        unsigned frames = 0;
        m_Manager->GetSystem()->soundGetLength(sound, &frames, audiokit::kTimeUnitPCM);
        return frames;
    }

    // As a member it is constructed before the constructor's body runs, so it also captures what
    // the manager logs while it starts.
    LogMessageCapture m_Log;
    AudioManager* m_Manager = nullptr;
    std::vector<AudioClip*> m_Clips;
};
}  // namespace audiocliptests

using audiocliptests::AudioClipTest;
using audiocliptests::SampleScript;
using audiocliptests::Wav;

// Makes Fill and Fail findable by name through ScriptingFindMethod. Lengths is plain C++ for the
// tests and is not registered.
MANAGED_REGISTER(audiocliptests::SampleScript, "AudioClipTestScripts.dll", "Tests", "SampleScript")
{
    MANAGED_METHOD(Fill);
    MANAGED_METHOD(Fail);
}

// Takes one clip through write, read and awakening. The read alone must bring back the fields and
// bytes but no sound; the sound is made only by AwakeFromLoad.
TEST_F(AudioClipTest, StoredClipKeepsItsDataAndMakesItsSoundWhenAwoken)
{
    // 4410 frames at 44100 Hz last 0.1 seconds, the length expected further down.
    const std::vector<uint8_t> wav = Wav(4410);
    AudioClip& original = NewClip();
    original.SetName("Chime");
    // The type is passed as 0, so the clip has to learn that it is a WAV from the data. The stored
    // form then carries the learned type, which the loaded clip shows before it has a sound.
    ASSERT_TRUE(original.InitFromMemory(wav.data(), wav.size(), true, false, AudioClip::kStreamFromDisc, false, 0, 0));
    // Kept in memory as a stream: the bytes stay for the next play.
    EXPECT_EQ(wav, original.GetAudioData());
    const std::vector<uint8_t> stored = Write(original);

    AudioClip& loaded = NewClip();
    EXPECT_EQ(stored.size(), Read(loaded, stored));
    EXPECT_STREQ("Chime", loaded.GetName());
    EXPECT_EQ(AudioClip::kStreamFromDisc, loaded.GetLoadMode());
    EXPECT_TRUE(loaded.Is3D());
    EXPECT_EQ(wav, loaded.GetAudioData());
    EXPECT_EQ(audiokit::kSoundTypeWAV, loaded.GetType()) << "learned by the original and stored";
    EXPECT_FALSE(loaded.HasSound());

    loaded.AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    ASSERT_TRUE(loaded.HasSound());
    EXPECT_EQ(audiokit::kSoundTypeWAV, loaded.GetType());
    EXPECT_EQ(audiokit::kFormatPCM16, loaded.GetFormat());
    EXPECT_EQ(44100, loaded.GetFrequency());
    EXPECT_EQ(1, loaded.GetChannelCount());
    EXPECT_EQ(16, loaded.GetBits());
    EXPECT_NEAR(0.1f, loaded.GetLength(), 1e-3);

    // Decoded at load: the kit has its own copy and the clip lets its bytes go.
    AudioClip& decoded = NewClip();
    // The shorter overload has no load mode argument. This clip is decoded at once, so it ends up
    // with neither kept bytes nor stream instances.
    ASSERT_TRUE(decoded.InitFromMemory(wav.data(), wav.size(), false, 0, 0));
    EXPECT_TRUE(decoded.GetAudioData().empty());
    EXPECT_EQ(0u, decoded.GetStreamInstanceCount());
}

// Follows a streamed clip from its stored size and offset to the side file, then counts stream
// instances as channels start and stop.
TEST_F(AudioClipTest, StreamedClipOpensTheSideFileAtItsOffsetAndKeepsNoBytes)
{
    testsupport::TempDirectory temp;
    const std::vector<uint8_t> wav = Wav(2205);
    const std::string path = temp.File("level0.resS");
    {
        // The clip's data lies between 100 bytes of filler and 14 trailing bytes, so a clip that
        // ignored its offset or its size would not see exactly this WAV. The inner scope closes
        // the file, which flushes it before the clip opens it.
        std::ofstream file(path, std::ios::binary);
        const std::vector<uint8_t> before(100, 0xAB);
        file.write(reinterpret_cast<const char*>(before.data()), std::streamsize(before.size()));
        file.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
        file.write("trailing bytes", 14);
    }
    const std::vector<uint8_t> stored = StoredStreamedClip(audiokit::kSoundTypeWAV, int32_t(wav.size()), 100);

    ResourceImage streamed(path, true);
    AudioClip& clip = NewClip();
    // The bytes in the side file are not counted here: only the header, size and offset are
    // consumed from the stored form.
    EXPECT_EQ(stored.size(), Read(clip, stored, &streamed));
    EXPECT_TRUE(clip.GetAudioData().empty());
    EXPECT_EQ(path, clip.GetStreamingInfo().path);
    EXPECT_EQ(100u, clip.GetStreamingInfo().offset);
    EXPECT_EQ(wav.size(), clip.GetStreamingInfo().size);
    EXPECT_TRUE(clip.CalculateLoadMode() & audiokit::kModeCreateStream);

    clip.AwakeFromLoad(kSceneLoadAwakeFromLoad);
    ASSERT_TRUE(clip.HasSound());
    EXPECT_EQ(2205u, Frames(clip.GetSound()));
    EXPECT_TRUE(clip.GetAudioData().empty());
    // The clip's own sound counts as the first instance, even before anything plays.
    EXPECT_EQ(1u, clip.GetStreamInstanceCount());

    // Three plays at once make three stream instances; once they end, the first is reused.
    audiokit::System& kit = *m_Manager->GetSystem();
    std::vector<audiokit::Channel> channels;
    for (int i = 0; i < 3; ++i)
    {
        // A stream can feed only one channel at a time. The first channel takes the clip's own
        // sound, the next two need a new instance each, which makes three rather than four.
        channels.push_back(clip.CreateChannel());
        ASSERT_NE(0u, channels.back());
        kit.channelSetPaused(channels.back(), false);
    }
    EXPECT_EQ(3u, clip.GetStreamInstanceCount());
    // Stopping the channels frees their instances, so the next CreateChannel finds one to reuse
    // and the count stays at 3.
    for (audiokit::Channel channel : channels)
        kit.channelStop(channel);
    const audiokit::Channel again = clip.CreateChannel();
    EXPECT_NE(0u, again);
    EXPECT_EQ(3u, clip.GetStreamInstanceCount());
    audiokit::Sound playing = 0;
    // Asks the kit which sound the new channel plays, since the count alone would not tell which
    // instance was reused.
    kit.channelGetCurrentSound(again, &playing);
    EXPECT_EQ(clip.GetSound(), playing) << "the first instance is the clip's own sound";
}

// Checks the order of two open attempts by making the first one fail and reading the recorded
// calls.
TEST_F(AudioClipTest, StreamedMpegIsOfferedToTheHardwareCodecFirstAndReopenedAsMpeg)
{
    // The stored form is made with the first kit, before the recording kit replaces it, so this
    // prototype leaves nothing in the recorded calls.
    const std::vector<uint8_t> stored = StoredStreamedClip(audiokit::kSoundTypeMPEG, 4000, 0);
    audiokit::RecordingSystem& kit = UseRecordingKit();
    ResourceImage streamed("/data/level0.resS", true);
    AudioClip& clip = NewClip();
    Read(clip, stored, &streamed);
    // Clears the calls of the manager's start, so that only the clip's own createSound calls are
    // counted.
    kit.ClearCalls();
    // Only the next createSound fails, with a format error. That sends the clip to its second
    // attempt, which succeeds.
    kit.FailNext("createSound", audiokit::kErrFormat);
    clip.AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    const std::vector<std::string> creates = kit.CallsTo("createSound");
    ASSERT_EQ(2u, creates.size());
    EXPECT_NE(std::string::npos, creates[0].find("type 24")) << creates[0];
    EXPECT_NE(std::string::npos, creates[1].find("type 13")) << creates[1];
    // The length given to the kit is the stored size of 4000, not the size of a file on disk.
    EXPECT_EQ(4000u, kit.GetLastSoundInfo().length);
    EXPECT_TRUE(clip.HasSound());
    EXPECT_EQ(audiokit::kSoundTypeMPEG, clip.GetType());
}

// Overwrites single fields in a valid stored form, so the test depends on the field offsets. If a
// field is added or moved in the clip's transfer, these offsets have to follow.
TEST_F(AudioClipTest, StoredFieldsOutOfRangeAreClampedAndCorruptCountsKeepNoData)
{
    AudioClip& clip = NewClip();
    std::vector<uint8_t> stored = Write(clip);
    // Format, type and load mode follow the name (4 bytes of length, no characters).
    const int32_t format = 99, type = 77, mode = 9;
    // With an empty name the four bytes of its length end at 4. Format is at 4, type at 8, load
    // mode at 16 and the array count at 20; the field at 12 is left as written.
    std::memcpy(stored.data() + 4, &format, 4);
    std::memcpy(stored.data() + 8, &type, 4);
    std::memcpy(stored.data() + 16, &mode, 4);
    const int32_t hugeCount = 0x7fffffff;
    // The count claims 2147483647 bytes although no data follows it. The read has to end with an
    // empty array instead of allocating or reading that much.
    std::memcpy(stored.data() + 20, &hugeCount, 4);
    Read(clip, stored);
    // Each field falls back to its own default: format 99 to none, type 77 to unknown, load mode 9
    // to decompress on load.
    clip.CheckConsistency();
    EXPECT_EQ(audiokit::kFormatNone, clip.GetFormat());
    EXPECT_EQ(audiokit::kSoundTypeUnknown, clip.GetType());
    EXPECT_EQ(AudioClip::kDecompressOnLoad, clip.GetLoadMode());
    EXPECT_TRUE(clip.GetAudioData().empty());
    clip.AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    EXPECT_FALSE(clip.HasSound());
    // Without data there is no sound, and without a sound CreateChannel answers 0, the invalid
    // channel.
    EXPECT_EQ(0u, clip.CreateChannel());
}

// Compares whole flag words, not single bits, so a flag that is added by mistake fails the test as
// well as one that is missing.
TEST_F(AudioClipTest, LoadModesAndTypesFromExtensions)
{
    using namespace audiokit;
    // The flags shared by all the cases: a 2D software sound with normal looping. Each case adds
    // only what its load mode and type bring.
    const uint32_t base = kModeLoopNormal | kMode2D | kModeSoftware | kModeMpegSearch | kModeCustomRolloff;
    struct Case
    {
        int loadMode;
        int type;
        uint32_t mode;
    } cases[] = {
        {AudioClip::kDecompressOnLoad, kSoundTypeWAV, base | kModeOpenMemory},
        {AudioClip::kCompressedInMemory, kSoundTypeMPEG, base | kModeOpenMemory | kModeCreateCompressedSample | kModeAccurateTime},
        {AudioClip::kCompressedInMemory, kSoundTypeOggVorbis, base | kModeOpenMemory | kModeCreateStream},
        {AudioClip::kStreamFromDisc, kSoundTypeXM, base | kModeOpenMemory | kModeCreateCompressedSample | kModeAccurateTime},
        {AudioClip::kDecompressOnLoad, kSoundTypeMOD, base | kModeOpenMemory | kModeAccurateTime},
    };
    // The load mode alone does not decide. Ogg held compressed in memory is opened as a stream,
    // while an XM tracker file set to stream becomes a compressed sample with accurate time
    // instead.
    for (const Case& c : cases)
    {
        AudioClip& clip = NewClip();
        clip.InitFromMemory(nullptr, 0, false, false, c.loadMode, false, c.type, 0);
        EXPECT_EQ(c.mode, clip.CalculateLoadMode()) << c.loadMode << " " << c.type;
    }

    // Upper and lower case count the same, and an extension that is unknown or empty gives 0.
    const std::pair<const char*, int> extensions[] = {{"MP3", 13}, {"mp2", 13}, {"Ogg", 14}, {"wav", 20}, {"it", 10},
                                                      {"XM", 21}, {"s3m", 17}, {"mod", 12}, {"flac", 0}, {"", 0}};
    for (const auto& [extension, type] : extensions)
        EXPECT_EQ(type, AudioClip::GetTypeFromExtension(extension)) << extension;
    // Having a type is not enough: "Ogg" maps to 14 above and is still not a supported format.
    EXPECT_FALSE(AudioClip::IsFormatSupported("ogg"));
    EXPECT_TRUE(AudioClip::IsFormatSupported("wav"));
    EXPECT_FALSE(AudioClip::IsFormatSupported("flac"));
}

// Walks the file callbacks through a download in three states: nothing arrived, 100 bytes arrived,
// and finished.
TEST_F(AudioClipTest, WebFileWaitsForProgressReadsWhatArrivedAndAlwaysUnlocks)
{
    testsupport::ScriptedRequests requests;
    testsupport::ScriptedWWW* request = requests.Create("http://127.0.0.1/sound");
    // The kit passes a file name, so the request's address travels as one. The cast to WWW first
    // matters: Open turns the name back into a WWW pointer, and a derived object's address need
    // not equal that of its base.
    const char* name = reinterpret_cast<const char*>(static_cast<WWW*>(request));
    unsigned size = 0;
    void* handle = nullptr;
    void* userData = nullptr;
    EXPECT_EQ(audiokit::kErrNotReady, audioclipwebfile::Open(name, &size, &handle, &userData)) << "nothing arrived";

    const std::vector<uint8_t> bytes = Wav(1000);
    // Delivers bytes 0 up to but not including 100, with the download still running.
    request->Deliver(bytes, 0, 100, false);
    EXPECT_EQ(audiokit::kErrNotReady, audioclipwebfile::Open(name, &size, &handle, &userData))
        << "no progress reported yet: no size can be estimated";
    // The full size is estimated from what arrived: 100 bytes at a progress of 0.25 make 100 /
    // 0.25 = 400.
    request->SetProgress(0.25f);
    ASSERT_EQ(audiokit::kOk, audioclipwebfile::Open(name, &size, &handle, &userData));
    EXPECT_EQ(400u, size);
    EXPECT_EQ(static_cast<void*>(static_cast<WWW*>(request)), userData);

    std::vector<uint8_t> buffer(64);
    unsigned got = 0;
    // Reads move the position on. The first takes bytes 0 to 63; the second asks for 64 more, gets
    // the remaining 36 and reports the end of the file along with them.
    EXPECT_EQ(audiokit::kOk, audioclipwebfile::Read(handle, buffer.data(), 64, &got, userData));
    EXPECT_EQ(64u, got);
    EXPECT_EQ(audiokit::kErrFileEof, audioclipwebfile::Read(handle, buffer.data(), 64, &got, userData));
    EXPECT_EQ(36u, got);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 36, bytes.begin() + 64));
    EXPECT_EQ(audiokit::kErrCouldNotSeek, audioclipwebfile::Seek(handle, 101, userData)) << "beyond what arrived";
    EXPECT_EQ(audiokit::kOk, audioclipwebfile::Seek(handle, 10, userData));
    // A null handle is refused, and the open one can still be closed afterwards.
    EXPECT_EQ(audiokit::kErrInvalidParam, audioclipwebfile::Close(nullptr, userData));
    EXPECT_EQ(audiokit::kOk, audioclipwebfile::Close(handle, userData));

    // Every path let the lock go: another thread can take it.
    bool taken = false;
    // The attempt is made on another thread because a lock that its owner may take again would
    // tell nothing on this one.
    std::thread other([&] {
        taken = request->TryLockPartialData();
        if (taken)
            request->UnlockPartialData();
    });
    // The join comes before the flag is read, so the other thread has finished writing it.
    other.join();
    EXPECT_TRUE(taken);

    // Once the download finished the size is what arrived, whatever the progress said.
    request->Deliver(bytes, 100, bytes.size(), true);
    request->SetProgress(0.5f);
    ASSERT_EQ(audiokit::kOk, audioclipwebfile::Open(name, &size, &handle, &userData));
    EXPECT_EQ(bytes.size(), size);
    audioclipwebfile::Close(handle, userData);
    request->Release();
}

// Covers the path from script to mixer: blocks asked for on the stream thread, playback, the kept
// array, odd byte counts, exceptions and an overflowing length.
TEST_F(AudioClipTest, ScriptFedClipFillsWholeFloatsWithTheScratchArrayAndSurvivesExceptions)
{
    const ScriptingMethodRef fill = ScriptingFindMethod(SampleScript::StaticClass(), "Fill", -1, 0);
    const ScriptingMethodRef fail = ScriptingFindMethod(SampleScript::StaticClass(), "Fail", -1, 0);
    ASSERT_TRUE(fill);
    {
        // The records are static and may hold calls from earlier tests. They are cleared before
        // the clip exists, because its stream thread may call Fill as soon as it is made.
        std::lock_guard<std::mutex> lock(SampleScript::s_Mutex);
        SampleScript::s_Lengths.clear();
        SampleScript::s_OnMainThread.clear();
    }
    AudioClip& clip = NewClip();
    // 8192 frames of 2 channels are 16384 floats, which is four blocks of 4096. That is why the
    // wait below is for four calls.
    ASSERT_TRUE(clip.InitScriptFed(8192, 2, 44100, false, false, fill, nullptr, {}, nullptr));
    ASSERT_TRUE(clip.HasSound());
    EXPECT_EQ(8192u, Frames(clip.GetSound()));
    // The kit asks for the samples on its stream thread, attached to the runtime, in blocks of
    // the kept array's size; never at creation on the caller's thread.
    ASSERT_TRUE(testsupport::WaitFor([] { return SampleScript::Lengths().size() >= 4; }));
    {
        std::lock_guard<std::mutex> lock(SampleScript::s_Mutex);
        for (size_t i = 0; i < SampleScript::s_Lengths.size(); ++i)
        {
            EXPECT_EQ(4096, SampleScript::s_Lengths[i]);
            EXPECT_FALSE(SampleScript::s_OnMainThread[i]);
        }
    }
    // The clip plays what the script gave.
    audiokit::System& kit = *m_Manager->GetSystem();
    const audiokit::Channel channel = clip.CreateChannel();
    ASSERT_NE(0u, channel);
    // Plays at the test kit's mixing rate of 48000 Hz instead of the clip's 44100, so one source
    // frame makes one output frame and the samples need no resampling.
    kit.channelSetFrequency(channel, 48000.0f);
    kit.channelSetPaused(channel, false);
    // Room for 2048 stereo frames. The first and the last sample are checked, so the whole block
    // has to come from the script.
    std::vector<float> mixed(2 * 2048);
    ASSERT_EQ(audiokit::kOk, kit.mix(mixed.data(), 2048));
    EXPECT_FLOAT_EQ(0.25f, mixed[0]);
    EXPECT_FLOAT_EQ(0.25f, mixed.back());

    // A block of 4096 floats borrows the manager's kept array; others get their own.
    const managed::Ref<managed::Array<float>> kept = m_Manager->GetScriptSampleArray(4096);
    // The same size asked for twice gives the same array, so its content lasts only until the next
    // user fills it. A size of 100 gets an array of its own.
    EXPECT_EQ(kept.Get(), m_Manager->GetScriptSampleArray(4096).Get());
    EXPECT_NE(kept.Get(), m_Manager->GetScriptSampleArray(100).Get());

    // A byte count that is not whole floats: three floats copied, the last two bytes zeroed.
    std::vector<uint8_t> buffer(14, 0xEE);
    // 14 bytes hold 14 / 4 = 3 whole floats, 12 bytes in all. The script is asked for 3 samples,
    // and bytes 12 and 13 become zero instead of keeping 0xEE.
    EXPECT_EQ(audiokit::kOk, AudioClip::ScriptPCMRead(clip.GetSound(), buffer.data(), 14));
    float first = 0.0f;
    std::memcpy(&first, buffer.data(), 4);
    EXPECT_EQ(0.25f, first);
    EXPECT_EQ(0, buffer[12]);
    EXPECT_EQ(0, buffer[13]);
    EXPECT_EQ(3, SampleScript::Lengths().back());

    // An exception leaves the buffer as it was.
    AudioClip& failing = NewClip();
    // Creating the clip succeeds even though its script throws. The read also reports success, so
    // only the unchanged buffer shows that no samples came.
    ASSERT_TRUE(failing.InitScriptFed(16, 1, 8000, false, false, fail, nullptr, {}, nullptr));
    std::vector<uint8_t> untouched(8, 0x11);
    EXPECT_EQ(audiokit::kOk, AudioClip::ScriptPCMRead(failing.GetSound(), untouched.data(), 8));
    EXPECT_EQ(std::vector<uint8_t>(8, 0x11), untouched);

    // A length past 32 bits is refused instead of wrapping.
    AudioClip& huge = NewClip();
    // 0x40000000 frames of 2 channels at 4 bytes each are 2^33 bytes, which would wrap to 0 in 32
    // bits. The refusal has to leave the clip without a sound.
    EXPECT_FALSE(huge.InitScriptFed(0x40000000, 2, 44100, false, true, fill, nullptr, {}, nullptr));
    EXPECT_FALSE(huge.HasSound());
}

// Notes, when the clip's destruction begins, whether its sound was already let go.
void NoteSoundAtDestroy(void* userData, Object* sender, int eventIndex)
{
    // Other events are ignored. The result is 1 when the clip still has its sound and 0 when the
    // sound is gone.
    if (eventIndex == kWillDestroyEvent)
        *static_cast<int*>(userData) = static_cast<AudioClip*>(sender)->HasSound() ? 1 : 0;
}

TEST_F(AudioClipTest, AScriptFedClipStopsItsStreamBeforeItsCleanUpBegins)
{
    // The stream thread calls the script with the clip's own fields: it must be done with them
    // before the clean-up takes the clip's ID and entry away.
    const ScriptingMethodRef fill = ScriptingFindMethod(SampleScript::StaticClass(), "Fill", -1, 0);
    ASSERT_TRUE(fill);
    // Runs once decoded and once streamed, since the script is called for both kinds.
    for (const bool stream : {false, true})
    {
        SCOPED_TRACE(stream ? "streamed" : "decoded");
        // Made without NewClip because the test destroys it itself; an entry in m_Clips would have
        // the fixture destroy it a second time.
        auto* clip = static_cast<AudioClip*>(
            Object::CreateByClassID(kAudioClipClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Listeners added later hear the event first: this one, added before the clip's own, hears it after.
        int soundAtDestroy = -1;
        // The value starts at -1, so a listener that is never called fails the test too, instead
        // of passing as 0.
        clip->AddEvent(NoteSoundAtDestroy, &soundAtDestroy);
        ASSERT_TRUE(clip->InitScriptFed(44100, 2, 44100, false, stream, fill, nullptr, {}, nullptr));
        ASSERT_TRUE(clip->HasSound());
        DestroySingleObject(clip);
        EXPECT_EQ(0, soundAtDestroy) << "the sound and its stream were gone when the clean-up began";
    }
}

// The refusals come first, each with its own message in the log, then a plain WAV is followed
// through its download.
TEST_F(AudioClipTest, WebRequestClipsRefuseUnknownAndOggTypesAndPlayOnceTheDownloadArrived)
{
    testsupport::ScriptedRequests requests;
    // The extension is in capitals while the message says 'ogg', so it is folded to lower case
    // before it is judged.
    testsupport::ScriptedWWW* ogg = requests.Create("http://127.0.0.1/sounds/Theme.OGG");
    AudioClip& refusedOgg = NewClip();
    EXPECT_FALSE(refusedOgg.InitFromWebRequest(*ogg, false, false, false, 0));
    EXPECT_TRUE(m_Log.Contains("Streaming of 'ogg' on this platform is not supported"));
    // The only dot of the path is in a directory name. It must not be taken for an extension, or
    // the type would be looked up from "d/theme".
    testsupport::ScriptedWWW* bare = requests.Create("http://127.0.0.1/sounds.d/theme");
    AudioClip& refusedBare = NewClip();
    EXPECT_FALSE(refusedBare.InitFromWebRequest(*bare, false, false, false, 0));
    EXPECT_TRUE(m_Log.Contains("Unable to determine the audio type from the URL (http://127.0.0.1/sounds.d/theme) . "
                               "Please specify the type."));
    testsupport::ScriptedWWW* tracker = requests.Create("http://127.0.0.1/song.xm");
    AudioClip& refusedTracker = NewClip();
    // This is the one request here that asks for streaming, which tracker files refuse by their
    // extension before any byte has arrived.
    EXPECT_FALSE(refusedTracker.InitFromWebRequest(*tracker, false, true, false, 0));
    EXPECT_TRUE(m_Log.Contains("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime"));

    testsupport::ScriptedWWW* request = requests.Create("http://127.0.0.1/blip.wav");
    AudioClip& clip = NewClip();
    // Succeeds with nothing downloaded, because the type comes from the URL. The sound waits until
    // EnsureReady finds the download complete.
    ASSERT_TRUE(clip.InitFromWebRequest(*request, false, false, false, 0));
    EXPECT_EQ(audiokit::kSoundTypeWAV, clip.GetType());
    EXPECT_FALSE(clip.EnsureReady()) << "nothing has arrived";
    const std::vector<uint8_t> wav = Wav(2000);
    request->Deliver(wav, 0, 1000, false);
    EXPECT_FALSE(clip.EnsureReady()) << "not a streamed clip: it waits for the whole download";
    // 2000 frames of 16 bits are 4000 bytes of samples plus the header, so the cuts at 1000 and
    // 3000 both fall inside the data.
    request->Deliver(wav, 1000, 3000, false);
    request->Deliver(wav, 3000, wav.size(), true);
    ASSERT_TRUE(clip.EnsureReady());
    EXPECT_EQ(2000u, Frames(clip.GetSound()));
    EXPECT_NE(0u, clip.CreateChannel());
    for (testsupport::ScriptedWWW* made : {ogg, bare, tracker, request})
        made->Release();
}

// The same refusals and successes through the module, which creates the clip itself and answers
// null when it cannot make one.
TEST_F(AudioClipTest, TheModuleMakesClipsOfWebRequestsAndTheirDownloadedData)
{
    AudioModule module;
    EXPECT_TRUE(module.IsFormatSupported("wav"));
    EXPECT_TRUE(module.IsFormatSupported("mp3"));
    EXPECT_TRUE(module.IsFormatSupported("xm"));
    EXPECT_FALSE(module.IsFormatSupported("ogg"));
    EXPECT_FALSE(module.IsFormatSupported("aiff"));

    testsupport::ScriptedRequests requests;
    testsupport::ScriptedWWW* bare = requests.Create("http://127.0.0.1/theme");
    EXPECT_EQ(nullptr, module.CreateAudioClipFromWebRequest(*bare, false, false, false, 0));
    EXPECT_TRUE(m_Log.Contains("Unable to determine the audio type from the URL (http://127.0.0.1/theme)"));

    testsupport::ScriptedWWW* downloaded = requests.Create("http://127.0.0.1/sounds/chime.wav");
    const std::vector<uint8_t> wav = Wav(441);
    // The whole file arrives in one finished delivery, which is the state that
    // CreateAudioClipFromDownloadedData is given in both of its calls here.
    downloaded->Deliver(wav, 0, wav.size(), true);
    AudioClip* clip = module.CreateAudioClipFromDownloadedData(*downloaded);
    ASSERT_NE(nullptr, clip);
    // The module made this clip, so it has to be added by hand for the fixture to destroy it. The
    // assertion before it keeps a null out of the list.
    m_Clips.push_back(clip);
    // The clip is named after the last part of the URL's path, extension included.
    EXPECT_STREQ("chime.wav", clip->GetName());
    EXPECT_TRUE(clip->HasSound());
    EXPECT_EQ(441u, Frames(clip->GetSound()));

    testsupport::ScriptedWWW* garbage = requests.Create("http://127.0.0.1/noise.wav");
    // The extension promises a WAV, but 64 bytes of the value 7 have no WAV header. The type from
    // the URL is therefore not enough to get a clip.
    garbage->Deliver(std::vector<uint8_t>(64, 7), 0, 64, true);
    EXPECT_EQ(nullptr, module.CreateAudioClipFromDownloadedData(*garbage));
    for (testsupport::ScriptedWWW* made : {bare, downloaded, garbage})
        made->Release();
}
