// One bundle of 1,000 small assets (a 100-byte name each) served by a loopback
// HTTP server: each iteration requests it through the engine's web request,
// opens the bundle, loads all 1,000 assets by name and type, and unloads it
// with its objects. Against that, the same bytes read over the same kept-alive
// connection alone: a raw libcurl handle (RawTransfer), and the engine's
// request with its stream download but no bundle (RequestOnly).
// Items per second are assets per second. Run with
// --benchmark_enable_random_interleaving=true: the machine's load drifts.

#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoading.h"
#include "Runtime/AssetBundles/AssetBundleUnloading.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/WebRequest/WWW.h"
#include "Runtime/WebStream/StreamDownload.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/ScriptProxies/EngineObjectProxies.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"

namespace bench_assetbundle
{
// Builds a bundle in memory, serves it from a loopback server in the same process and times three
// ways of fetching it. GetFixture does the engine registration and starts serving on first use,
// and all three benchmarks share its address and byte count. The two engine benchmarks get their
// data through FinishedRequest, which blocks until the transfer ends and hands over a request they
// must release. All three report the same items and bytes per iteration, so their rates compare
// directly.
const int kAssets = 1000;

// Adds no data of its own to a named object, so an asset's serialized form is just its name. It is
// registered under the Texture2D class ID, which ties it to the script type the assets are
// requested by.
class BenchTexture : public NamedObject
{
public:
    explicit BenchTexture(MemoryLabel label) : NamedObject(label) {}
    int GetClassIDVirtual() const override { return kTexture2DClassID; }
};

using testsupport::EngineObjectProxy;
using testsupport::TextureProxy;

std::string AssetName(int i)
{
    char name[16];
    // Always nine characters for indices 0 to 999, for example "asset0007". The padding of the
    // stored names counts on that length.
    std::snprintf(name, sizeof(name), "asset%04d", i);
    return name;
}

// The alignment follows every string, so the next field starts on an aligned offset whatever the
// text's length.
void WriteAlignedString(BinaryWriteTransfer& transfer, const std::string& text)
{
    transfer.TransferString(text);
    transfer.Align();
}

void WriteLocalReference(BinaryWriteTransfer& transfer, int32_t localID)
{
    transfer.Transfer(int32_t(0));
    transfer.Transfer(localID);
}

// The bundle object at local ID 1, the assets from local ID 2 on.
std::vector<uint8_t> BundleStreamBytes()
{
    SerializedFileDescription file;
    SerializedObjectEntry bundle;
    bundle.localID = 1;
    bundle.classID = bundle.typeID = kAssetBundleClassID;
    // The fields have no tags, so their order and widths here are the layout the bundle object is
    // read back with; moving one shifts all that follow.
    bundle.data = SerializeObjectData([](BinaryWriteTransfer& transfer) {
        WriteAlignedString(transfer, "bench");
        transfer.WriteArraySize(0);
        // The count must equal the number of entries the loop writes.
        transfer.WriteArraySize(kAssets);
        for (int i = 0; i < kAssets; ++i)
        {
            WriteAlignedString(transfer, AssetName(i));
            transfer.Transfer(int32_t(0));
            transfer.Transfer(int32_t(0));
            // Must agree with the local IDs given to the assets below: asset 0 is object 2 and
            // asset 999 is object 1001.
            WriteLocalReference(transfer, i + 2);
        }
        transfer.Transfer(int32_t(0));
        transfer.Transfer(int32_t(0));
        WriteLocalReference(transfer, 0);
        transfer.WriteArraySize(0);
        transfer.WriteArraySize(0);
        transfer.Transfer(uint32_t(1));
    });
    file.objects.push_back(bundle);
    for (int i = 0; i < kAssets; ++i)
    {
        SerializedObjectEntry asset;
        asset.localID = i + 2;
        asset.classID = asset.typeID = kTexture2DClassID;
        // Pads the 9 characters with 91 more to make 100. This is the object's own name; the
        // lookup goes by the short name in the bundle's table.
        std::string name = AssetName(i) + std::string(100 - 9, 'n');
        asset.data = SerializeObjectData([&](BinaryWriteTransfer& transfer) { WriteAlignedString(transfer, name); });
        file.objects.push_back(asset);
    }
    WebStreamWriterOptions options;
    // Without compression, the timing holds no decompression work.
    options.compressed = false;
    return WriteWebStream(BuildWebStreamBody({{"CAB-bench", BuildSerializedFile(file)}}), options);
}

int Quiet(int, const char*, va_list)
{
    return 0;
}

struct Fixture
{
    testsupport::LoopbackServer server;
    std::string url;
    size_t bytes = 0;

