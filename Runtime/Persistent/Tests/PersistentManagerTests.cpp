/*
 * Drives the persistent manager with small files written for each case, plus one held in memory,
 * and checks how paths, local IDs and live objects stay tied together. A path becomes a file
 * index, the index and a local ID become an instance ID, and resolving that ID opens the file and
 * builds the object on demand. Every test reaches the manager through a global accessor, so
 * literal IDs such as 2 or 10002 hold only if a test starts with no mappings. References stored in
 * a file are meaningful only relative to the active file, which has to be pushed before
 * translating them.
 */
#include <cstdarg>
#include <climits>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Files/WorkingDirectory.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Persistent/SerializedFile.h"
#include "Runtime/Persistent/Tests/PersistentTestEnvironment.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"

namespace persistentmanagertests_detail
{
// The print hook has no parameter for caller state, so the captured text has to go through a
// global. CaptureConsole only appends, which is why a test clears this before installing the hook.
std::string gConsole;

int CaptureConsole(int, const char* format, va_list args)
{
    gConsole += FormatStringV(format, args);
    return 0;
}

// The single object always gets local ID 1, so callers look it up with 1. With the default
// reference it points at nothing; a reference with a non-zero file index also needs a matching
// entry in externals, which the caller adds.
SerializedFileDescription SingleAssetFile(int32_t value, const std::string& name, LocalFileReference reference = {})
{
    SerializedFileDescription d;
    d.objects.push_back(TestAssetEntry(1, value, name, reference));
    return d;
}

// The cast is unchecked, so the caller must know that the object's class is the test asset. Null
// stays null, which lets callers cast first and assert afterwards.
TestAsset* AsTestAsset(Object* object)
{
    return static_cast<TestAsset*>(object);
}
}

using namespace persistentmanagertests_detail;

// ---- instance IDs and paths ----

TEST_F(PersistentManagerTest, InstanceIDsAreHandedOutOncePerPair)
{
    PersistentManager& pm = *GetPersistentManager();
    int32_t a = pm.InstanceIDForPathAndLocalID("Assets/a", 5);
    // IDs from files are positive and rise in steps of two, starting at 2 in an empty remapper.
    // The same pair in another letter case gives 2 again, and the next new pair gets 4.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(pm.InstanceIDForPathAndLocalID("assets/A", 5), 2);
    EXPECT_EQ(pm.InstanceIDForPathAndLocalID("Assets/a", 6), 4);
    EXPECT_EQ(pm.PathForIndex(pm.FindOrAddPathIndex("ASSETS/A", false)), "Assets/a");
    // With false as second argument the call only looks up: an unknown path yields -1 and is not
    // registered.
    EXPECT_EQ(pm.FindOrAddPathIndex("never", false), -1);

    FileAndLocalID pair;
    ASSERT_TRUE(pm.InstanceIDToFileAndLocalID(4, pair));
    EXPECT_EQ(pair.localID, 6);
    // ID 6 has not been handed out yet. The failed look-up also overwrites the output, so the pair
    // left from ID 4 cannot be mistaken for a result.
    EXPECT_FALSE(pm.InstanceIDToFileAndLocalID(6, pair));
    EXPECT_EQ(pair.fileIndex, -1);
    // A negative file index means no file, and it maps to the null instance ID 0 without using up
    // a new one.
    EXPECT_EQ(pm.FileAndLocalIDToInstanceID(FileAndLocalID{-1, 3}), 0);

    // After forgetting, the pair gets a new, higher ID.
    EXPECT_TRUE(pm.ForgetFileInstanceIDs("assets/a"));
    EXPECT_FALSE(pm.ForgetFileInstanceIDs("never"));
    EXPECT_EQ(pm.InstanceIDForPathAndLocalID("Assets/a", 5), 6);

    // Reserving lifts the counter to 10000, so the next pair gets 10002. The 999 pairs after that
    // end at 10002 + 2 * 999 = 12000. The second call finds the counter already past the reserved
    // block and must leave it alone, which gives 12002 and not 10002 again.
    pm.ReserveManagerInstanceIDs();
    EXPECT_EQ(pm.InstanceIDForPathAndLocalID("Assets/b", 1), 10002);
    for (int i = 0; i < 999; ++i)
        pm.InstanceIDForPathAndLocalID("Assets/c", i + 1);
    EXPECT_EQ(pm.GetRemapper().GetHighestID(), 12000);
    pm.ReserveManagerInstanceIDs();
    EXPECT_EQ(pm.InstanceIDForPathAndLocalID("Assets/d", 1), 12002);
}

