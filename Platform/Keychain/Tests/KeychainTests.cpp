#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "Platform/Files/FileLock.h"
#include "Platform/Keychain/Keychain.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "TestSupport/ShortStoreLockWait.h"
#include "TestSupport/TempDirectory.h"

using namespace keychain;

class KeychainStore : public ::testing::Test
{
protected:
    KeychainStore() { uikit::SetApplicationHome(home.Path()); }
    ~KeychainStore() override { uikit::SetApplicationHome(""); }

    // What each file set aside holds, whatever its unique ending.
    static std::vector<std::string> SetAside()
    {
        std::vector<std::string> kept;
        const std::string prefix = GetStorePath() + ".bad.";
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GetStorePath()).parent_path()))
        {
            std::string bytes;
            if (entry.path().string().rfind(prefix, 0) == 0 && testsupport::ReadFileBytes(entry.path().string(), bytes))
                kept.push_back(bytes);
        }
        std::sort(kept.begin(), kept.end());
        return kept;
    }

    testsupport::TempDirectory home;
};

TEST_F(KeychainStore, ItemsAreAddedReadUpdatedAndDeletedByServiceAndAccount)
{
    std::string value = "untouched";
    EXPECT_EQ(CopyItem("svc", "key", value), kItemNotFound);
    EXPECT_EQ(value, "untouched");

    EXPECT_EQ(AddItem("svc", "key", "one", kAccessibleWhenUnlocked), kSuccess);
    EXPECT_EQ(AddItem("svc", "key", "two", kAccessibleWhenUnlocked), kDuplicateItem);
    EXPECT_EQ(AddItem("other", "key", std::string("\0\xff", 2), kAccessibleWhenUnlocked), kSuccess);
    EXPECT_EQ(CopyItem("svc", "key", value), kSuccess);
    EXPECT_EQ(value, "one");
    EXPECT_EQ(CopyItem("other", "key", value), kSuccess);
    EXPECT_EQ(value, std::string("\0\xff", 2));

    EXPECT_EQ(UpdateItem("svc", "key", "", kAccessibleWhenUnlocked), kSuccess);
    EXPECT_EQ(CopyItem("svc", "key", value), kSuccess);
    EXPECT_EQ(value, "");
    EXPECT_EQ(UpdateItem("svc", "missing", "x", kAccessibleWhenUnlocked), kItemNotFound);

    EXPECT_EQ(DeleteItem("svc", "key"), kSuccess);
    EXPECT_EQ(DeleteItem("svc", "key"), kItemNotFound);
    EXPECT_EQ(CopyItem("svc", "key", value), kItemNotFound);
    EXPECT_EQ(CopyItem("other", "key", value), kSuccess);
}

TEST_F(KeychainStore, TheFileBelongsToTheUserAloneAndLiesInTheHome)
{
    ASSERT_EQ(AddItem("svc", "key", "secret", kAccessibleWhenUnlocked), kSuccess);
    EXPECT_EQ(GetStorePath(), home.Path() + "/Library/Keychain/items.json");
    struct stat status;
    ASSERT_EQ(::stat(GetStorePath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(KeychainStore, ADamagedFileReadsAsEmptyAndIsSetAsideByTheNextChange)
{
    ASSERT_EQ(AddItem("svc", "key", "value", kAccessibleWhenUnlocked), kSuccess);
    std::vector<std::string> damagedFiles;
    for (const char* damaged : {"{\"items\":[{\"service\":\"svc\"", "[]", "{\"items\":[{\"service\":1}]}",
                                "{\"items\":[{\"service\":\"svc\",\"account\":\"key\",\"value\":\"zz\"}]}"})
    {
        damagedFiles.push_back(damaged);
        ASSERT_TRUE(testsupport::WriteFileText(GetStorePath(), damaged));
        std::string value;
        EXPECT_EQ(CopyItem("svc", "key", value), kItemNotFound) << damaged;
        EXPECT_EQ(AddItem("svc", "key", "new", kAccessibleWhenUnlocked), kSuccess) << damaged;
        EXPECT_EQ(CopyItem("svc", "key", value), kSuccess);
        EXPECT_EQ(value, "new");
    }
    std::sort(damagedFiles.begin(), damagedFiles.end());
    EXPECT_EQ(SetAside(), damagedFiles) << "each damaged file is kept, none replaced";
}

// A process that hangs holding the lock: a change fails within the wait and leaves the file as it
// was; a killed write's temporary file goes with the next change.
TEST_F(KeychainStore, AChangeThatCannotTakeTheLockFailsAndChangesNothing)
{
    ASSERT_EQ(AddItem("svc", "key", "one", kAccessibleWhenUnlocked), kSuccess);
    {
        testsupport::ShortStoreLockWait shortWait;
        files::FileLock hung;
        ASSERT_TRUE(hung.Acquire(GetStorePath() + ".lock", 0));
        EXPECT_EQ(UpdateItem("svc", "key", "two", kAccessibleWhenUnlocked), kIOFailure);
        std::string value;
        EXPECT_EQ(CopyItem("svc", "key", value), kSuccess);
        EXPECT_EQ(value, "one");
    }
    ASSERT_TRUE(testsupport::WriteFileText(GetStorePath() + ".tmp.AbC123", "a killed write"));
    EXPECT_EQ(UpdateItem("svc", "key", "two", kAccessibleWhenUnlocked), kSuccess);
    EXPECT_FALSE(std::filesystem::exists(GetStorePath() + ".tmp.AbC123"));
}
