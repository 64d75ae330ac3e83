// The shared settings store behind its host component: opened in the persistent data folder when the
// host wakes, saved after every static set, not after deletions, and absent before any host woke.
#include <gtest/gtest.h>

#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Platform/Managed/IO/File.h"
#include "TestSupport/ManagedExceptions.h"

namespace settingshosttests
{
using Game::SaveFileStoreHost;
using managed::String;

// Expectations on the file read its bytes from disk, so they tell what was saved apart from what
// the store holds in memory.
class SettingsHostTest : public gametest::GamePlayerTest
{
protected:
    std::string SettingsFile() const { return PersistentFolder() + "/settings.xml"; }
    std::string Saved() const
    {
        std::string bytes;
        testsupport::ReadFileBytes(SettingsFile(), bytes);
        return bytes;
    }
};
}  // namespace settingshosttests

using namespace settingshosttests;

TEST_F(SettingsHostTest, EveryStaticSetSavesAndDeletionsWaitForTheNextSave)
{
    // This has to run before Start, while the static store is still unset: the call throws instead
    // of returning its default of 0.
    EXPECT_MANAGED_THROW(SaveFileStoreHost::GetInt(String::FromUtf8("volume"), 0), managed::NullReferenceException)
        << "no host woke yet";
    ASSERT_NO_FATAL_FAILURE(
        Compile(gametest::GameDescription({"SaveFileStoreHost"}, gametest::ScriptObject("Settings", "SaveFileStoreHost"))));
    ASSERT_NO_FATAL_FAILURE(Start());
    RunFrames(1);
    ASSERT_TRUE(SaveFileStoreHost::sharedStore);
    // Waking the host creates no file; the first set below does.
    EXPECT_FALSE(managed::File::Exists(String::FromUtf8(SettingsFile())));

    // No Save call stands between this set and the read of the file, so finding the 7 there shows
    // that the set itself saved.
    EXPECT_TRUE(SaveFileStoreHost::SetInt(String::FromUtf8("volume"), 7));
    EXPECT_NE(Saved().find("key=\"volume\" value=\"7\""), std::string::npos) << Saved();
    EXPECT_TRUE(SaveFileStoreHost::SetString(String::FromUtf8("language"), String::FromUtf8("fr")));
    EXPECT_TRUE(SaveFileStoreHost::SetFloat(String::FromUtf8("speed"), 1.5f));
    EXPECT_FALSE(SaveFileStoreHost::sharedStore->IsDirty());

    // The deletion changes only memory: HasKey is false at once, while the file keeps the key
    // until Save.
    SaveFileStoreHost::DeleteKey(String::FromUtf8("volume"));
    EXPECT_FALSE(SaveFileStoreHost::HasKey(String::FromUtf8("volume")));
    EXPECT_NE(Saved().find("volume"), std::string::npos) << "not saved by the deletion";
    EXPECT_TRUE(SaveFileStoreHost::Save());
    EXPECT_EQ(Saved().find("volume"), std::string::npos);

    // A second host opens the same file again.
    SaveFileStoreHost::sharedStore = nullptr;
    managed::Ref<SaveFileStoreHost> host = Find<SaveFileStoreHost>("Settings");
    // The host already woke during the start, so Awake is called by hand to fill the cleared
    // static store from the file.
    host->Awake();
    EXPECT_EQ(SaveFileStoreHost::GetString(String::FromUtf8("language"), nullptr)->ToUtf8(), "fr");
    EXPECT_EQ(SaveFileStoreHost::GetFloat(String::FromUtf8("speed"), 0), 1.5f);
    // The default of -1 differs from the 7 set earlier, so getting it back shows that the deletion
    // reached the file.
    EXPECT_EQ(SaveFileStoreHost::GetInt(String::FromUtf8("volume"), -1), -1);
}