TEST_F(PersistentManagerTest, PathRemapKeepsTheFirstTargetAndIgnoresCase)
{
    PersistentManager& pm = *GetPersistentManager();
    pm.SetPathRemap("Library/Thing", "/data/first");
    // The key differs only in case, so this is a duplicate, and the earlier target wins.
    pm.SetPathRemap("library/thing", "/data/second");
    EXPECT_EQ(pm.RemapToAbsolutePath("LIBRARY/THING"), "/data/first");
    // An empty target removes the mapping. The path then resolves against the working directory
    // and keeps the caller's spelling, while a path that is already absolute comes back unchanged.
    pm.SetPathRemap("library/THING", "");
    EXPECT_EQ(pm.RemapToAbsolutePath("/abs/library/thing"), "/abs/library/thing");
    SetWorkingDirectory("/work/dir");
    EXPECT_EQ(pm.RemapToAbsolutePath("Library/Thing"), "/work/dir/Library/Thing");
    // The working directory is set through free functions and not through the manager, so it has
    // to be put back here or it would carry over into later tests.
    ResetWorkingDirectory();
}

TEST_F(PersistentManagerTest, PreallocatedRangeMapsArithmetically)
{
    InstanceIDRemapper& remapper = GetPersistentManager()->GetRemapper();
    // Uses up ID 2, so that the range opened next starts at 4.
    remapper.FileAndLocalIDToInstanceID(FileAndLocalID{0, 1});
    ASSERT_TRUE(remapper.OpenRange(3, 10));
    int32_t start = 4;
    // Inside the range the ID is start + 2 * local ID: local ID 7 gives 4 + 14 = 18. The reverse
    // look-up undoes the same sum.
    EXPECT_EQ(remapper.FileAndLocalIDToInstanceID(FileAndLocalID{3, 7}), start + 14);
    FileAndLocalID pair;
    ASSERT_TRUE(remapper.InstanceIDToFileAndLocalID(start + 14, pair));
    EXPECT_EQ(pair.fileIndex, 3);
    EXPECT_EQ(pair.localID, 7);
    // Above the range's top a local ID takes the ordinary mapping, so it cannot
    // collide with IDs handed out after the range.
    int32_t beyond = remapper.FileAndLocalIDToInstanceID(FileAndLocalID{3, 11});
    // The range's top, local ID 10, owns start + 20 = 24. The first ordinary ID after it is
    // therefore 26, and the next pair gets 28.
    EXPECT_EQ(beyond, start + 22);
    EXPECT_EQ(remapper.FileAndLocalIDToInstanceID(FileAndLocalID{4, 1}), start + 24);
    // Closing drops the pairs known only by arithmetic, so 18 no longer resolves. The pair above
    // the top was stored as an ordinary mapping and survives.
    remapper.CloseRange();
    EXPECT_FALSE(remapper.InstanceIDToFileAndLocalID(start + 14, pair));
    EXPECT_EQ(pair.fileIndex, -1);
    ASSERT_TRUE(remapper.InstanceIDToFileAndLocalID(beyond, pair));
    EXPECT_EQ(pair.localID, 11);

    // A range that would pass the largest instance ID is refused instead of wrapping.
    EXPECT_FALSE(remapper.OpenRange(5, INT32_MAX - 4));
    EXPECT_FALSE(remapper.IsRangeActive());
    EXPECT_GT(remapper.FileAndLocalIDToInstanceID(FileAndLocalID{5, INT32_MAX - 4}), 0);
}

// ---- references ----

