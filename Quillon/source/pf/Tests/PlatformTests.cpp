/*
 * Checks that generated identifiers are well formed and distinct, and that the installation
 * identifier is made once and then read back from the registry. The fixture points the registry at
 * a temporary folder with a fixed key, so getInstallationID starts from nothing in each test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/pf/InstallationID.h"
#include "Quillon/source/pf/UUID.h"
#include "Quillon/source/util/RegistryAccessor.h"
#include "Quillon/source/util/RegistryKey.h"
#include "TestSupport/TempDirectory.h"

using util::RegistryAccessor;

namespace {

// Accepts 36 characters with hyphens at 8, 13, 18 and 23 and upper case hexadecimal digits
// elsewhere. The cast is needed because isdigit is undefined for negative char values.
bool isUUIDText(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (hyphen ? c != '-' : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

}

TEST(PfUUID, UpperCaseTextNeverTheSameTwice)
{
    pf::UUID uuid;
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i)
    {
        const std::string text = uuid.generateUUID();
        EXPECT_TRUE(isUUIDText(text)) << text;
        EXPECT_TRUE(seen.insert(text).second) << text;
    }
    // Checks the checker: one lower case digit at the end is enough to be refused.
    EXPECT_FALSE(isUUIDText("A1B2C3D4-E5F6-A7B8-C9D0-E1F2A3B4C5d6"));
}

class PfInstallationID : public ::testing::Test
{
protected:
    void SetUp() override
    {
        io::setAppDataPath(temp.Path());
        util::setRegistryKey(std::vector<unsigned char>(32, 0x42));
    }
    // Folder and key are process-wide, so they are reset here, while the temporary folder still
    // exists; temp is destroyed after TearDown.
    void TearDown() override
    {
        util::setRegistryKey({});
        io::setAppDataPath(".");
    }
    testsupport::TempDirectory temp;
};

TEST_F(PfInstallationID, MadeOnceAndReturnedAcrossReloads)
{
    const std::string first = pf::getInstallationID();
    EXPECT_TRUE(isUUIDText(first)) << first;
    {
        // The block ends the accessor before the identifier is asked for again.
        RegistryAccessor accessor;
        const util::JSON& registry = RegistryAccessor::getRegistry();
        ASSERT_EQ(registry.getObject("quillon").size(), 1u);
        EXPECT_EQ(registry.at("quillon").getString("installationID"), first);
    }
    EXPECT_EQ(pf::getInstallationID(), first);
}

TEST_F(PfInstallationID, ReplacesAValueOfTheWrongTypeAndKeepsOtherMembers)
{
    {
        RegistryAccessor accessor;
        util::JSON& quillon = RegistryAccessor::getRegistry()["quillon"];
        // A number where text is expected counts as no identifier, so a new one replaces it and
        // its neighbours stay.
        quillon["installationID"] = 12;
        quillon["other"] = "kept";
    }
    const std::string identifier = pf::getInstallationID();
    EXPECT_TRUE(isUUIDText(identifier));
    RegistryAccessor accessor;
    EXPECT_EQ(RegistryAccessor::getRegistry().at("quillon").getString("other"), "kept");
    EXPECT_EQ(RegistryAccessor::getRegistry().at("quillon").getString("installationID"), identifier);
}