    Fixture()
    {
        SetMainThreadID();
        SetConsolePrintHook(Quiet);
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterAssetBundleClass();
        CallClassRegisterCallbacks();
        // The benchmark's own texture class has to be registered before the derived-class data is
        // built and the class IDs are initialised, so that both take it in.
        Object::RegisterClass(kTexture2DClassID, kNamedObjectClassID, "Texture2D", sizeof(BenchTexture),
                              ProduceObject<BenchTexture>, false);
        BuildDerivedFromBitset();
        GetManagerContext().InitializeClassIDs();
        InstallScriptingWrapperHooks();
        GetMonoManager().SetScriptingClassForClassID(kObjectClassID, EngineObjectProxy::StaticClass());
        // LoadNamedAsset is later called with this script type, so the link to the class ID must
        // exist before the first load.
        GetMonoManager().SetScriptingClassForClassID(kTexture2DClassID, TextureProxy::StaticClass());
        CreatePersistentManager();

        std::vector<uint8_t> stream = BundleStreamBytes();
        bytes = stream.size();
        // The string is built from a range, not a C string, so zero bytes in the stream are kept.
        server.route("GET", "/bench.zelvo3d",
                     {testsupport::LoopbackReply::text(200, std::string(stream.begin(), stream.end()))});
        url = server.url("/bench.zelvo3d");
    }
};

Fixture& GetFixture()
{
    // Lives until the process exits, so the server and its address stay valid across all
    // benchmarks and repetitions.
    static Fixture fixture;
    return fixture;
}

// Returns the request whether or not it succeeded. The caller checks the outcome and calls
// Release.
WWW* FinishedRequest(const std::string& url)
{
    WWW* request = WWW::Create(url, nullptr, -1, {}, false, 0, 0);
    request->BlockUntilDone();
    return request;
}

void BundleOverLoopback(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    // Names are formatted before the loop, so the timing does not include building them.
    std::vector<std::string> names;
    for (int i = 0; i < kAssets; ++i)
        names.push_back(AssetName(i));
    for (auto _ : state)
    {
        WWW* request = FinishedRequest(fixture.url);
        AssetBundle* bundle = GetAssetBundleFromWebRequest(*request);
        if (bundle == nullptr)
        {
            state.SkipWithError("the bundle did not open");
            // The break skips the end of the loop body, so the request is released here.
            request->Release();
            break;
        }
        int loaded = 0;
        for (const std::string& name : names)
            loaded += bundle->LoadNamedAsset(name, TextureProxy::StaticClass()) != nullptr ? 1 : 0;
        // No break here: the iteration still unloads the bundle and releases the request before
        // the benchmark stops.
        if (loaded != kAssets)
            state.SkipWithError("assets missing");
        // Taking the loaded objects down too makes the next iteration load all assets again. The
        // bundle goes before the request it was opened from.
        UnloadAssetBundleFiles(*bundle, true);
        request->Release();
    }
    state.SetItemsProcessed(state.iterations() * kAssets);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.bytes));
}

void RequestOnly(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    for (auto _ : state)
    {
        WWW* request = FinishedRequest(fixture.url);
        if (request->GetStreamDownload() == nullptr || !request->IsDone() || request->GetSize() != fixture.bytes)
            state.SkipWithError("the request failed");
        request->Release();
    }
    // No assets are loaded here; the count is kept equal so that items per second line up with the
    // bundle benchmark.
    state.SetItemsProcessed(state.iterations() * kAssets);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.bytes));
}

// A libcurl write callback: any return value other than the number of bytes handed in makes
// libcurl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

void RawTransfer(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    // One handle serves all iterations, because libcurl keeps the connection open between
    // transfers on the same handle.
    CURL* handle = curl_easy_init();
    std::string body;
    curl_easy_setopt(handle, CURLOPT_URL, fixture.url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    for (auto _ : state)
    {
        // Clearing keeps the string's storage, so after the first transfer the body no longer has
        // to grow.
        body.clear();
        if (curl_easy_perform(handle) != CURLE_OK || body.size() != fixture.bytes)
            state.SkipWithError("raw request failed");
    }
    curl_easy_cleanup(handle);
    state.SetItemsProcessed(state.iterations() * kAssets);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.bytes));
}
}  // namespace bench_assetbundle

BENCHMARK(bench_assetbundle::BundleOverLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bench_assetbundle::RequestOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bench_assetbundle::RawTransfer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();