TEST_F(PersistentManagerTest, StoredReferencesTranslateThroughTheFilesExternals)
{
    PersistentManager& pm = *GetPersistentManager();
    SerializedFileDescription d = SingleAssetFile(1, "a");
    SerializedExternalEntry external;
    external.pathName = m_Directory.File("b.assets");
    d.externals.push_back(external);
    external.pathName = m_Directory.File("C.assets");
    d.externals.push_back(external);
    std::string aPath = WriteFile("a.assets", d);

    pm.Lock();
    SerializedFile* a = pm.FindSerializedFile(aPath);
    ASSERT_NE(a, nullptr);
    int32_t aIndex = pm.FindOrAddPathIndex(aPath, false);
    // Nothing in the test registers this path itself, so finding it shows that opening the first
    // file registered its externals. The capital B shows that the look-up ignores case.
    int32_t bIndex = pm.FindOrAddPathIndex(m_Directory.File("B.assets"), false);
    ASSERT_NE(bIndex, -1);

    // File index 0 in a stored reference means the active file, and index n means its external n -
    // 1. The push must come before any translation and be matched by the pop below.
    pm.PushActiveFile(aIndex);
    // Local ID 0 is a null reference even when the file index is valid. Index 3 is out of range,
    // since the file has two externals; both cases give instance ID 0.
    EXPECT_EQ(pm.LocalFileReferenceToInstanceID(LocalFileReference{1, 0}), 0);
    EXPECT_EQ(pm.LocalFileReferenceToInstanceID(LocalFileReference{3, 5}), 0);
    int32_t inB = pm.LocalFileReferenceToInstanceID(LocalFileReference{1, 5});
    FileAndLocalID pair;
    ASSERT_TRUE(pm.InstanceIDToFileAndLocalID(inB, pair));
    EXPECT_EQ(pair.fileIndex, bIndex);
    EXPECT_EQ(pair.localID, 5);
    int32_t self = pm.LocalFileReferenceToInstanceID(LocalFileReference{0, 1});
    EXPECT_EQ(pm.InstanceIDToLocalFileReference(self), (LocalFileReference{0, 1}));
    EXPECT_EQ(pm.InstanceIDToLocalFileReference(inB), (LocalFileReference{1, 5}));
    EXPECT_EQ(pm.InstanceIDToLocalFileReference(0), (LocalFileReference{0, 0}));
    // A negative ID belongs to a run-time object with no file behind it, so it can only be stored
    // as the null reference.
    EXPECT_EQ(pm.InstanceIDToLocalFileReference(-12), (LocalFileReference{0, 0}));

    // Two references into a file the active file does not know add one external.
    int32_t d1 = pm.InstanceIDForPathAndLocalID("elsewhere/d", 1);
    int32_t d2 = pm.InstanceIDForPathAndLocalID("elsewhere/d", 2);
    EXPECT_EQ(pm.InstanceIDToLocalFileReference(d1), (LocalFileReference{3, 1}));
    EXPECT_EQ(pm.InstanceIDToLocalFileReference(d2), (LocalFileReference{3, 2}));
    EXPECT_EQ(a->GetExternalRefs().size(), 3u);
    EXPECT_EQ(a->GetExternalRefs()[2].pathName, "elsewhere/d");

    // The object writer stores the same pairs.
    std::vector<uint8_t> written = SerializeObjectData([&](BinaryWriteTransfer& transfer) {
        transfer.TransferPPtr(d2);
        transfer.TransferPPtr(inB);
    });
    // Each reference is written as two 32-bit integers, file index then local ID, so two
    // references make 16 bytes or four words. The first pair uses index 3, the external appended
    // above.
    std::vector<int32_t> words(written.size() / 4);
    std::memcpy(words.data(), written.data(), written.size());
    EXPECT_EQ(words, (std::vector<int32_t>{3, 2, 1, 5}));
    pm.PopActiveFile();
    pm.Unlock();
}

