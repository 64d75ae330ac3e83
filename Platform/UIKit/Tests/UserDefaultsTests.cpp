/*
 * Runs UserDefaults against real files in a temporary folder and checks what survives a reopen, a
 * corrupt or oversized file, a failed write and a second process writing to the same path. The
 * usual course is to open a store, change it, call Synchronize and then open another store over
 * the same path, so the values checked come from disk and not from memory. Refusals are checked by
 * their message as well as by the return value, and HasUnsavedChanges shows whether a change still
 * waits for a later write. The PreferredLanguages test needs no file: it maps locale strings from
 * the environment to language tags.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/Files/FileLock.h"
#include "Platform/UIKit/UserDefaults.h"
#include "TestSupport/ShortStoreLockWait.h"
#include "TestSupport/TempDirectory.h"

namespace
{
using uikit::UserDefaults;

// gtest builds a new fixture object for each test, so no file, error or warning carries over from
// one test to the next.
class UserDefaultsTest : public ::testing::Test
{
protected:
    // Tests that put a file here by hand create the parent folders first.
    std::string Path() const { return m_Folder.File("Library/Preferences/defaults.json"); }
    bool Open(UserDefaults& defaults)
    {
        // Cleared so that a message found after this call comes from this open and not from an
        // earlier one in the same test.
        m_Error.clear();
        return defaults.Open(Path(), m_Error, &m_Warnings);
    }

    // The files set aside, each under its own unique ending.
    std::vector<std::string> SetAside() const
    {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "defaults.json.bad.x" counts, "defaults.json.lock" does not. The parent folder
        // must exist, or the directory iterator throws.
        std::vector<std::string> kept;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(Path()).parent_path()))
            if (entry.path().string().rfind(Path() + ".bad.", 0) == 0)
                kept.push_back(entry.path().string());
        // Directory order is unspecified, so a caller may index the result only after checking
        // that it holds one name.
        return kept;
    }

    testsupport::TempDirectory m_Folder;
    std::string m_Error;
    std::vector<std::string> m_Warnings;
};

TEST_F(UserDefaultsTest, ValuesOfEveryKindSurviveAReopen)
{
    {
        // The inner scope destroys this store before the next one opens, which leaves the file as
        // the only source of the values read back.
        UserDefaults defaults;
        ASSERT_TRUE(Open(defaults));
        defaults.Set("text", std::string("yes"));
        defaults.Set("whole", int64_t(-42));
        defaults.Set("fraction", 0.25);
        defaults.Set("flag", true);
        defaults.Set("languages", std::vector<std::string>{"pt-BR", "en"});
        ASSERT_TRUE(defaults.Synchronize());
    }
    UserDefaults reopened;
    ASSERT_TRUE(Open(reopened));
    // std::get throws when the variant holds another kind, so these lines check the type as well
    // as the value: -42 must come back as an integer, not as -42.0.
    EXPECT_EQ(std::get<std::string>(*reopened.Get("text")), "yes");
    EXPECT_EQ(std::get<int64_t>(*reopened.Get("whole")), -42);
    EXPECT_EQ(std::get<double>(*reopened.Get("fraction")), 0.25);
    EXPECT_EQ(std::get<bool>(*reopened.Get("flag")), true);
    EXPECT_EQ(std::get<std::vector<std::string>>(*reopened.Get("languages")),
              (std::vector<std::string>{"pt-BR", "en"}));
    EXPECT_FALSE(reopened.Get("missing").has_value());
}

TEST_F(UserDefaultsTest, ABadFileIsSetAsideAndOnlyAChangeIsWritten)
{
    // In the first three cases size is just the length of the text ({"a": 1 is 7 bytes), so
    // resizing changes nothing. The last text is 8 bytes of valid JSON that the resize pads with
    // zero bytes to one past the limit.
    const struct
    {
        const char* name;
        std::string text;
        uintmax_t size;  // the file's size: larger than the text for a file grown past the limit
    } files[] = {
        {"cut short", "{\"a\": 1", 7},
        {"not an object", "[1, 2]", 6},
        {"not text", "\x01\xff garbage", 10},
        {"too large", "{\"a\": 1}", uikit::kMaxPropertyFileSize + 1},
    };
    for (const auto& file : files)
    {
        std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
        // The rounds share one folder, so files set aside earlier go first; otherwise the count of
        // one below would fail from the second round on.
        for (const std::string& earlier : SetAside())
            std::filesystem::remove(earlier);
        ASSERT_TRUE(testsupport::WriteFileText(Path(), file.text));
        std::filesystem::resize_file(Path(), file.size);
        UserDefaults defaults;
        // The default is 7 while two of the bad files say 1 for the same key, so an answer of 7
        // shows that nothing was taken from the bad content.
        defaults.RegisterDefaults({{"a", int64_t(7)}});
        EXPECT_FALSE(Open(defaults)) << file.name;
        EXPECT_NE(m_Error.find("corrupt"), std::string::npos) << m_Error;
        ASSERT_EQ(SetAside().size(), 1u) << file.name;
        const std::string keptAs = SetAside()[0];
        EXPECT_NE(m_Error.find(keptAs), std::string::npos) << m_Error;
        EXPECT_EQ(std::get<int64_t>(*defaults.Get("a")), 7) << "the registered default answers";
        // Setting the file aside does not count as a change, so the Synchronize that follows
        // succeeds without creating a file.
        EXPECT_FALSE(defaults.HasUnsavedChanges()) << file.name;
        ASSERT_TRUE(defaults.Synchronize()) << file.name;
        EXPECT_FALSE(std::filesystem::exists(Path())) << file.name << ": nothing to write, nothing written";
        // The size is compared in full but the content only as far as the text goes, which avoids
        // reading the padding of the oversized file.
        ASSERT_EQ(std::filesystem::file_size(keptAs), file.size) << file.name;
        std::ifstream kept(keptAs, std::ios::binary);
        std::string start(file.text.size(), '\0');
        kept.read(start.data(), static_cast<std::streamsize>(start.size()));
        EXPECT_EQ(start, file.text) << file.name;

        // The first real change creates the file anew, and a clean reopen shows that the path has
        // recovered from the bad file.
        ASSERT_TRUE(defaults.Set("b", int64_t(1)));
        ASSERT_TRUE(defaults.Synchronize()) << file.name;
        UserDefaults reread;
        EXPECT_TRUE(Open(reread)) << m_Error;
        EXPECT_EQ(std::get<int64_t>(*reread.Get("b")), 1) << file.name;
    }
}

// The bad file stays at its path here and is the only copy of its bytes, so the store has to
// refuse every write to that path.
TEST_F(UserDefaultsTest, ABadFileThatCannotBeSetAsideIsNeverWrittenOver)
{
    // A name near the longest a folder holds (255 bytes): the set-aside name would be longer.
    const std::string path = m_Folder.File(std::string(250, 'd'));
    // The 250-byte name plus ".bad." already makes 255, so any unique ending after it goes over
    // the limit.
    ASSERT_TRUE(testsupport::WriteFileText(path, "not json"));
    UserDefaults defaults;
    EXPECT_FALSE(defaults.Open(path, m_Error));
    EXPECT_NE(m_Error.find("could not be set aside"), std::string::npos) << m_Error;
    // Set still succeeds, because the change is only taken into memory; Synchronize is the step
    // that refuses.
    ASSERT_TRUE(defaults.Set("level", int64_t(2)));
    std::string error;
    EXPECT_FALSE(defaults.Synchronize(&error));
    EXPECT_NE(error.find("not written over"), std::string::npos) << error;
    // Read as raw bytes, since opening another store on this path would only report the same
    // corruption.
    std::string text;
    ASSERT_TRUE(testsupport::ReadFileBytes(path, text));
    EXPECT_EQ(text, "not json");
}

// Every bad file is kept, and a killed write's temporary file goes at the next open.
TEST_F(UserDefaultsTest, OpeningKeepsEachBadFileAndClearsStaleTemporaries)
{
    std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
    for (const char* bad : {"[1]", "[2]"})
    {
        // The first open moves its bad file away, so the second text lands on a free path. Were
        // the set-aside name fixed, "[2]" would replace "[1]" and the count below would be 1.
        ASSERT_TRUE(testsupport::WriteFileText(Path(), bad));
        UserDefaults defaults;
        EXPECT_FALSE(Open(defaults));
    }
    EXPECT_EQ(SetAside().size(), 2u);
    ASSERT_TRUE(testsupport::WriteFileText(Path() + ".tmp.AbC123", "{\"a\": 1"));
    UserDefaults defaults;
    // Both bad files have been moved away by now, so this also shows that a missing file opens as
    // an ordinary empty store and not as an error.
    EXPECT_TRUE(Open(defaults)) << m_Error;
    EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp.AbC123"));
}

TEST_F(UserDefaultsTest, AStoreLargerThanAReadableFileIsNotWritten)
{
    UserDefaults defaults;
    ASSERT_TRUE(Open(defaults));
    // A small value is saved first so that there is a good file on disk to compare with after the
    // refused write.
    ASSERT_TRUE(defaults.Set("small", int64_t(1)));
    ASSERT_TRUE(defaults.Synchronize());
    std::string before;
    ASSERT_TRUE(testsupport::ReadFileBytes(Path(), before));

    // The value alone is as long as the limit, so the key, quotes and braces around it push the
    // file over.
    ASSERT_TRUE(defaults.Set("huge", std::string(uikit::kMaxPropertyFileSize, 'x')));
    std::string error;
    EXPECT_FALSE(defaults.Synchronize(&error));
    EXPECT_NE(error.find("more than the " + std::to_string(uikit::kMaxPropertyFileSize)), std::string::npos) << error;
    EXPECT_TRUE(defaults.HasUnsavedChanges());
    std::string after;
    ASSERT_TRUE(testsupport::ReadFileBytes(Path(), after));
    EXPECT_EQ(after, before);

    // Taking the large value out is enough to recover: the same store writes again, and the small
    // value is still in it.
    defaults.Remove("huge");
    ASSERT_TRUE(defaults.Synchronize());
    UserDefaults reread;
    ASSERT_TRUE(Open(reread)) << m_Error;
    EXPECT_EQ(std::get<int64_t>(*reread.Get("small")), 1);
}

TEST_F(UserDefaultsTest, TextsThatAreNotUTF8AreRefusedAndTheRestComeBackByteForByte)
{
    UserDefaults defaults;
    ASSERT_TRUE(Open(defaults));
    // Each text breaks UTF-8 in some way. The last, for example, ends after two bytes of a
    // sequence whose first byte announces three.
    const std::string refusedTexts[] = {
        "\xff\xfe\x01z", "caf\xe9", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "cut \xe2\x82",
    };
    for (const std::string& text : refusedTexts)
    {
        std::string error;
        // The same bytes are tried as a value, as one item of a list and as a key. A good item
        // beside the bad one does not save the list, and the message for a bad key does not quote
        // it.
        EXPECT_FALSE(defaults.Set("name", text, &error)) << text;
        EXPECT_EQ(error, "the text of \"name\" is not UTF-8; not stored");
        EXPECT_FALSE(defaults.Set("names", std::vector<std::string>{"ok", text})) << text;
        EXPECT_FALSE(defaults.Set(text, std::string("ok"), &error)) << text;
        EXPECT_EQ(error, "a key that is not UTF-8; not stored");
    }
    // A refused Set leaves neither a value nor a pending change behind.
    EXPECT_FALSE(defaults.Get("name").has_value());
    EXPECT_FALSE(defaults.HasUnsavedChanges());

    // Valid text with sequences of two, four and three bytes, which must come back unchanged.
    const std::string kept = "caf\xc3\xa9 \xf0\x9f\x98\x80 \xef\xbf\xbd";
    ASSERT_TRUE(defaults.Set("name", kept));
    ASSERT_TRUE(defaults.Synchronize());
    UserDefaults reread;
    ASSERT_TRUE(Open(reread));
    EXPECT_EQ(std::get<std::string>(*reread.Get("name")), kept);
}

TEST_F(UserDefaultsTest, EntriesOfOtherKindsAreDroppedWithAWarning)
{
    std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
    // The list is dropped whole because of its one number, not shortened to ["a"]. With the nested
    // object that makes two warnings, while the open itself still succeeds.
    ASSERT_TRUE(testsupport::WriteFileText(Path(), R"({"ok": "x", "nested": {"a": 1}, "mixed": ["a", 2]})"));
    UserDefaults defaults;
    ASSERT_TRUE(Open(defaults));
    EXPECT_TRUE(defaults.Get("ok").has_value());
    EXPECT_FALSE(defaults.Get("nested").has_value());
    EXPECT_FALSE(defaults.Get("mixed").has_value());
    EXPECT_EQ(m_Warnings.size(), 2u);
}

TEST_F(UserDefaultsTest, AWriteThatCannotLandKeepsTheChangePendingAndLeavesNoTemporaryFile)
{
    UserDefaults defaults;
    ASSERT_TRUE(Open(defaults));
    // A folder where the file should be: the rename into place fails.
    const std::filesystem::path blocker(Path());
    // Made after the open, which therefore found nothing at the path and started empty; only the
    // write meets the folder.
    std::filesystem::create_directories(blocker / "occupied");
    defaults.Set("level", int64_t(2));
    std::string error;
    EXPECT_FALSE(defaults.Synchronize(&error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    EXPECT_TRUE(defaults.HasUnsavedChanges());
    for (const auto& entry : std::filesystem::directory_iterator(blocker.parent_path()))
    {
        // The lock file is expected to stay, so it is left out of the search for leftovers.
        if (entry.path().filename() == "defaults.json.lock")
            continue;
        EXPECT_EQ(entry.path().filename(), "defaults.json") << "no temporary file is left behind";
    }

    std::filesystem::remove_all(blocker);
    // No Set is repeated here: the value reaches the disk only because the failed write kept it
    // pending.
    ASSERT_TRUE(defaults.Synchronize());
    UserDefaults reread;
    ASSERT_TRUE(Open(reread));
    EXPECT_EQ(std::get<int64_t>(*reread.Get("level")), 2);
}

// Another instance of the game: its own store over the same file, in a process of its own. True
// when the body said so and the process ended normally.
bool InAnotherProcess(const std::function<bool()>& body)
{
    // The child works on a copy of this process's memory, so a store captured by reference changes
    // only in the child. The file is all that the two share.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    // _exit skips destructors and exit handlers, so the child neither cleans up the copied fixture
    // nor goes on to run the remaining tests. Its exit code is the only answer that gets back.
    if (child == 0)
        ::_exit(body() ? 0 : 1);
    int status = 0;
    // A child killed by a signal fails WIFEXITED and counts as false, like a body that returned
    // false.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Two instances opened on the same file, each changing its own keys: the second write lays its
// changes over the first's, and what one removed stays removed.
TEST_F(UserDefaultsTest, TwoProcessesKeepEachOthersChangesAndRemovals)
{
    {
        UserDefaults earlier;
        ASSERT_TRUE(Open(earlier));
        // One key that nobody touches again, one that this process removes and one that the other
        // process removes.
        earlier.Set("kept", int64_t(1));
        earlier.Set("removedHere", int64_t(2));
        earlier.Set("removedThere", int64_t(3));
        ASSERT_TRUE(earlier.Synchronize());
    }
    UserDefaults mine;
    // Opened before the other process writes, so its memory still holds removedThere and knows
    // nothing of session.
    ASSERT_TRUE(Open(mine));
    // Opened now too, written from last by a process of its own: it has never seen the others' changes.
    UserDefaults stale;
    ASSERT_TRUE(Open(stale));
    ASSERT_TRUE(mine.Set("language", std::string("pt-BR")));
    mine.Remove("removedHere");
    const std::string path = Path();
    // Another instance opened before this one writes, and writes first.
    ASSERT_TRUE(InAnotherProcess([&path] {
        // removedHere must still be visible to the other process, since its removal is pending in
        // mine and not yet on disk.
        UserDefaults theirs;
        std::string error;
        if (!theirs.Open(path, error) || !theirs.Get("removedHere").has_value())
            return false;
        theirs.Set("session", std::string("token"));
        theirs.Remove("removedThere");
        return theirs.Synchronize();
    }));
    std::string error;
    // Synchronize works both ways: it writes the pending changes of mine and brings in what the
    // other process stored and removed.
    ASSERT_TRUE(mine.Synchronize(&error)) << error;
    EXPECT_EQ(mine.Get("session"), UserDefaults::Value(std::string("token"))) << "the other process's value comes in";
    EXPECT_FALSE(mine.Get("removedThere").has_value());

    // The stale store still holds the three original keys. Writing all of them out would revive
    // both removed keys and lose language and session, so only its one change, volume, may be laid
    // over the file.
    ASSERT_TRUE(InAnotherProcess([&stale] { return stale.Set("volume", 0.5) && stale.Synchronize(); }));
    UserDefaults reread;
    ASSERT_TRUE(Open(reread)) << m_Error;
    // Comparing whole optionals makes a missing key a failed check instead of a dereference of an
    // empty optional.
    EXPECT_EQ(reread.Get("kept"), UserDefaults::Value(int64_t(1)));
    EXPECT_EQ(reread.Get("language"), UserDefaults::Value(std::string("pt-BR")));
    EXPECT_EQ(reread.Get("session"), UserDefaults::Value(std::string("token")));
    EXPECT_EQ(reread.Get("volume"), UserDefaults::Value(0.5));
    EXPECT_FALSE(reread.Get("removedHere").has_value());
    EXPECT_FALSE(reread.Get("removedThere").has_value());
}

// A process that holds the lock and hangs: the write waits its bounded time, writes nothing and
// keeps the change for the next one.
TEST_F(UserDefaultsTest, WhileAnotherHoldsTheLockNothingIsWrittenAndTheChangeWaits)
{
    UserDefaults defaults;
    ASSERT_TRUE(Open(defaults));
    ASSERT_TRUE(defaults.Set("level", int64_t(2)));
    // The lock file is created here before the store has written anything, so its folder has to
    // exist first.
    std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
    {
        // Both objects end with this block, the lock first because it is declared last, so the
        // Synchronize after the block finds the lock free.
        testsupport::ShortStoreLockWait shortWait;
        files::FileLock hung;
        ASSERT_TRUE(hung.Acquire(Path() + ".lock"));
        std::string error;
        EXPECT_FALSE(defaults.Synchronize(&error));
        EXPECT_NE(error.find("another process holds its lock"), std::string::npos) << error;
        EXPECT_TRUE(defaults.HasUnsavedChanges());
        EXPECT_FALSE(std::filesystem::exists(Path()));
    }
    ASSERT_TRUE(defaults.Synchronize());
    UserDefaults reread;
    ASSERT_TRUE(Open(reread)) << m_Error;
    EXPECT_EQ(std::get<int64_t>(*reread.Get("level")), 2);
}

TEST(PreferredLanguages, FromTheLocaleEnvironment)
{
    const char* saved = std::getenv("LC_ALL");
    // Copied at once, because the setenv calls below may invalidate the pointer that getenv
    // returned.
    const std::string savedValue = saved != nullptr ? saved : "";
    // The underscore becomes a hyphen, and whatever follows a dot or an at sign is dropped:
    // pt_BR.UTF-8 gives pt-BR. C and POSIX name no language, so the list is empty.
    struct Case
    {
        const char* locale;
        std::vector<std::string> languages;
    } cases[] = {{"pt_BR.UTF-8", {"pt-BR"}}, {"de_DE@euro", {"de-DE"}}, {"C", {}}, {"POSIX", {}}, {"nb", {"nb"}}};
    for (const Case& c : cases)
    {
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(uikit::PreferredLanguagesFromEnvironment(), c.languages) << c.locale;
    }
    // Unset and empty are different states, so a variable that was not there is removed again
    // instead of being set to "".
    if (saved != nullptr)
        setenv("LC_ALL", savedValue.c_str(), 1);
    else
        unsetenv("LC_ALL");
}
}  // namespace
