#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "Platform/Keychain/Keychain.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "TestSupport/TempDirectory.h"

using namespace keychain;

class KeychainStore : public ::testing::Test
{
protected:
    KeychainStore() { uikit::SetApplicationHome(home.Path()); }
    ~KeychainStore() override { uikit::SetApplicationHome(""); }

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
    for (const char* damaged : {"{\"items\":[{\"service\":\"svc\"", "[]", "{\"items\":[{\"service\":1}]}",
                                "{\"items\":[{\"service\":\"svc\",\"account\":\"key\",\"value\":\"zz\"}]}"})
    {
        ASSERT_TRUE(testsupport::WriteFileText(GetStorePath(), damaged));
        std::string value;
        EXPECT_EQ(CopyItem("svc", "key", value), kItemNotFound) << damaged;
        EXPECT_EQ(AddItem("svc", "key", "new", kAccessibleWhenUnlocked), kSuccess) << damaged;
        std::string kept;
        ASSERT_TRUE(testsupport::ReadFileBytes(GetStorePath() + ".bad", kept));
        EXPECT_EQ(kept, damaged);
        EXPECT_EQ(CopyItem("svc", "key", value), kSuccess);
        EXPECT_EQ(value, "new");
    }
}