TEST_F(PersistentManagerTest, ReferenceIntoAnotherFileLoadsThatObjectOnDemand)
{
    // Written first to obtain the path that the other file's external needs. The file is written
    // again below, once its own external can name the first file.
    std::string bPath = WriteFile("b.assets", SingleAssetFile(20, "in b", LocalFileReference{1, 1}));
    SerializedFileDescription a = SingleAssetFile(10, "in a", LocalFileReference{1, 1});
    SerializedExternalEntry external;
    external.pathName = bPath;
    a.externals.push_back(external);
    // b refers back to a: the cycle must end.
    SerializedFileDescription b = SingleAssetFile(20, "in b", LocalFileReference{1, 1});
    external.pathName = m_Directory.File("a.assets");
    b.externals.push_back(external);
    WriteFile("b.assets", b);
    std::string aPath = WriteFile("a.assets", a);

    int32_t aID = GetPersistentManager()->InstanceIDForPathAndLocalID(aPath, 1);
    PPtr<Object> pointer(aID);
    TestAsset* inA = AsTestAsset(pointer.Get());
    ASSERT_NE(inA, nullptr);
    EXPECT_EQ(inA->m_Name, "in a");
    EXPECT_TRUE(inA->IsPersistent());
    ASSERT_NE(inA->m_Reference, 0);
    // Loading an object turns its reference into an instance ID but does not load the target. This
    // is what keeps a cycle of files from recursing; the target is built only when the ID is
    // resolved.
    EXPECT_EQ(Object::IDToPointer(inA->m_Reference), nullptr);

    TestAsset* inB = AsTestAsset(ResolveInstanceID(inA->m_Reference));
    ASSERT_NE(inB, nullptr);
    EXPECT_EQ(inB->m_Name, "in b");
    EXPECT_EQ(inB->m_Reference, aID);
    EXPECT_EQ(ResolveInstanceID(inB->m_Reference), inA);
    // Both objects were resolved, one of them again through the back reference, yet each was
    // awoken just once.
    ASSERT_EQ(TestAsset::AwakeLog().size(), 2u);
    EXPECT_EQ(TestAsset::AwakeLog()[0].mode, 1);
}

TEST_F(PersistentManagerTest, CyclicReferencesResolvedWhileAwakingEnd)
{
    // Each object resolves its reference while being awoken: a -> b -> a.
    SerializedFileDescription d;
    d.objects.push_back(TestAssetEntry(1, 1, "a", LocalFileReference{0, 2}));
    d.objects.push_back(TestAssetEntry(2, 2, "b", LocalFileReference{0, 1}));
    // The flag is the fourth byte from the end of the entry's data and is patched in place. If the
    // test asset's stored layout changes at its tail, this offset has to change with it, or the
    // write lands in another field.
    for (SerializedObjectEntry& entry : d.objects)
        entry.data[entry.data.size() - 4] = 1; // m_ResolveReferenceOnAwake
    std::string path = WriteFile("cycle.assets", d);
    int32_t aID = GetPersistentManager()->InstanceIDForPathAndLocalID(path, 1);
    ASSERT_NE(ResolveInstanceID(aID), nullptr);
    // While the second object awakes it asks for the first, which is still being awoken. That
    // request must return without starting another load, so the count stays at two.
    EXPECT_EQ(TestAsset::AwakeLog().size(), 2u);
}

// ---- files ----

TEST_F(PersistentManagerTest, MissingFilesStayClosedUntilTheyExist)
{
    PersistentManager& pm = *GetPersistentManager();
    std::string path = m_Directory.File("later.assets");
    // An ID can be handed out for a file that does not exist yet. The failed load must not be
    // remembered, because the same ID has to work as soon as the file is written.
    int32_t id = pm.InstanceIDForPathAndLocalID(path, 1);
    EXPECT_EQ(pm.LoadObjectByInstanceID(id), nullptr);
    EXPECT_FALSE(pm.IsObjectAvailable(id));
    EXPECT_FALSE(pm.IsFileLoaded(path));
    WriteFile("later.assets", SingleAssetFile(3, "now"));
    EXPECT_TRUE(pm.IsInstanceIDLoadable(id));
    EXPECT_TRUE(IsObjectAvailable(id));
    Object* object = pm.LoadObjectByInstanceID(id);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(AsTestAsset(object)->m_Value, 3);
    EXPECT_EQ(Object::IDToPointer(id), object);

    // A corrupt file is refused and leaves the slot empty.
    std::string badPath = m_Directory.File("bad.assets");
    ASSERT_TRUE(WriteBytesToFile(std::vector<uint8_t>(10, 0xFF), badPath));
    // The class look-up answers -1 both for a file that cannot be opened and for a local ID that a
    // good file does not contain.
    EXPECT_EQ(pm.ClassIDForPathAndLocalID(badPath, 1), -1);
    EXPECT_FALSE(pm.IsFileLoaded(badPath));
    EXPECT_EQ(pm.ClassIDForPathAndLocalID(path, 1), kTestAssetClassID);
    EXPECT_EQ(pm.ClassIDForPathAndLocalID(path, 2), -1);
}

