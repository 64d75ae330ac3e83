#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "Platform/AdvertisingId/AdvertisingId.h"
#include "Platform/Keychain/Keychain.h"
#include "Platform/UIKit/ApplicationFolders.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/lang/Throwable.h"
#include "Quillon/source/pf/DeviceID.h"
#include "Quillon/source/pf/DeviceInfo.h"
#include "Quillon/source/pf/KeychainAccess.h"
#include "Quillon/source/pf/KeychainAccessController.h"
#include "Quillon/source/pf/KeychainImpl.h"
#include "Quillon/source/pf/VendorIdentifier.h"
#include "Quillon/source/util/Digest.h"
#include "Quillon/source/util/RegistryAccessor.h"
#include "Quillon/source/util/RegistryKey.h"
#include "TestSupport/TempDirectory.h"

using util::RegistryAccessor;

namespace {

const char VendorKey[] = "Tamber_identifierForVendor";

int g_systemQueries = 0;
std::string answerFixedVendor()
{
    ++g_systemQueries;
    return "SYSTEM-ANSWER";
}

std::string registryVendor()
{
    RegistryAccessor access;
    const util::JSON& registry = RegistryAccessor::getRegistry();
    return registry.hasString(VendorKey) ? registry.getString(VendorKey) : "";
}

void setRegistryVendor(const std::string& value)
{
    RegistryAccessor access;
    RegistryAccessor::getRegistry()[VendorKey] = value;
}

ino_t inodeOf(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

}

// A fresh installation: its own folders, keychain and registry.
class PfDeviceIdentifiers : public ::testing::Test
{
protected:
    PfDeviceIdentifiers()
    {
        startInstallation(first);
        g_systemQueries = 0;
    }
    ~PfDeviceIdentifiers() override
    {
        pf::setVendorIdentifierQuery(nullptr);
        advertising::SetAdvertisingState({});
        pf::KeychainAccessController::sharedKeychainBindingsController().forgetBufferedValues();
        util::setRegistryKey({});
        io::setAppDataPath(".");
        uikit::SetApplicationHome("");
    }

    void startInstallation(const testsupport::TempDirectory& home)
    {
        uikit::SetApplicationHome(home.Path());
        io::setAppDataPath(home.Path());
        util::setRegistryKey(std::vector<unsigned char>(32, 0x42));
        restart();
    }

    // A new process of the same installation: nothing is remembered in memory.
    static void restart() { pf::KeychainAccessController::sharedKeychainBindingsController().forgetBufferedValues(); }

