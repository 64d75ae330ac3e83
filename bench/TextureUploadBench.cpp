// 200 textures of 512 x 512 RGBA32 in one data file on Mesa's headless context:
// read by the persistent manager on the preload manager's loading thread and
// uploaded through the texture upload queue by the main thread's preload steps,
// against reading the same pixel bytes from the same file with plain reads and
// uploading them with raw glTexImage2D, in the same run. The queued run also
// reports the longest main-thread preload step. Then FindTexEnv and FindVector
// on a property sheet of 30 properties.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Assets/PreloadManagerOperation.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"

namespace
{
const int kTextureCount = 200;
const int kSide = 512;
// 1,048,576 bytes a texture, so one pass over all 200 moves 200 MiB. The pixels are stored
// uncompressed at four bytes each.
const size_t kPixelBytes = size_t(kSide) * kSide * 4;

// An extra statistic over the repetitions, showing the run least disturbed by other load. The list
// must not be empty, as the result of min_element is dereferenced directly.
double Minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// Both load benchmarks get the same settings, so their figures compare directly: five repetitions
// of three passes each, with only the aggregates printed. Real time is needed because much of the
// queued work happens on another thread, which the main thread's CPU time would miss.
void TimedLoads(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->Repetitions(5)
        ->ComputeStatistics("min", Minimum)
        ->UseRealTime()
        ->ReportAggregatesOnly(true);
}

// The engine, the device on a headless context and the data file, made once.
struct Scene
{
    std::unique_ptr<testsupport::HeadlessGLContext> context;
    GfxDevice* device = nullptr;
    std::string path;
    // Together with the next two fields this locates the pixels for plain reads: texture i starts
    // its pixels at firstObject + i * objectStride + pixelOffsetInObject.
    size_t objectStride = 0;
    uint64_t firstObject = 0;
    size_t pixelOffsetInObject = 0;
    // Empty when the set-up succeeded. Each load benchmark checks it first and skips itself with
    // this text otherwise.
    std::string error;
};

// The static local is filled on the first call, and later calls return the same scene, including a
// failed one. The first call must come from the main thread, which the set-up records as such.
Scene& GetScene()
{
    static Scene scene = []
    {
        Scene s;
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = options.height = 64;
        s.context = std::make_unique<testsupport::HeadlessGLContext>(options);
        // Leaving here keeps the path empty, which tells main that there is no file to remove.
        if (!s.context->IsValid())
        {
            s.error = "no headless OpenGL ES context: " + s.context->Error();
            return s;
        }
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterTextureClasses();
        CallClassRegisterCallbacks();
        CreatePersistentManager();
        InstallTextureSystem();
        // The device issues its GL calls on the headless context, so that context has to be made
        // before it.
        s.device = CreateGfxDeviceGLES20();
        SetGfxDevice(s.device);

        // One unreadable texture's stored bytes, used for every entry of the file.
        Texture2D* texture = static_cast<Texture2D*>(
            Object::CreateByClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->InitTexture(kSide, kSide, kTexFormatRGBA32, 0, 1, 0);
        // Byte i holds the low eight bits of i * 31: byte 9 is 279 - 256 = 23. The pixels are
        // written while the texture is still readable, before the flag is cleared below.
        for (size_t i = 0; i < kPixelBytes; ++i)
            texture->GetRawImageData()[i] = uint8_t(i * 31);
        texture->SetIsReadable(false);
        SerializedFileDescription file;
        std::vector<uint8_t> stored =
            SerializeObjectData([&](BinaryWriteTransfer& transfer) { texture->TransferWrite(transfer); });
        // Only the serialized bytes are needed from here on.
        DestroySingleObject(texture);
        // Local IDs run from 1 to 200. Every entry holds the same bytes, which is what lets a
        // single stride reach all of them.
        for (int i = 1; i <= kTextureCount; ++i)
        {
            SerializedObjectEntry entry;
            entry.localID = i;
            entry.classID = kTexture2DClassID;
            entry.data = stored;
            file.objects.push_back(std::move(entry));
        }
        // The process ID in the name keeps two runs at the same time from writing over each
        // other's file.
        s.path = std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") +
                 "/texture-upload-bench-" + std::to_string(getpid()) + ".assets";
        SerializedFileLayout layout;
        std::vector<uint8_t> bytes = BuildSerializedFile(file, &layout);
        WriteBytesToFile(bytes, s.path);
        s.firstObject = layout.objectDataOffset;
        // Rounds the size up to a multiple of 8, so 1,001 bytes take 1,008. This has to match the
        // spacing the file writer puts between objects, or the plain reads would drift further off
        // with each texture.
        s.objectStride = (stored.size() + 7) / 8 * 8;
        // The pixels are the last bytes of the stored object.
        s.pixelOffsetInObject = stored.size() - kPixelBytes;
        return s;
    }();
    return scene;
}

// Reads the whole file on the loading thread, then waits until the main thread took every object.
class LoadFileOperation : public PreloadManagerOperation
{
public:
    explicit LoadFileOperation(std::string path) : m_Path(std::move(path)) {}
    // Runs while the main thread loops in BM_UploadQueue. The wait for integration ends only if
    // that loop keeps servicing the queue, and completion is set last because the loop takes it as
    // its signal to stop.
    void RunOnLoadingThread() override
    {
        PersistentManager& persistent = *GetPersistentManager();
        persistent.LoadFileThreaded(m_Path, nullptr, instanceIDs, -1, false, nullptr);
        persistent.WaitForIntegration();
        SetComplete(1.0f);
    }
    void FinishOnMainThread() override {}
    bool NeedsMainThreadFinish() const override { return false; }
    bool RequiresImmediateCompletion() const override { return false; }

    // Filled on the loading thread and read by the main thread only after the operation is
    // complete, so it needs no lock.
    std::vector<int32_t> instanceIDs;

private:
    std::string m_Path;
};

void BM_UploadQueue(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.error.empty())
    {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    PreloadManager& preload = GetPreloadManager();
    double longestStep = 0.0;
    int64_t uploaded = 0;
    for (auto _ : state)
    {
        LoadFileOperation* operation = new LoadFileOperation(scene.path);
        preload.QueueOperation(operation);
        // Both conditions are needed: the queue may look empty while the operation is still
        // running, and a complete operation may leave work pending.
        while (preload.HasPendingWork() || !operation->IsComplete())
        {
            const auto start = std::chrono::steady_clock::now();
            preload.ServiceQueue(false);
            const std::chrono::duration<double, std::milli> step = std::chrono::steady_clock::now() - start;
            // Keeps the worst single step over all passes of this repetition, since one long step
            // is what would show as a dropped frame.
            longestStep = std::max(longestStep, step.count());
        }
        // One more step after completion; it counts towards the pass but not towards the longest
        // step.
        preload.ServiceQueue(false);
        // Waits until GL has carried out every command, so uploads still in flight are charged to
        // this pass. The plain side ends the same way.
        glFinish();
        state.PauseTiming();
        // The IDs live in the operation, so this loop must come before its Release. An ID without
        // a live object is passed over, and the cast holds because the file contains only
        // textures.
        for (int32_t id : operation->instanceIDs)
            if (Object* object = Object::IDToPointer(id))
            {
                uploaded += static_cast<Texture2D*>(object)->IsUploaded() ? 1 : 0;
                DestroySingleObject(object);
            }
        operation->Release();
        // Destroying marks the objects destroyed in the open file: close it so the next pass reads them again.
        GetPersistentManager()->UnloadSerializedFile(scene.path);
        GetPersistentManager()->ForgetFileInstanceIDs(scene.path);
        state.ResumeTiming();
    }
    // 200 when every texture reached the device: 600 uploads over three passes. A lower figure
    // means that the pass timed less work than the plain side did.
    state.counters["uploaded_per_pass"] = double(uploaded) / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * kTextureCount * int64_t(kPixelBytes));
    state.counters["longest_step_ms"] = longestStep;
}
BENCHMARK(BM_UploadQueue)->Apply(TimedLoads);

void BM_RawReadAndTexImage(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.error.empty())
    {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    // One buffer serves all 200 textures, as glTexImage2D has copied the pixels by the time it
    // returns.
    std::vector<uint8_t> pixels(kPixelBytes);
    std::vector<GLuint> names(kTextureCount);
    for (auto _ : state)
    {
        FILE* file = std::fopen(scene.path.c_str(), "rb");
        glGenTextures(kTextureCount, names.data());
        for (int i = 0; i < kTextureCount; ++i)
        {
            // For i = 2 this skips two whole strides past the first object, then the stored fields
            // that come before the pixels.
            const long offset = long(scene.firstObject + uint64_t(i) * scene.objectStride + scene.pixelOffsetInObject);
            std::fseek(file, offset, SEEK_SET);
            if (std::fread(pixels.data(), 1, kPixelBytes, file) != kPixelBytes)
                state.SkipWithError("short read");
            glBindTexture(GL_TEXTURE_2D, names[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
        std::fclose(file);
        glFinish();
        state.PauseTiming();
        // Deleting is off the clock, as it is for the queued side, and lets every pass create its
        // textures afresh.
        glDeleteTextures(kTextureCount, names.data());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kTextureCount * int64_t(kPixelBytes));
}
BENCHMARK(BM_RawReadAndTexImage)->Apply(TimedLoads);

// A sheet of 30 properties: 10 floats, 10 vectors and 10 textures.
struct LookupSheet
{
    // Property IDs are resolved here once and kept, so the timed loops measure the sheet lookup
    // without turning names into IDs. The floats are never looked up; they only bring the sheet to
    // its 30 properties.
    LookupSheet()
    {
        for (int i = 0; i < 10; ++i)
        {
            sheet.SetFloat(Tintforge::GetPropertyID(("_Float" + std::to_string(i)).c_str()), float(i));
            vectors.push_back(Tintforge::GetPropertyID(("_Vector" + std::to_string(i)).c_str()));
            sheet.SetVector(vectors.back(), Vector4f(float(i), 0, 0, 1));
            textures.push_back(Tintforge::GetPropertyID(("_Texture" + std::to_string(i)).c_str()));
            // Called for its side effect: it adds the texture property to the sheet, so that the
            // lookups find an entry.
            sheet.GetOrCreateTexEnv(textures.back());
        }
    }
    Tintforge::PropertySheet sheet;
    std::vector<FastPropertyName> vectors;
    std::vector<FastPropertyName> textures;
};

void BM_FindTexEnv(benchmark::State& state)
{
    LookupSheet lookup;
    size_t i = 0;
    int source = 0;
    for (auto _ : state)
    {
        // The index steps through the ten textures in turn, so the lookups do not keep hitting a
        // single property.
        const Tintforge::TexEnv& env =
            Tintforge::PropertySheet::FindTexEnv(&lookup.sheet, lookup.textures[i++ % 10], 2, source);
        benchmark::DoNotOptimize(&env);
    }
}
BENCHMARK(BM_FindTexEnv);

void BM_FindVector(benchmark::State& state)
{
    LookupSheet lookup;
    size_t i = 0;
    int source = 0;
    for (auto _ : state)
    {
        const Vector4f& value = Tintforge::PropertySheet::FindVector(&lookup.sheet, lookup.vectors[i++ % 10], source);
        // Handing over the address keeps the compiler from dropping a lookup whose result is
        // otherwise unused.
        benchmark::DoNotOptimize(&value);
    }
}
BENCHMARK(BM_FindVector);
}

// Written out in place of the library's ready-made main because the data file has to be removed
// after the last benchmark has read it.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!GetScene().path.empty())
        std::remove(GetScene().path.c_str());
    return 0;
}