TEST_F(PersistentManagerTest, RemappedPathsSideFilesAndBuiltinFiles)
{
    PersistentManager& pm = *GetPersistentManager();
    std::string target = WriteFile("target.assets", SingleAssetFile(7, "target"));
    WriteFile("plain.assets", SingleAssetFile(8, "plain"));
    // The side file is named after the remap target, not the requested path, so finding it shows
    // that the suffix is added after remapping.
    ASSERT_TRUE(WriteBytesToFile({1, 2, 3}, target + ".resS"));
    pm.SetPathRemap(m_Directory.File("plain.assets"), target);
    pm.SetPathRemap("library/zelvo default resources", target);

    pm.Lock();
    SerializedFile* remapped = pm.FindSerializedFile(m_Directory.File("plain.assets"));
    ASSERT_NE(remapped, nullptr);
    EXPECT_EQ(remapped->GetResourceImage(0), nullptr);
    EXPECT_EQ(remapped->GetResourceImage(1), nullptr);
    ASSERT_NE(remapped->GetResourceImage(2), nullptr);
    EXPECT_EQ(remapped->GetResourceImage(2)->GetPath(), target + ".resS");
    EXPECT_EQ(remapped->GetResourceImage(2)->GetData(), nullptr);
    // Both requested paths lead to the same target file, but only one opens with the built-in
    // option. The option follows the requested path, and its match ignores case.
    EXPECT_EQ(remapped->GetOptions() & kBuiltinResourceFileOption, 0u);

    SerializedFile* builtin = pm.FindSerializedFile("Library/Zelvo Default Resources");
    ASSERT_NE(builtin, nullptr);
    EXPECT_NE(builtin->GetOptions() & kBuiltinResourceFileOption, 0u);
    pm.Unlock();

    TestAsset* asset = AsTestAsset(ResolveInstanceID(pm.InstanceIDForPathAndLocalID(m_Directory.File("plain.assets"), 1)));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->m_Name, "target");
    TestAsset* hidden = AsTestAsset(ResolveInstanceID(pm.InstanceIDForPathAndLocalID("library/zelvo default resources", 1)));
    ASSERT_NE(hidden, nullptr);
    // Objects from the built-in file get the four low hide flag bits set as they load.
    EXPECT_EQ(hidden->GetHideFlags(), 0xF);
}