    testsupport::TempDirectory first;
    testsupport::TempDirectory second;
};

TEST_F(PfDeviceIdentifiers, TheDeviceIdentifierIsTheVendorIdentifiersDigestAndSurvivesRestarts)
{
    const std::string id = pf::DeviceID().getDeviceID();
    const std::string vendor = pf::KeychainImpl::get(VendorKey);
    EXPECT_EQ(vendor.size(), 36u);
    EXPECT_EQ(registryVendor(), vendor);
    EXPECT_EQ(id, util::sha1Encoded(vendor));
    EXPECT_NE(id, util::sha1Encoded("unavailable"));

    restart();
    EXPECT_EQ(pf::DeviceID().getDeviceID(), id);

    // Another installation has an identifier of its own.
    startInstallation(second);
    const std::string other = pf::DeviceID().getDeviceID();
    EXPECT_NE(other, id);
    EXPECT_NE(other, util::sha1Encoded("unavailable"));
}

TEST_F(PfDeviceIdentifiers, AVendorIdentifierInOneCacheIsCopiedToTheOtherWithoutAskingTheSystem)
{
    pf::setVendorIdentifierQuery(&answerFixedVendor);

    setRegistryVendor("FROM-REGISTRY");
    EXPECT_EQ(pf::DeviceID().getDeviceID(), util::sha1Encoded("FROM-REGISTRY"));
    EXPECT_EQ(pf::KeychainImpl::get(VendorKey), "FROM-REGISTRY");

    startInstallation(second);
    pf::KeychainImpl::set(VendorKey, "FROM-KEYCHAIN");
    EXPECT_EQ(pf::DeviceID().getDeviceID(), util::sha1Encoded("FROM-KEYCHAIN"));
    EXPECT_EQ(registryVendor(), "FROM-KEYCHAIN");
    EXPECT_EQ(g_systemQueries, 0);

    // The keychain wins over the registry.
    setRegistryVendor("OLDER");
    EXPECT_EQ(pf::DeviceID().getDeviceID(), util::sha1Encoded("FROM-KEYCHAIN"));
    EXPECT_EQ(g_systemQueries, 0);
}

TEST_F(PfDeviceIdentifiers, PlatformIdsNeverHoldTheHardwareAddress)
{
    pf::setVendorIdentifierQuery(&answerFixedVendor);
    std::map<std::string, std::string> ids = pf::DeviceID().getPlatformIDs();
    EXPECT_EQ(ids, (std::map<std::string, std::string>{{"IOS_IDFV", "SYSTEM-ANSWER"}}));

    advertising::SetAdvertisingState({true, "AD-ID", true});
    ids = pf::DeviceID().getPlatformIDs();
    EXPECT_EQ(ids.count("WLAN_MAC"), 0u);
    EXPECT_EQ(ids["IOS_IDFA"], "AD-ID");
    EXPECT_EQ(g_systemQueries, 1);
}

TEST_F(PfDeviceIdentifiers, DeviceInfoNamesTheSystemAndTheMachine)
{
    pf::DeviceInfo info;
    EXPECT_EQ(info.getOSName(), "iOS");
    EXPECT_FALSE(info.getModel().empty());
    EXPECT_FALSE(info.getOSVersion().empty());
}

TEST_F(PfDeviceIdentifiers, KeychainStringsByKey)
{
    EXPECT_FALSE(pf::KeychainImpl::has("k"));
    EXPECT_EQ(pf::KeychainImpl::get("k"), "");
    pf::KeychainImpl::set("k", "v");
    EXPECT_TRUE(pf::KeychainImpl::has("k"));
    EXPECT_EQ(pf::KeychainImpl::get("k"), "v");

    pf::KeychainImpl::set("empty", "");
    EXPECT_TRUE(pf::KeychainImpl::has("empty"));
    EXPECT_EQ(pf::KeychainImpl::get("empty"), "");

    // The same value again leaves the keychain file as it was.
    const ino_t before = inodeOf(keychain::GetStorePath());
    pf::KeychainImpl::set("k", "v");
    EXPECT_EQ(inodeOf(keychain::GetStorePath()), before);
    pf::KeychainImpl::set("k", "w");
    EXPECT_NE(inodeOf(keychain::GetStorePath()), before);

    struct stat status;
    ASSERT_EQ(::stat(keychain::GetStorePath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(PfDeviceIdentifiers, DeletingAMissingKeyFailsWithTheNotFoundStatus)
{
    try
    {
        pf::KeychainAccess::sharedKeychainBindings().removeObjectForKey("never-stored");
        FAIL() << "no exception";
    }
    catch (const lang::Exception& e)
    {
        EXPECT_STREQ(e.what(), "Keychain could not delete item. Error code:-25300");
    }
}

TEST_F(PfDeviceIdentifiers, AValueRemovedBehindTheBindingsStillReadsFromTheBuffer)
{
    pf::KeychainImpl::set("k", "v");
    ASSERT_EQ(keychain::DeleteItem(pf::KeychainAccessController::serviceName(), "k"), keychain::kSuccess);
    EXPECT_EQ(pf::KeychainImpl::get("k"), "v");
    restart();
    EXPECT_FALSE(pf::KeychainImpl::has("k"));
}

TEST_F(PfDeviceIdentifiers, ADamagedKeychainFileReadsAsMissingValues)
{
    pf::KeychainImpl::set("k", "v");
    ASSERT_TRUE(testsupport::WriteFileText(keychain::GetStorePath(), "\x01garbage"));
    restart();
    EXPECT_FALSE(pf::KeychainImpl::has("k"));
    // The device identifier is still made and kept.
    const std::string id = pf::DeviceID().getDeviceID();
    restart();
    EXPECT_EQ(pf::DeviceID().getDeviceID(), id);
}
