/*
 * Serializes the index object of a bundle, decides whether the player may use it, and loads assets
 * through it. TransferWrite, TransferRead and TransferTypeTree each spell out the same layout
 * (preload table, container, main asset, script hashes, class hashes, runtime flag), so they must
 * change together, along with the kStored sizes. TransferRead also sets m_Corrupt, which
 * CheckCompatibility consults before it looks at the tables. A load by name goes through
 * FindAssetRange to an AssetInfo, whose asset and preload slice are then resolved by instance ID.
 */
#include "Runtime/AssetBundles/AssetBundle.h"

#include "Runtime/AssetBundles/PlayerScriptLookup.h"
#include "Runtime/Assets/ScriptTypeMatching.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/WebStream/StreamDownload.h"

namespace assetbundle_detail
{
// Reported through TransferTypeTree only: TransferRead neither reads a version nor branches on
// one, so it understands just the layout written here.
const int32_t kSerializedVersion = 3;
const int kNewBundleHideFlags = 4;
const char* const kObjectReferenceType = "PPtr<Object>";

// Smallest stored sizes, so that a count is checked against the bytes left.
constexpr size_t kStoredReferenceSize = 8;
// An empty name still stores its 4-byte length; preloadIndex and preloadSize add 4 each and the
// reference 8, which makes 20. With 100 bytes left, a count above 5 cannot be genuine.
constexpr size_t kStoredContainerEntrySize = 4 + 4 + 4 + kStoredReferenceSize;
// Three empty strings of 4 length bytes each and the 4-byte hash: 16. These are lower bounds, so
// one set too high would turn away valid bundles with short strings.
constexpr size_t kStoredScriptInfoSize = 4 + 4 + 4 + 4;
constexpr size_t kStoredClassPairSize = 8;

void RegisterClass()
{
    // The base comes first, because the registration below names it as the parent class.
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kAssetBundleClassID, kNamedObjectClassID, "AssetBundle", sizeof(AssetBundle),
                          ProduceObject<AssetBundle>, false);
}

// The order of these three fields is part of the stored format; ReadAssetInfo and
// DescribeAssetInfo repeat it.
void WriteAssetInfo(BinaryWriteTransfer& transfer, const AssetInfo& info)
{
    transfer.Transfer(info.preloadIndex);
    transfer.Transfer(info.preloadSize);
    transfer.TransferPPtr(info.asset);
}

void ReadAssetInfo(BinaryReadTransfer& transfer, AssetInfo& info)
{
    transfer.Transfer(info.preloadIndex);
    transfer.Transfer(info.preloadSize);
    transfer.TransferPPtr(info.asset);
}

void DescribeAssetInfo(TypeTreeTransfer& transfer, const char* name, const AssetInfo& info)
{
    transfer.BeginTransfer(name, "AssetInfo", &info, kNoFieldFlags);
    transfer.Transfer(info.preloadIndex, "preloadIndex");
    transfer.Transfer(info.preloadSize, "preloadSize");
    transfer.TransferPPtr(info.asset, "asset", kObjectReferenceType);
    transfer.EndTransfer();
}

// Text has any length, so padding follows it to bring the next field back to an aligned position.
// ReadAlignedString must skip the same padding, or every later field would be read from the wrong
// offset.
void WriteAlignedString(BinaryWriteTransfer& transfer, const std::string& text)
{
    transfer.TransferString(text);
    transfer.Align();
}

void ReadAlignedString(BinaryReadTransfer& transfer, std::string& text)
{
    transfer.TransferString(text);
    transfer.Align();
}

std::string ScriptFullName(const AssetBundleScriptInfo& script)
{
    // The whole concatenation belongs to the else branch: "Game" and "Enemy" give "Game.Enemy",
    // while an empty namespace gives plain "Enemy" without a leading dot.
    return script.nameSpace.empty() ? script.className : script.nameSpace + "." + script.className;
}
}  // namespace assetbundle_detail

using namespace assetbundle_detail;

AssetBundle::AssetBundle(MemoryLabel label) : NamedObject(label)
{
    SetHideFlags(kNewBundleHideFlags);
}

AssetBundle::~AssetBundle()
{
    // Gives back the reference that SetStreamDownload took; a bundle that was never given a
    // download has none to return.
    if (m_StreamDownload != nullptr)
        m_StreamDownload->Release();
}