TEST_F(PersistentManagerTest, UnloadingUnusedFilesKeepsMemoryFilesAndObjects)
{
    PersistentManager& pm = *GetPersistentManager();
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i)
        paths.push_back(WriteFile("disk" + std::to_string(i), SingleAssetFile(i, "disk")));
    std::vector<uint8_t> memory = BuildSerializedFile(SingleAssetFile(9, "memory"));
    uint8_t* blocks[] = {memory.data()};
    ASSERT_TRUE(pm.LoadFileFromMemory("bundle/file", blocks, 0, static_cast<int32_t>(memory.size())));
    // The path is already taken by a loaded file, so a second load is refused and the first one
    // stays.
    EXPECT_FALSE(pm.LoadFileFromMemory("bundle/file", blocks, 0, static_cast<int32_t>(memory.size())));
    EXPECT_TRUE(pm.IsMemoryFile("bundle/file"));
    // Unlike the path index, this look-up is case-sensitive.
    EXPECT_FALSE(pm.IsMemoryFile("BUNDLE/file"));
    // Keeps only the first 30 bytes, so parsing fails. A failed load must not leave the path
    // marked as a memory file.
    std::vector<uint8_t> broken(memory.begin(), memory.begin() + 30);
    uint8_t* brokenBlocks[] = {broken.data()};
    EXPECT_FALSE(pm.LoadFileFromMemory("bundle/broken", brokenBlocks, 0, static_cast<int32_t>(broken.size())));
    EXPECT_FALSE(pm.IsMemoryFile("bundle/broken"));

    Object* first = ResolveInstanceID(pm.InstanceIDForPathAndLocalID(paths[0], 1));
    ASSERT_NE(first, nullptr);
    // Asking for a class ID opens the file without creating the object. All three disk files are
    // thus open for the unload below, while only the first has a live object.
    for (const std::string& path : paths)
        pm.ClassIDForPathAndLocalID(path, 1);
    std::set<int32_t> loaded;
    pm.GetLoadedInstanceIDsOfFile(paths[2], loaded);
    pm.GetLoadedInstanceIDsOfFile("never registered", loaded);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(pm.FindOrAddPathIndex("never registered", false), -1);
    pm.GetLoadedInstanceIDsOfFile(paths[0], loaded);
    EXPECT_EQ(loaded, std::set<int32_t>{first->GetInstanceID()});

    gConsole.clear();
    SetConsolePrintHook(CaptureConsole);
    pm.UnloadUnusedSerializedFiles();
    SetConsolePrintHook(QuietConsolePrint);
    // The three disk files go and the memory file stays, since it could not be opened again from
    // disk. The whole text is compared, so any other message printed while the hook is installed
    // would fail the test.
    EXPECT_EQ(gConsole, "Unloading 3 Unused Serialized files (Serialized files now loaded: 1 / Dirty serialized "
                        "files: 0)\n");
    EXPECT_FALSE(pm.IsFileLoaded(paths[1]));
    EXPECT_TRUE(pm.IsFileLoaded("bundle/file"));
    // Unloading a file keeps its ID mappings and its live objects, so the same pointer comes back.
    // The next object was never loaded, so resolving it has to reopen its file.
    EXPECT_EQ(ResolveInstanceID(pm.InstanceIDForPathAndLocalID(paths[0], 1)), first);
    ASSERT_NE(ResolveInstanceID(pm.InstanceIDForPathAndLocalID(paths[1], 1)), nullptr);
    EXPECT_TRUE(pm.IsFileLoaded(paths[1]));

    TestAsset* fromMemory = AsTestAsset(ResolveInstanceID(pm.InstanceIDForPathAndLocalID("bundle/file", 1)));
    ASSERT_NE(fromMemory, nullptr);
    EXPECT_EQ(fromMemory->m_Name, "memory");
    pm.UnloadSerializedFile("bundle/file");
    EXPECT_FALSE(pm.IsMemoryFile("bundle/file"));
    EXPECT_FALSE(pm.IsFileLoaded("bundle/file"));
}

TEST_F(PersistentManagerTest, MakeObjectUnpersistentAndReload)
{
    PersistentManager& pm = *GetPersistentManager();
    SerializedFileDescription d = SingleAssetFile(1, "one");
    d.objects.push_back(TestAssetEntry(2, 2, "two"));
    d.objects.push_back(TestAssetEntry(3, 3, "three"));
    std::string path = WriteFile("p.assets", d);
    int32_t one = pm.InstanceIDForPathAndLocalID(path, 1);
    int32_t two = pm.InstanceIDForPathAndLocalID(path, 2);
    int32_t three = pm.InstanceIDForPathAndLocalID(path, 3);

    // Destroying marks the object destroyed in its file: it never loads again.
    pm.MakeObjectUnpersistent(one, 1);
    FileAndLocalID pair;
    EXPECT_FALSE(pm.InstanceIDToFileAndLocalID(one, pair));
    EXPECT_EQ(pm.ClassIDForPathAndLocalID(path, 1), -1);
    EXPECT_NE(pm.InstanceIDForPathAndLocalID(path, 1), one);
    EXPECT_EQ(ResolveInstanceID(pm.InstanceIDForPathAndLocalID(path, 1)), nullptr);

    // Unloading only drops the binding; the live object becomes non-persistent.
    TestAsset* live = AsTestAsset(ResolveInstanceID(two));
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(live->IsPersistent());
    // Mode 0 leaves the file's entry alone and removes the binding of this one ID; its neighbour
    // in the same file keeps its own. Without a binding, a reload has no source, so it fails and
    // logs.
    pm.MakeObjectUnpersistent(two, 0);
    EXPECT_FALSE(live->IsPersistent());
    EXPECT_FALSE(pm.InstanceIDToFileAndLocalID(two, pair));
    EXPECT_TRUE(pm.InstanceIDToFileAndLocalID(three, pair));
    EXPECT_FALSE(pm.ReloadFromDisk(live));
    EXPECT_TRUE(LogContains("Trying to reload asset from disk that is not stored on disk"));

    TestAsset* reloaded = AsTestAsset(ResolveInstanceID(three));
    ASSERT_NE(reloaded, nullptr);
    reloaded->m_Name = "changed";
    // Reloading reads the stored data into the existing object, so pointers to it stay valid and
    // unsaved changes are lost.
    EXPECT_TRUE(pm.ReloadFromDisk(reloaded));
    EXPECT_EQ(reloaded->m_Name, "three");

    // A live object whose persistent flag is clear is left alone: its binding
    // and its file entry stay.
    reloaded->SetIsPersistent(false);
    pm.MakeObjectUnpersistent(three, 1);
    ASSERT_TRUE(pm.InstanceIDToFileAndLocalID(three, pair));
    EXPECT_EQ(pair.localID, 3);
    EXPECT_EQ(pm.ClassIDForPathAndLocalID(path, 3), kTestAssetClassID);
}

