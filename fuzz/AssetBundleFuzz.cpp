// Opens an asset bundle from an arbitrary bundle file carried by a web-file
// stream through a stream download, loads every asset the bundle names with
// its preload slice and the main asset, and unloads the bundle. Any crash,
// hang, sanitizer report or leak is a finding.
//
// Input: one control byte, then the stream. Control byte: bit 0 runs the
// compatibility checks, bit 1 unloads with every loaded object, bit 2 names
// the file as a streamed level instead of a bundle file, bit 3 takes the rest
// of the input as the whole stream file (header, directory and files as they
// arrive), so the opener meets malformed wrappers too.
//
// Without bit 3 the rest is records [kind][length: 2 bytes, little-endian]
// [length bytes], wrapped in a valid serialized file inside a valid stream.
// Record i is the object with local ID i + 1 of the bundle's file; kind % 5
// picks its class (asset bundle, named asset, game object, transform,
// component) and the bytes are its stored data, with references as (file 0,
// local ID) pairs.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoading.h"
#include "Runtime/AssetBundles/AssetBundleUnloading.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/ObjectTable.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/StreamDownload.h"
#include "Runtime/WebStream/StreamDownloadList.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"

namespace
{
const int32_t kClasses[] = {kAssetBundleClassID, kTexture2DClassID, kGameObjectClassID, kTransformClassID,
                            kComponentClassID};
constexpr size_t kMaximumObjects = 64;

class FuzzTexture : public NamedObject
{
public:
    explicit FuzzTexture(MemoryLabel label) : NamedObject(label) {}
    int GetClassIDVirtual() const override { return kTexture2DClassID; }
};

int Quiet(int, const char*, va_list)
{
    return 0;
}

void IgnoreLog(const std::string&, const std::string&, int) {}

void Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    SetLogCallback(IgnoreLog, false);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterAssetBundleClass();
    CallClassRegisterCallbacks();
    Object::RegisterClass(kTexture2DClassID, kNamedObjectClassID, "Texture2D", sizeof(FuzzTexture),
                          ProduceObject<FuzzTexture>, false);
    BuildDerivedFromBitset();
    GetManagerContext().InitializeClassIDs();
    CreatePersistentManager();
}

SerializedFileDescription ReadRecords(const uint8_t* data, size_t size)
{
    SerializedFileDescription description;
    size_t at = 0;
    while (at + 3 <= size && description.objects.size() < kMaximumObjects)
    {
        size_t length = static_cast<size_t>(data[at + 1]) | static_cast<size_t>(data[at + 2]) << 8;
        if (length > size - at - 3)
            length = size - at - 3;
        SerializedObjectEntry entry;
        entry.localID = static_cast<int64_t>(description.objects.size()) + 1;
        entry.classID = kClasses[data[at] % 5];
        entry.typeID = entry.classID;
        entry.data.assign(data + at + 3, data + at + 3 + length);
        description.objects.push_back(entry);
        at += 3 + length;
    }
    return description;
}

std::vector<uint8_t> WrapRecords(const std::string& fileName, const uint8_t* data, size_t size)
{
    WebStreamWriterOptions options;
    options.compressed = false;
    return WriteWebStream(BuildWebStreamBody({{fileName, BuildSerializedFile(ReadRecords(data, size))}}), options);
}

void LoadEverything(AssetBundle& bundle)
{
    // Copies: loading may touch the bundle's own tables.
    std::vector<AssetInfo> infos;
    for (const auto& entry : bundle.m_Container)
        infos.push_back(entry.second);
    for (const AssetInfo& info : infos)
    {
        ResolveInstanceID(info.asset);
        bundle.LoadPreloadRange(info);
    }
    bundle.LoadMainAsset();
}

void DeleteAllObjects()
{
    std::vector<Object*> live;
    GetObjectTable().ForEach([&](int, Object* object) { live.push_back(object); });
    for (Object* object : live)
        DeleteObject(object);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (Start(), true);
    (void)started;
    if (size < 1 || size > (1u << 20))
        return 0;
    const uint8_t control = data[0];
    const std::string fileName = (control & 4) != 0 ? "BuildPlayer-fuzz" : "CAB-fuzz";
    const std::vector<uint8_t> stream = (control & 8) != 0 ? std::vector<uint8_t>(data + 1, data + size)
                                                           : WrapRecords(fileName, data + 1, size - 1);

    StreamDownload* download = new StreamDownload(std::string(), 0, 0);
    download->Retain();
    QueueDownloadedBytes(*download, stream.data(), stream.size(), true);
    WaitForDownload(*download);
    if (AssetBundle* bundle = LoadAssetBundleFromDownload(download, "fuzz", (control & 1) != 0))
    {
        LoadEverything(*bundle);
        UnloadAssetBundleFiles(*bundle, (control & 2) != 0);
    }
    // A raw stream names its files itself.
    std::vector<std::string> fileNames = {fileName};
    {
        Mutex::AutoLock lock(GetDownloadListMutex());
        if (FileStream* files = download->GetFileStream())
            for (const FileStreamEntry& entry : files->CopyDirectory())
                fileNames.push_back(entry.name);
    }
    PersistentManager& pm = *GetPersistentManager();
    for (const std::string& name : fileNames)
        pm.UnloadSerializedFile(name);
    DeleteAllObjects();
    for (const std::string& name : fileNames)
        pm.ForgetFileInstanceIDs(name);
    download->Release();
    return 0;
}