void AssetBundle::SetStreamDownload(StreamDownload* download)
{
    // Setting the same download again must not take a second reference, since the destructor
    // releases just one.
    if (download == m_StreamDownload)
        return;
    if (download != nullptr)
    {
        // The new download is retained before the old one is released, so the bundle holds a
        // reference to whatever it is about to point at. The instance ID stored in it is what
        // LoadAssetBundleFromDownload later uses to find this bundle again. Passing null only
        // drops the old reference.
        download->Retain();
        download->SetAssetBundle(GetInstanceID());
    }
    if (m_StreamDownload != nullptr)
        m_StreamDownload->Release();
    m_StreamDownload = download;
}

void AssetBundle::TransferWrite(BinaryWriteTransfer& transfer)
{
    NamedObject::TransferWrite(transfer);
    // Each table is preceded by its entry count as a signed 32-bit number, so a table has to stay
    // below 2^31 entries.
    transfer.WriteArraySize(static_cast<int32_t>(m_PreloadTable.size()));
    for (int32_t reference : m_PreloadTable)
        transfer.TransferPPtr(reference);
    transfer.WriteArraySize(static_cast<int32_t>(m_Container.size()));
    // Entries go out in container order: sorted by name, with equal names in the order they were
    // inserted.
    for (const auto& entry : m_Container)
    {
        WriteAlignedString(transfer, entry.first);
        WriteAssetInfo(transfer, entry.second);
    }
    WriteAssetInfo(transfer, m_MainAsset);
    transfer.WriteArraySize(static_cast<int32_t>(m_ScriptCompatibility.size()));
    for (const AssetBundleScriptInfo& script : m_ScriptCompatibility)
    {
        WriteAlignedString(transfer, script.className);
        WriteAlignedString(transfer, script.nameSpace);
        WriteAlignedString(transfer, script.assemblyName);
        transfer.Transfer(script.hash);
    }
    transfer.WriteArraySize(static_cast<int32_t>(m_ClassCompatibility.size()));
    for (const auto& pair : m_ClassCompatibility)
    {
        transfer.Transfer(pair.first);
        transfer.Transfer(pair.second);
    }
    transfer.Transfer(m_RuntimeCompatibility);
}

void AssetBundle::TransferRead(BinaryReadTransfer& transfer)
{
    NamedObject::TransferRead(transfer);
    // A bundle cut short reads as one this runtime may not load.
    m_RuntimeCompatibility = 0;

    int32_t count = 0;
    transfer.ReadArraySize(count, kStoredReferenceSize);
    // The table is sized and zeroed first and then filled in place, which also discards what an
    // earlier read left there. A count of 0 leaves it empty.
    m_PreloadTable.assign(static_cast<size_t>(count), 0);
    for (int32_t& reference : m_PreloadTable)
        transfer.TransferPPtr(reference);

    // Entries are added one by one below, so without this a second read into the same object would
    // keep the old entries beside the new ones. The vectors need no such step, as assign replaces
    // their content.
    m_Container.clear();
    transfer.ReadArraySize(count, kStoredContainerEntrySize);
    for (int32_t i = 0; i < count; ++i)
    {
        std::string name;
        AssetInfo info;
        ReadAlignedString(transfer, name);
        ReadAssetInfo(transfer, info);
        // A multimap puts an equal key behind those already present, so entries sharing a name
        // keep their stored order. LoadNamedAsset depends on that when it returns the first match.
        m_Container.emplace(std::move(name), info);
    }
    ReadAssetInfo(transfer, m_MainAsset);

    transfer.ReadArraySize(count, kStoredScriptInfoSize);
    m_ScriptCompatibility.assign(static_cast<size_t>(count), AssetBundleScriptInfo());
    for (AssetBundleScriptInfo& script : m_ScriptCompatibility)
    {
        ReadAlignedString(transfer, script.className);
        ReadAlignedString(transfer, script.nameSpace);
        ReadAlignedString(transfer, script.assemblyName);
        transfer.Transfer(script.hash);
    }

    transfer.ReadArraySize(count, kStoredClassPairSize);
    m_ClassCompatibility.assign(static_cast<size_t>(count), std::pair<int32_t, uint32_t>());
    for (auto& pair : m_ClassCompatibility)
    {
        transfer.Transfer(pair.first);
        transfer.Transfer(pair.second);
    }
    transfer.Transfer(m_RuntimeCompatibility);

    // Whatever its last word happens to hold, an object read short of its
    // stored size, or past it, is not the bundle that was written.
    CacheBlockReader& reader = transfer.GetCachedReader();
    // Has to come after the last field, when nothing should be left to read. A bundle with 4
    // surplus bytes is marked corrupt even if its runtime flag was read as 1.
    m_Corrupt = reader.IsOutOfBounds() || reader.GetRemainingBytes() != 0;
}