TEST_F(PersistentManagerTest, GlobalManagersLoadFromTheOpenedDataFile)
{
    // A data file holding two global managers among other objects, written by
    // the managers' own transfers.
    auto storedBytes = [](int classID) {
        Object* manager = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
        manager->Reset();
        std::vector<uint8_t> bytes =
            SerializeObjectData([&](BinaryWriteTransfer& transfer) { manager->TransferWrite(transfer); });
        // The bytes are already copied out, so the temporary manager can go. Only its stored form
        // is needed for the data file.
        DestroySingleObject(manager);
        return bytes;
    };
    SerializedFileDescription d;
    d.objects.push_back(TestAssetEntry(1, 10, "not a manager"));
    d.objects.push_back(SerializedObjectEntry{2, kDelayedCallManagerClassID, kDelayedCallManagerClassID, 0,
                                        storedBytes(kDelayedCallManagerClassID)});
    // This entry sits between the two global managers to show that loading picks entries by class
    // and skips this one, even though its class is a manager.
    d.objects.push_back(TestAssetEntry(3, 30, "a manager, but not a global one", {}, kTestManagerClassID));
    d.objects.push_back(
        SerializedObjectEntry{4, kTagManagerClassID, kTagManagerClassID, 0, storedBytes(kTagManagerClassID)});
    PersistentManager& pm = *GetPersistentManager();
    const std::string path = WriteFile("mainData", d);
    ManagerContext& context = GetManagerContext();
    context.InitializeClassIDs();

    ASSERT_NE(pm.FindSerializedFile(path), nullptr);

    // An empty string means success; the result is an error text otherwise.
    EXPECT_EQ(PlayerLoadGlobalManagers(path), "");
    Object* delayed = GetManagerFromContext(ManagerContext::kDelayedCallManager);
    Object* tags = GetManagerFromContext(ManagerContext::kTagManager);
    ASSERT_NE(delayed, nullptr);
    ASSERT_NE(tags, nullptr);
    // The managers keep the instance IDs of their own entries, local IDs 2 and 4, so references to
    // them from files resolve to these same objects.
    EXPECT_EQ(delayed->GetInstanceID(), pm.InstanceIDForPathAndLocalID(path, 2));
    EXPECT_EQ(tags->GetInstanceID(), pm.InstanceIDForPathAndLocalID(path, 4));
    EXPECT_TRUE(delayed->IsPersistent());
    EXPECT_EQ(delayed->GetClassID(), kDelayedCallManagerClassID);
    EXPECT_EQ(tags->GetClassID(), kTagManagerClassID);

    // The low instance IDs are reserved: files count from 10000 on, run-time objects below -10000.
    EXPECT_GE(pm.InstanceIDForPathAndLocalID(m_Directory.File("later.assets"), 1), 10000);
    Object* runtimeObject = Object::CreateByClassID(kTestAssetClassID, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_LE(runtimeObject->GetInstanceID(), -10002);
    DestroySingleObject(runtimeObject);
    // The context is shared through a global accessor, so the slots are emptied to keep this
    // test's manager pointers from reaching later ones.
    for (Object*& slot : context.m_Managers)
        slot = nullptr;
}
