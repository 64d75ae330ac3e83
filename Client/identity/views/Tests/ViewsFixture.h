#pragma once
// A bundle folder of its own, a phone or tablet profile with a screen size,
// the test fonts, the language from LANGUAGE and a fresh text choice: what
// every login view test starts from.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Client/identity/views/LocalizedStrings.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/Image.h"
#include "Platform/UIKit/Screen.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace viewstest {

class ViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedBundle = uikit::Bundle::Main().GetPath();
        m_savedProfile = uikit::GetDeviceProfile();
        uikit::Bundle::Main().SetPath(m_bundle.Path());
        uikit::Image::ClearNamedCache();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            unsetenv(name);
        setDevice(0, 320.0, 568.0);
        setOrientations({"UIInterfaceOrientationPortrait"});
        testsupport::UseTestFonts();
        svc::resetLanguageBundle();
    }

    void TearDown() override
    {
        svc::resetLanguageBundle();
        uikit::ResetFontFaces();
        uikit::Image::ClearNamedCache();
        uikit::SetDeviceProfile(m_savedProfile);
        uikit::Screen::Main().SetSize(m_savedProfile.screenSize);
        uikit::Bundle::Main().SetPath(m_savedBundle);
        unsetenv("LANGUAGE");
    }

    // 0 phone, 1 tablet.
    void setDevice(int idiom, double width, double height)
    {
        uikit::DeviceProfile profile = uikit::GetDeviceProfile();
        profile.userInterfaceIdiom = idiom;
        profile.screenSize = uikit::Size{width, height};
        uikit::SetDeviceProfile(profile);
        uikit::Screen::Main().SetSize(profile.screenSize);
    }

    void setOrientations(const std::vector<std::string>& orientations)
    {
        uikit::Bundle::Main().SetInfoValue("UISupportedInterfaceOrientations", orientations);
    }

    void setLanguage(const std::string& language)
    {
        setenv("LANGUAGE", language.c_str(), 1);
        svc::resetLanguageBundle();
    }

    void writeTexts(const std::string& code, const std::string& text)
    {
        testsupport::WriteFileText(folder("vantordata/" + code + ".lproj") + "/Localizable.strings", text);
    }

    // A solid image of the size under the bundle's name.
    void writeImage(const std::string& name, int width, int height, std::vector<uint8_t> rgba = {})
    {
        const size_t last = name.rfind('/');
        if (last != std::string::npos)
            folder(name.substr(0, last));
        if (rgba.empty())
            rgba.assign(static_cast<size_t>(width) * height * 4, 200);
        uikit::Image(width, height, rgba).WritePNGFile(m_bundle.File(name + ".png"));
    }

    std::string folder(const std::string& relative)
    {
        std::string path = m_bundle.Path();
        size_t start = 0;
        while (start < relative.size())
        {
            const size_t end = relative.find('/', start);
            path += "/" + relative.substr(start, end == std::string::npos ? std::string::npos : end - start);
            mkdir(path.c_str(), 0755);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return path;
    }

    testsupport::TempDirectory m_bundle;

private:
    std::string m_savedBundle;
    uikit::DeviceProfile m_savedProfile;
};

}