void AssetBundle::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // Covers the places where the bundle stores object references. Only the IDs change; the names
    // that key the container stay as they are, so its order is not disturbed.
    for (int32_t& reference : m_PreloadTable)
        transfer.RemapPPtr(reference);
    for (auto& entry : m_Container)
        transfer.RemapPPtr(entry.second.asset);
    transfer.RemapPPtr(m_MainAsset.asset);
}

void AssetBundle::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "AssetBundle", this, kNoFieldFlags);
    transfer.SetVersion(kSerializedVersion);
    TransferName(transfer);

    // Placeholders such as this one stand for the element of a table, so that the element's layout
    // is described even when the table is empty. Their types matter here, not their values.
    const int32_t reference = 0;
    transfer.BeginTransfer("m_PreloadTable", "vector", &m_PreloadTable, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.TransferPPtr(reference, "data", kObjectReferenceType);
    transfer.EndArrayTransfer();
    transfer.EndTransfer();

    const std::string text;
    const AssetInfo info;
    transfer.BeginTransfer("m_Container", "map", &m_Container, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "pair", nullptr, kNoFieldFlags);
    transfer.TransferString(text, "first");
    transfer.Align();
    DescribeAssetInfo(transfer, "second", info);
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();

    DescribeAssetInfo(transfer, "m_MainAsset", m_MainAsset);

    const uint32_t hash = 0;
    transfer.BeginTransfer("m_ScriptCompatibility", "vector", &m_ScriptCompatibility, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "AssetBundleScriptInfo", nullptr, kNoFieldFlags);
    // The strings appear in the order TransferWrite stores them, each followed by the same
    // alignment step.
    for (const char* name : {"className", "nameSpace", "assemblyName"})
    {
        transfer.TransferString(text, name);
        transfer.Align();
    }
    transfer.Transfer(hash, "hash");
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();

    const int32_t classID = 0;
    transfer.BeginTransfer("m_ClassCompatibility", "vector", &m_ClassCompatibility, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "pair", nullptr, kNoFieldFlags);
    transfer.Transfer(classID, "first");
    transfer.Transfer(hash, "second");
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();

    transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
    transfer.EndTransfer();
}

// Compares the hash stored for each script with the one the player has. The loop runs on after a
// mismatch so that the log names every script concerned, while the error text is written once and
// names only the bundle.
bool AssetBundle::CheckScripts(const std::string& bundleName, std::string& error) const
{
    bool mismatch = false;
    for (const AssetBundleScriptInfo& script : m_ScriptCompatibility)
    {
        uint32_t supported = 0;
        // A script the player does not know has no hash to compare with, so it does not block the
        // bundle.
        if (!FindPlayerScriptHash(script.className, script.nameSpace, script.assemblyName, supported))
            continue;
        if (supported == script.hash)
            continue;
        mismatch = true;
        WarningString(FormatString("AssetBundle loading failed because the %s script serialization hash does not "
                                   "match. Supported: %08x, loading: %08x\n",
                                   ScriptFullName(script).c_str(), supported, script.hash));
    }
    if (mismatch)
        error = FormatString("The asset bundle '%s' could not be loaded because it references scripts that are not "
                             "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.",
                             bundleName.c_str());
    return !mismatch;
}

