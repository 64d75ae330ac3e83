/*
 * Builds asset bundles in memory as byte streams and can also put a text asset straight into the
 * running engine's resources. For a bundle, each object is turned into stored bytes, either by
 * serialising a temporary engine object or by a fixture writer, and wrapped in an entry with a
 * local ID. Stream then puts the bundle's own object in front and writes the file. The objects
 * refer to one another by those local IDs, so the preload table, the container and the references
 * inside the data must agree on them.
 */
#include "Game/Tests/TestBundles.h"

#include <cctype>

#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "TestSupport/AssetBundles/BundleFileWriter.h"
#include "ScriptApi/Rendering/Resources.h"
#include "tools/Writers/SerializedFiles/StoredSceneWriter.h"

namespace gametest
{
namespace
{
// kAssetLocal is the object the container names: the text asset in one bundle, the prefab's game
// object in the other.
constexpr int32_t kBundleLocal = 1, kAssetLocal = 2, kTransformLocal = 3, kSourceLocal = 4;

SerializedObjectEntry Entry(int32_t localID, int32_t classID, std::vector<uint8_t> data)
{
    SerializedObjectEntry entry;
    entry.localID = localID;
    entry.classID = entry.typeID = classID;
    entry.data = std::move(data);
    return entry;
}

template <class T>
std::vector<uint8_t> StoredBytes(T& object)
{
    return SerializeObjectData([&object](BinaryWriteTransfer& transfer) { object.TransferWrite(transfer); });
}

// A default audio source's stored bytes, its game object reference (the first 8 bytes) pointing at
// the given object of the file.
std::vector<uint8_t> StoredAudioSource(int32_t gameObject)
{
    auto* source = static_cast<AudioSource*>(::Object::CreateByClassID(kAudioSourceClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const std::vector<uint8_t> own = StoredBytes(*source);
    DeleteObject(source);
    constexpr size_t kReferenceSize = 8;
    return SerializeObjectData([&](BinaryWriteTransfer& transfer) {
        // Two int32_t values, a zero and the local ID, take the place of the 8 bytes skipped
        // below, so the fields after them keep their offsets.
        transfer.Transfer(int32_t(0));
        transfer.Transfer(gameObject);
        transfer.WriteDirect(own.data() + kReferenceSize, own.size() - kReferenceSize);
    });
}

// Bundles keep their container's names in lower case; look-ups lower-case the name asked for.
std::string Lowered(std::string name)
{
    // tolower is undefined for negative values other than EOF, which a plain char above 127 may
    // be, hence the cast to unsigned char.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::vector<uint8_t> Stream(const std::string& bundleName, const StoredBundle& stored, std::vector<SerializedObjectEntry> objects)
{
    BundleFile file;
    file.name = "CAB-" + bundleName;
    file.description.objects = {StoredAssetBundleEntry(kBundleLocal, stored)};
    for (SerializedObjectEntry& entry : objects)
        file.description.objects.push_back(std::move(entry));
    return BundleStream({file});
}
}  // namespace

std::vector<uint8_t> TextAssetBundle(const std::string& bundleName, const std::string& assetName, const std::string& text)
{
    auto* asset = static_cast<::TextAsset*>(::Object::CreateByClassID(kTextAssetClassID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->SetName(assetName.c_str());
    asset->SetScriptText(text);
    // The bytes are copied out before the object is deleted; the bundle keeps no link to it.
    std::vector<uint8_t> data = StoredBytes(*asset);
    DeleteObject(asset);

    StoredBundle stored;
    stored.preloadTable = {kAssetLocal};
    // The 0 and 1 are the start and length of this asset's run in the preload table; the prefab
    // below has two entries there and so uses 0 and 2.
    stored.container = {{Lowered(assetName), 0, 1, kAssetLocal}};
    return Stream(bundleName, stored, {Entry(kAssetLocal, kTextAssetClassID, std::move(data))});
}

// The references go both ways: the game object lists its transform and audio source, and each of
// these points back to kAssetLocal.
std::vector<uint8_t> SoundPrefabBundle(const std::string& bundleName, const std::string& prefabName)
{
    StoredBundle stored;
    stored.preloadTable = {kTransformLocal, kSourceLocal};
    stored.container = {{Lowered(prefabName), 0, 2, kAssetLocal}};
    return Stream(bundleName, stored,
                  {Entry(kAssetLocal, kGameObjectClassID,
                         StoredGameObjectData({{kTransformClassID, kTransformLocal}, {kAudioSourceClassID, kSourceLocal}}, prefabName)),
                   Entry(kTransformLocal, kTransformClassID, StoredTransformData(kAssetLocal, {}, 0)),
                   Entry(kSourceLocal, kAudioSourceClassID, StoredAudioSource(kAssetLocal))});
}
managed::Ref<ZelvoEngine::TextAsset> ResourceTextAsset(const std::string& path, const std::string& text)
{
    auto* asset = static_cast<::TextAsset*>(::Object::CreateByClassID(kTextAssetClassID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->SetScriptText(text);
    // The container holds only the instance ID, so unlike in TextAssetBundle the object must stay
    // alive and is not deleted here.
    GetResourceManager()->GetContainer().emplace(path, asset->GetInstanceID());
    return managed::Cast<ZelvoEngine::TextAsset>(ZelvoEngine::Resources::Load(managed::String::FromUtf8(path)));
}
}  // namespace gametest
