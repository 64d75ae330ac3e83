#include <gtest/gtest.h>

#include "Platform/UIKit/Screen.h"
#include "Platform/UIKit/URLOpener.h"
#include "Quillon/source/pf/DeviceInfo.h"
#include "Quillon/source/pf/Launcher.h"

class PfLauncher : public ::testing::Test
{
protected:
    PfLauncher()
    {
        uikit::URLOpener::ClearRecordedURLs();
        uikit::URLOpener::SetScriptedSchemes({});
    }
    ~PfLauncher() override
    {
        uikit::URLOpener::ClearRecordedURLs();
        uikit::URLOpener::SetScriptedSchemes({});
    }
};

TEST_F(PfLauncher, OpensWebAddressesAlone)
{
    pf::Launcher launcher;
    EXPECT_TRUE(launcher.openURL("https://example.test/a?b=1"));
    EXPECT_TRUE(launcher.openURL("HTTP://example.test/"));
    for (const char* refused : {"file:///etc/passwd", "mygame://open", "-x http://a", "", "javascript:alert(1)"})
        EXPECT_FALSE(launcher.openURL(refused)) << refused;
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(),
              (std::vector<std::string>{"https://example.test/a?b=1", "HTTP://example.test/"}));
}

TEST_F(PfLauncher, AsksForTheProgramsOpenURL)
{
    uikit::URLOpener::SetScriptedSchemes({"game", "game-hd"});
    pf::Launcher launcher;
    EXPECT_TRUE(launcher.canOpenProgram("game", ""));
    EXPECT_TRUE(launcher.canOpenProgram("game", "hd"));
    EXPECT_FALSE(launcher.canOpenProgram("other", ""));
    EXPECT_EQ(uikit::URLOpener::GetRecordedQueries(),
              (std::vector<std::string>{"game://open", "game-hd://open", "other://open"}));
}

TEST(PfDeviceInfo, MakerAndDensityOfTheMainScreen)
{
    uikit::Screen& screen = uikit::Screen::Main();
    const double scale = screen.GetScale();
    pf::DeviceInfo info;
    EXPECT_EQ(info.getManufacturer(), "Apple");
    screen.SetScale(2.0);
    EXPECT_EQ(info.getDPI(), 320);
    screen.SetScale(3.0);
    EXPECT_EQ(info.getDPI(), 480);
    screen.SetScale(1.5);
    EXPECT_EQ(info.getDPI(), 240);
    screen.SetScale(scale);
}