bool AssetBundle::CheckClasses(const std::string& bundleName, std::string& error) const
{
    BuildSettings* settings = GetBuildSettings();
    bool mismatch = false;
    for (const auto& pair : m_ClassCompatibility)
    {
        // A hash of 0 means there is nothing to compare with, and the class passes. Without build
        // settings that holds for every class, so the check then succeeds as a whole.
        uint32_t supported = settings != nullptr ? settings->GetRuntimeClassHash(pair.first) : 0;
        if (supported == 0 || supported == pair.second)
            continue;
        mismatch = true;
        WarningString(FormatString("AssetBundle loading failed because the %s class serialization hash does not "
                                   "match. Supported: %08x, loading: %08x\n",
                                   Object::ClassIDToString(pair.first).c_str(), supported, pair.second));
    }
    if (mismatch)
        error = FormatString("The asset bundle '%s' could not be loaded because it contains run-time classes of "
                             "incompatible version. Rebuild the AssetBundle to fix this error.",
                             bundleName.c_str());
    return !mismatch;
}

bool AssetBundle::CheckCompatibility(const std::string& bundleName, std::string& error) const
{
    error.clear();
    // Tested before the tables, because after a failed read their content says nothing reliable
    // about compatibility.
    if (m_Corrupt)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because its bundle object is corrupt.",
                             bundleName.c_str());
        return false;
    }
    // The classes are not checked once the scripts have failed, so the error keeps the text about
    // the scripts.
    if (!CheckScripts(bundleName, error) || !CheckClasses(bundleName, error))
        return false;
    // Nonzero in a newly constructed bundle, but 0 in one that CreateAssetBundleForFiles had to
    // make itself.
    if (m_RuntimeCompatibility != 0)
        return true;
    error = FormatString("The asset bundle '%s' could not be loaded because it is not compatible with this newer "
                         "version of the Zelvo runtime. Rebuild the AssetBundle to fix this error.",
                         bundleName.c_str());
    return false;
}

AssetBundle::Range AssetBundle::FindAssetRange(const std::string& name) const
{
    // Only the requested name is lowered, so a container key with ASCII capitals can never be
    // found: "Tree" looks up "tree". Code that fills m_Container has to add lowered names.
    return m_Container.equal_range(ToLowerCopy(name));
}

void AssetBundle::LoadPreloadRange(const AssetInfo& info)
{
    // The slice comes from the network: only its part inside the table is used.
    const int64_t tableSize = static_cast<int64_t>(m_PreloadTable.size());
    // With a table of 10, index 8 and size 5 give an end of 13, cut to 10, and entries 8 and 9
    // load. Index -2 and size 5 give begin 0 and end 3, so entries 0 to 2 load. A negative size
    // leaves the loop empty.
    int64_t begin = info.preloadIndex < 0 ? 0 : info.preloadIndex;
    // Widened before adding, as an index near the 32-bit maximum plus the size would overflow an
    // int32_t. It uses the stored index, not the clamped begin, so a negative index shortens the
    // slice instead of shifting it.
    int64_t end = static_cast<int64_t>(info.preloadIndex) + info.preloadSize;
    if (end > tableSize)
        end = tableSize;
    for (int64_t i = begin; i < end; ++i)
        ResolveInstanceID(m_PreloadTable[static_cast<size_t>(i)]);
}

Object* AssetBundle::LoadNamedAsset(const std::string& name, managed::Class* klass)
{
    if (klass == nullptr)
        return nullptr;
    Range range = FindAssetRange(name);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        // A copy: loading may reach this bundle again.
        const AssetInfo info = entry->second;
        // The asset itself is loaded to learn its class, so entries of another class passed on the
        // way are loaded too. Their preload slices are not; only the match gets its slice.
        Object* found = MatchScriptClass(ResolveInstanceID(info.asset), klass);
        if (found != nullptr)
        {
            LoadPreloadRange(info);
            return found;
        }
    }
    return nullptr;
}

Object* AssetBundle::LoadMainAsset()
{
    const AssetInfo info = m_MainAsset;
    // Unlike in LoadNamedAsset, the slice comes before the asset. A main asset already in memory
    // skips the slice entirely, even if some of the slice's objects are no longer loaded.
    if (Object::IDToPointer(info.asset) == nullptr)
        LoadPreloadRange(info);
    return ResolveInstanceID(info.asset);
}

void RegisterAssetBundleClass()
{
    // Only hands over the callback; the class itself is registered when RegisterClass above is
    // called.
    RegisterClassCallbacks(kAssetBundleClassID, assetbundle_detail::RegisterClass, nullptr, nullptr, nullptr);
}
