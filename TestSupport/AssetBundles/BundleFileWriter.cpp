/*
 * Turns plain descriptions of bundle contents into serialized object entries and packs whole files
 * into a web stream. The entry builders write their fields through small helpers in one fixed
 * order, and BundleStream builds each serialized file before wrapping them all in a single body.
 */
#include "TestSupport/AssetBundles/BundleFileWriter.h"

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"

namespace
{
void WriteLocalReference(BinaryWriteTransfer& transfer, int32_t localID)
{
    // The leading zero is constant, so a reference written here can differ only in its local ID.
    transfer.Transfer(int32_t(0));
    transfer.Transfer(localID);
}

void WriteAlignedString(BinaryWriteTransfer& transfer, const std::string& text)
{
    transfer.TransferString(text);
    // Padding after the characters lets the next field start on an aligned offset whatever the
    // length of the text.
    transfer.Align();
}

// Writes the entry without its name. Container entries get theirs from the caller first, while the
// main asset's name is never stored.
void WriteContainerEntry(BinaryWriteTransfer& transfer, const StoredContainerEntry& entry)
{
    transfer.Transfer(entry.preloadIndex);
    transfer.Transfer(entry.preloadSize);
    WriteLocalReference(transfer, entry.asset);
}
}  // namespace

SerializedObjectEntry StoredAssetBundleEntry(int64_t localID, const StoredBundle& bundle)
{
    SerializedObjectEntry entry;
    entry.localID = localID;
    entry.classID = kAssetBundleClassID;
    entry.typeID = kAssetBundleClassID;
    // The data carries no field names, so the order of these writes is the layout itself: moving
    // one shifts everything after it. Each list is preceded by its element count, and an empty
    // list is just a count of zero.
    entry.data = SerializeObjectData([&](BinaryWriteTransfer& transfer) {
        WriteAlignedString(transfer, "bundle");
        transfer.WriteArraySize(static_cast<int32_t>(bundle.preloadTable.size()));
        for (int32_t reference : bundle.preloadTable)
            WriteLocalReference(transfer, reference);
        transfer.WriteArraySize(static_cast<int32_t>(bundle.container.size()));
        for (const StoredContainerEntry& stored : bundle.container)
        {
            WriteAlignedString(transfer, stored.name);
            WriteContainerEntry(transfer, stored);
        }
        WriteContainerEntry(transfer, bundle.mainAsset);
        transfer.WriteArraySize(static_cast<int32_t>(bundle.scripts.size()));
        for (const AssetBundleScriptInfo& script : bundle.scripts)
        {
            WriteAlignedString(transfer, script.className);
            WriteAlignedString(transfer, script.nameSpace);
            WriteAlignedString(transfer, script.assemblyName);
            transfer.Transfer(script.hash);
        }
        transfer.WriteArraySize(static_cast<int32_t>(bundle.classes.size()));
        for (const auto& pair : bundle.classes)
        {
            transfer.Transfer(pair.first);
            transfer.Transfer(pair.second);
        }
        transfer.Transfer(bundle.runtimeCompatibility);
    });
    return entry;
}

SerializedObjectEntry StoredNamedAssetEntry(int64_t localID, int classID, const std::string& name)
{
    SerializedObjectEntry entry;
    entry.localID = localID;
    entry.classID = classID;
    entry.typeID = classID;
    entry.data = SerializeObjectData([&](BinaryWriteTransfer& transfer) { WriteAlignedString(transfer, name); });
    return entry;
}

// The files enter the stream in the order of the vector, so the caller decides which one comes
// first.
std::vector<uint8_t> BundleStream(const std::vector<BundleFile>& files, const WebStreamWriterOptions& options)
{
    std::vector<WebStreamFile> streamFiles;
    for (const BundleFile& file : files)
        streamFiles.push_back(WebStreamFile{file.name, BuildSerializedFile(file.description)});
    return WriteWebStream(BuildWebStreamBody(streamFiles), options);
}
