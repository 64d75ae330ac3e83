/*
 * Exercises the managed file, directory, lock and memory stream classes against real files and
 * exact byte values. The FileTest fixture gives each test its own temporary folder, and In turns a
 * bare name into a managed path inside it. Files are written through one call and read back
 * through another, or through the testsupport helpers where the raw bytes on disk matter. Steps
 * within a test build on the files left by earlier steps, so their order is part of the
 * expectation. The MemoryStream test needs no folder and carries one stream's position and length
 * from step to step.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/IO/MemoryStream.h"
#include "Platform/Managed/Managed.h"
#include "TestSupport/FolderWatch.h"
#include "TestSupport/ManagedExceptions.h"
#include "TestSupport/ShortStoreLockWait.h"
#include "TestSupport/TempDirectory.h"

using namespace managed;

namespace filetest {
Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

std::vector<std::string> Names(const Ref<Array<Ref<String>>>& paths) {
    std::vector<std::string> names;
    // Without a '/' find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is kept.
    // That lets the helper take lines of text as well as paths.
    for (const Ref<String>& path : *paths) names.push_back(path->ToUtf8().substr(path->ToUtf8().find_last_of('/') + 1));
    return names;
}

class FileTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so names used here cannot clash with those of
    // another test.
    Ref<String> In(const std::string& name) { return S(m_Folder.File(name)); }
    testsupport::TempDirectory m_Folder;
};
}  // namespace filetest
using namespace filetest;

TEST_F(FileTest, WholeFileReadsAndWrites) {
    Ref<String> path = In("save.dat");
    EXPECT_FALSE(File::Exists(path));
    // The length is given because the text starts with a NUL, which would otherwise end it at
    // once. 0xff is never valid in UTF-8, so these bytes come back intact only if no text
    // conversion touches them.
    File::WriteAllBytes(path, NewByteArray(std::string("\0\x01\xff", 3)));
    EXPECT_TRUE(File::Exists(path));
    EXPECT_EQ(BytesOf(File::ReadAllBytes(path)), std::string_view("\0\x01\xff", 3));

    File::WriteAllBytes(path, NewByteArray(""));
    EXPECT_EQ(File::ReadAllBytes(path)->GetLength(), 0);
    // A file whose stated size is not its content (the kernel's files state 0) is read whole.
    EXPECT_GT(File::ReadAllBytes(S("/proc/self/status"))->GetLength(), 0);

    File::WriteAllText(path, S("caf\xc3\xa9\nline two"));
    std::string raw;
    ASSERT_TRUE(testsupport::ReadFileBytes(m_Folder.File("save.dat"), raw));
    EXPECT_EQ(raw, "caf\xc3\xa9\nline two") << "UTF-8 without a mark, replacing the old content";
    File::AppendAllText(path, S("\r\nthree"));
    EXPECT_EQ(File::ReadAllText(path)->ToUtf8(), "caf\xc3\xa9\nline two\r\nthree");
    // The content mixes "\n" and "\r\n". Three lines come out only if "\r\n" counts as a single
    // break; taken as two it would give four.
    EXPECT_EQ(Names(File::ReadAllLines(path)).size(), 3u);

    // The two halves of one surrogate pair go out in separate calls. Each call converts its own
    // text, so the halves are not joined on disk and each becomes the three bytes EF BF BD. The
    // literal is split before "b" because b is a hex digit and would be read as part of the
    // escape.
    File::WriteAllText(path, String::New(u"a\xD800"));
    File::AppendAllText(path, String::New(u"\xDC00" "b"));
    ASSERT_TRUE(testsupport::ReadFileBytes(m_Folder.File("save.dat"), raw));
    EXPECT_EQ(raw, "a\xEF\xBF\xBD\xEF\xBF\xBD" "b") << "lone surrogates are written as U+FFFD, never as invalid UTF-8";
    EXPECT_EQ(File::ReadAllText(path)->View(), u"a\uFFFD\uFFFD" "b");

    // A leading mark chooses the decoding and is not part of the text: EF BB BF is UTF-8, FF FE is
    // little-endian UTF-16. The second file needs its length of 6 spelled out, since its text
    // holds NUL bytes.
    ASSERT_TRUE(testsupport::WriteFileText(m_Folder.File("marked.txt"), "\xEF\xBB\xBFmarked"));
    EXPECT_EQ(File::ReadAllText(In("marked.txt"))->ToUtf8(), "marked");
    ASSERT_TRUE(testsupport::WriteFileBytes(m_Folder.File("wide.txt"), "\xFF\xFEh\0i\0", 6));
    EXPECT_EQ(File::ReadAllText(In("wide.txt"))->ToUtf8(), "hi");

    Directory::CreateDirectory(In("only"));
    // The writes, the replacements of old content and the appends above all took place in this
    // folder, so a leftover from any of them would be listed.
    for (const std::string& name : Names(Directory::GetFiles(S(m_Folder.Path()))))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "no temporary file is left: " << name;
}

TEST_F(FileTest, CopyMoveDeleteAndTheirErrors) {
    Ref<String> a = In("a.txt"), b = In("b.txt"), c = In("c.txt");
    File::WriteAllText(a, S("A"));
    File::Copy(a, b);
    EXPECT_EQ(File::ReadAllText(b)->ToUtf8(), "A");
    EXPECT_MANAGED_THROW(File::Copy(a, b), IOException) << "no overwrite unless asked";
    // New content in the source tells a real overwrite from a copy that quietly did nothing: b
    // would still read "A".
    File::WriteAllText(a, S("A2"));
    File::Copy(a, b, true);
    EXPECT_EQ(File::ReadAllText(b)->ToUtf8(), "A2");
    // The refused move must leave the source in place, since the next line moves the same file.
    EXPECT_MANAGED_THROW(File::Move(a, b), IOException);
    File::Move(a, c);
    EXPECT_FALSE(File::Exists(a));
    EXPECT_TRUE(File::Exists(c));
    File::Delete(c);
    File::Delete(c);  // a missing file is no error

    // The calls are stored and run later by ThrownClass, so one loop can check them all. A missing
    // file and a missing folder on the way to it are separate errors: Delete accepts the first, as
    // shown above, but not the second.
    struct Case {
        std::function<void()> call;
        Class* expected;
    };
    const Case cases[] = {
        {[&] { File::ReadAllBytes(In("missing")); }, FileNotFoundException::StaticClass()},
        {[&] { File::ReadAllText(In("no/such/dir/f")); }, DirectoryNotFoundException::StaticClass()},
        {[&] { File::WriteAllText(In("no/dir/f"), S("x")); }, DirectoryNotFoundException::StaticClass()},
        {[&] { File::Delete(In("no/dir/f")); }, DirectoryNotFoundException::StaticClass()},
        {[&] { File::Copy(In("missing"), b); }, FileNotFoundException::StaticClass()},
        {[&] { File::ReadAllBytes(S(m_Folder.Path())); }, IOException::StaticClass()},
        {[&] { File::WriteAllBytes(b, nullptr); }, ArgumentNullException::StaticClass()},
        {[&] { File::ReadAllBytes(S("")); }, ArgumentException::StaticClass()},
        {[&] { File::ReadAllBytes(nullptr); }, ArgumentNullException::StaticClass()},
    };
    for (const Case& c : cases) {
        Class* thrown = testsupport::ThrownClass(c.call);
        // Class pointers are compared, so a base or derived exception class does not pass. The
        // class is null when the call threw nothing, hence the test before GetFullName.
        EXPECT_EQ(thrown, c.expected) << (thrown ? thrown->GetFullName() : "nothing");
    }
    // Exists answers false for null, where the reading calls throw.
    EXPECT_FALSE(File::Exists(nullptr));
    EXPECT_FALSE(File::Exists(S(m_Folder.Path()))) << "a directory is not a file";
}

TEST_F(FileTest, ReplaceKeepsTheOldFileAsTheBackupAndLeavesNothingElse) {
    Ref<String> saved = In("save.xml"), pending = In("save.xml.new"), backup = In("save.xml.bak");
    File::WriteAllText(saved, S("first"));
    File::WriteAllText(pending, S("second"));
    // The arguments are source, destination, backup: the source's content takes over the
    // destination's name.
    File::Replace(pending, saved, backup);
    EXPECT_EQ(File::ReadAllText(saved)->ToUtf8(), "second");
    EXPECT_EQ(File::ReadAllText(backup)->ToUtf8(), "first");
    EXPECT_FALSE(File::Exists(pending)) << "the source name is gone";

    // A later replace rotates the backup: it holds the file that was replaced last.
    File::WriteAllText(pending, S("third"));
    File::Replace(pending, saved, backup);
    EXPECT_EQ(File::ReadAllText(saved)->ToUtf8(), "third");
    EXPECT_EQ(File::ReadAllText(backup)->ToUtf8(), "second");

    // Without a backup name the old content goes.
    File::WriteAllText(pending, S("fourth"));
    File::Replace(pending, saved, nullptr);
    EXPECT_EQ(File::ReadAllText(saved)->ToUtf8(), "fourth");
    EXPECT_EQ(File::ReadAllText(backup)->ToUtf8(), "second");
    // The whole list is compared, so a pending file or an intermediate name left behind would fail
    // here too. The backup still reads "second" because the replace without a backup name did not
    // touch it.
    EXPECT_EQ(Names(Directory::GetFiles(S(m_Folder.Path()))), (std::vector<std::string>{"save.xml", "save.xml.bak"}));

    // The backup is a name of its own: writing the destination again leaves it as it was.
    File::WriteAllText(pending, S("fifth"));
    // The destination held "fourth", so that is what moves to the backup. If both names shared one
    // file, the write to saved could show up in the backup as "changed".
    File::Replace(pending, saved, backup);
    File::WriteAllText(saved, S("changed"));
    EXPECT_EQ(File::ReadAllText(backup)->ToUtf8(), "fourth");

    // "changed" is seven bytes long.
    EXPECT_EQ(New<FileInfo>(saved)->get_Length(), 7);
    // A FileInfo can be made for a missing file; only asking for its length throws.
    EXPECT_FALSE(New<FileInfo>(In("missing"))->get_Exists());
    EXPECT_MANAGED_THROW(New<FileInfo>(In("missing"))->get_Length(), FileNotFoundException);
    EXPECT_MANAGED_THROW(File::Replace(In("missing"), saved, backup), FileNotFoundException);
    File::WriteAllText(pending, S("orphan"));
    // Replace needs an existing destination, and must find that out before it gives up the source
    // name.
    EXPECT_MANAGED_THROW(File::Replace(pending, In("absent.xml"), backup), FileNotFoundException);
    EXPECT_TRUE(File::Exists(pending)) << "a failed replace keeps the source";
    EXPECT_EQ(File::ReadAllText(saved)->ToUtf8(), "changed");
    EXPECT_MANAGED_THROW(File::Replace(nullptr, saved, backup), ArgumentNullException);
}

// A power cut after the call keeps the new name: the folder is synced after it is in place.
TEST_F(FileTest, MoveAndReplaceSyncTheFolderAfterTheNewName) {
    File::WriteAllText(In("pending"), S("first"));
    File::WriteAllText(In("second"), S("second"));
    // The watch starts after the two setup writes, so their events are not in the list.
    testsupport::FolderWatch watch(m_Folder.Path());
    File::Move(In("pending"), In("save.xml"));
    EXPECT_EQ(watch.Events(), (std::vector<std::string>{"moved save.xml", "opened the folder"}));
    File::Replace(In("second"), In("save.xml"), In("save.xml.bak"));
    const std::vector<std::string> events = watch.Events();
    // Making the backup may add events of its own, so only the last two are fixed. The size is
    // asserted first because size() - 2 is unsigned and would wrap on a shorter list.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "moved save.xml");
    EXPECT_EQ(events.back(), "opened the folder");
    EXPECT_EQ(File::ReadAllText(In("save.xml.bak"))->ToUtf8(), "first");
}

TEST_F(FileTest, ALockHeldByAnotherProcessFailsWithinTheStoreWait) {
    // The lock is held in this same process through files::FileLock, and the managed FileLock on
    // the same path must still be refused.
    files::FileLock held;
    ASSERT_TRUE(held.Acquire(m_Folder.File("save.lock"), 0));
    testsupport::ShortStoreLockWait shortWait;
    try {
        // Only the constructor can throw here; reaching the next line means that both locks were
        // granted.
        FileLock lock(In("save.lock"));
        ADD_FAILURE() << "the lock was taken twice";
    } catch (const ManagedException& failure) {
        EXPECT_EQ(failure.GetException()->GetClass(), IOException::StaticClass());
        EXPECT_NE(failure.GetException()->get_Message()->ToUtf8().find("another process holds its lock"),
                  std::string::npos);
    }
    held.Release();
    // The refused attempt must leave nothing behind: once the holder lets go, the lock can be
    // taken. A throw here would end the test as a failure.
    FileLock lock(In("save.lock"));
}

TEST_F(FileTest, DirectoriesCreateEnumerateDelete) {
    Directory::CreateDirectory(In("x/y/z"));
    EXPECT_TRUE(Directory::Exists(In("x/y/z")));
    File::WriteAllText(In("x/b.txt"), S("1"));
    File::WriteAllText(In("x/a.txt"), S("2"));
    File::WriteAllText(In("x/c.dat"), S("3"));
    // b.txt was written before a.txt, so this order comes from sorting by name. The folder y is
    // not among the files.
    EXPECT_EQ(Names(Directory::GetFiles(In("x"))), (std::vector<std::string>{"a.txt", "b.txt", "c.dat"}));
    EXPECT_EQ(Names(Directory::GetFiles(In("x"), S("*.txt"))), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(Names(Directory::GetFiles(In("x"), S("?.dat"))), (std::vector<std::string>{"c.dat"}));
    // Only direct children are listed: z lies inside y and does not appear.
    EXPECT_EQ(Names(Directory::GetDirectories(In("x"))), (std::vector<std::string>{"y"}));
    EXPECT_MANAGED_THROW(Directory::Delete(In("x")), IOException) << "not empty";
    EXPECT_MANAGED_THROW(Directory::GetFiles(In("none")), DirectoryNotFoundException);
    EXPECT_MANAGED_THROW(Directory::CreateDirectory(In("x/a.txt")), IOException) << "a file is in the way";
    // The refused delete above left the tree in place; with true the contents go along with the
    // folder.
    Directory::Delete(In("x"), true);
    EXPECT_FALSE(Directory::Exists(In("x")));
}

TEST(MemoryStreamTest, ReadWriteSeekAndLimits) {
    Ref<MemoryStream> stream = New<MemoryStream>();
    stream->Write(NewByteArray("hello world"), 0, 11);
    EXPECT_EQ(stream->get_Length(), 11);
    // Writing left the position at 11. From 6 only five bytes remain, so the read that asks for
    // seven returns 5 and puts "world" at offset 1 of the buffer.
    stream->set_Position(6);
    Ref<ByteArray> buffer = ByteArray::New(8);
    EXPECT_EQ(stream->Read(buffer, 1, 8 - 1), 5);
    EXPECT_EQ(BytesOf(buffer).substr(1, 5), "world");
    EXPECT_EQ(stream->Read(buffer, 0, 4), 0) << "at the end";
    EXPECT_EQ(stream->Seek(-5, SeekOrigin::End), 6);
    EXPECT_EQ(stream->ReadByte(), 'w');
    // Seeking past the end is allowed and changes no length by itself. The write at 20 then makes
    // it 21, and the nine bytes from 11 to 19 are filled with zeros.
    stream->Seek(20, SeekOrigin::Begin);
    stream->WriteByte('!');
    EXPECT_EQ(stream->get_Length(), 21);
    EXPECT_EQ(BytesOf(stream->ToArray()).substr(9), std::string("ld\0\0\0\0\0\0\0\0\0!", 12)) << "a gap reads as zeros";
    // Cutting the length to 5 also pulls the position back from 21 to the new end.
    stream->SetLength(5);
    EXPECT_EQ(BytesOf(stream->ToArray()), "hello");
    EXPECT_EQ(stream->get_Position(), 5);

    // From position 5 this would land on -1.
    EXPECT_MANAGED_THROW(stream->Seek(-6, SeekOrigin::Current), IOException);
    // Offset and count are each within the 8 bytes, but 4 + 5 runs past them, which is a different
    // error from a negative position.
    EXPECT_MANAGED_THROW(stream->Read(buffer, 4, 5), ArgumentException);
    EXPECT_MANAGED_THROW(stream->Read(nullptr, 0, 1), ArgumentNullException);
    EXPECT_MANAGED_THROW(stream->set_Position(-1), ArgumentOutOfRangeException);

    Ref<ByteArray> fixed = ByteArray::New(4);
    Ref<MemoryStream> over = New<MemoryStream>(fixed);
    over->Write(NewByteArray("ab"), 0, 2);
    EXPECT_EQ(fixed->Data()[1], 'b') << "writes go into the caller's array";
    // Two of the four bytes are used, so three more would need a fifth and the fixed array cannot
    // grow.
    EXPECT_MANAGED_THROW(over->Write(NewByteArray("cde"), 0, 3), NotSupportedException);

    stream->Close();
    EXPECT_MANAGED_THROW(stream->get_Length(), ObjectDisposedException);
    EXPECT_EQ(BytesOf(stream->ToArray()), "hello") << "ToArray works after Close";
}
