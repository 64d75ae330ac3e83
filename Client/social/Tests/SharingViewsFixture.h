#pragma once
// The sharing views' world: the social fixture on a portrait phone with the
// dialog's images in the bundle (a 300 by 200 dialog), the text face as a
// fixed-advance face whose line is 1.25 of its size, and networks standing
// in under the Facebook and Twitter class names.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Client/social/SharingBannerView.h"
#include "Client/social/SocialImageLoader.h"
#include "Client/social/Tests/ScriptedService.h"
#include "Client/social/Tests/SocialFixture.h"
#include "Platform/UIKit/ActionSheet.h"
#include "Platform/UIKit/AlertView.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/Image.h"

namespace socialtest {

class SharingViewsTest : public SocialTest
{
protected:
    void prepareDevice() override { setDevice(0, 320.0, 568.0); }

    void SetUp() override
    {
        SocialTest::SetUp();
        testsupport::UseTestFonts();
        uikit::RegisterFontFace("GrumblewingText", uikit::MakeFixedAdvanceFace(0.5, 1.0, -0.25));
        uikit::Image::ClearNamedCache();
        writeImage("dialog_bg", 300, 200);
        writeImage("pencil", 10, 12);
        for (const char* name : {"check_normal_state", "check_press_state"})
            writeImage(name, 40, 40);
        for (const char* name : {"close_normal_state", "close_press_state"})
            writeImage(name, 30, 30);
        for (const char* name : {"facebook", "facebook_disabled", "twitter", "twitter_disabled"})
            writeImage(name, 37, 37);
        uikit::ClearStartedAnimations();
    }

    void TearDown() override
    {
        svc::SocialImageLoader::waitUntilIdle();
        runPostedTasks();
        svc::SharingBannerView::removeAll();
        uikit::ClearStartedAnimations();
        SocialTest::TearDown();
        uikit::ResetFontFaces();
        uikit::Image::ClearNamedCache();
    }

    void writeImage(const std::string& name, int width, int height)
    {
        const std::string folder = bundle.Path() + "/vantordata/images/socialnetwork";
        std::filesystem::create_directories(folder);
        uikit::Image(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 200))
            .WritePNGFile(folder + "/" + name + ".png");
    }

    // A network standing in under the class name, registered with the manager.
    std::shared_ptr<ScriptedService> addNetwork(const std::string& name, const std::string& className)
    {
        auto service = std::make_shared<ScriptedService>(name);
        ScriptedService::registerAs(className, service);
        svc::SocialServiceManager::sharedInstance().createService(className);
        return service;
    }

    static uikit::AlertView* lastAlert()
    {
        const auto& alerts = uikit::AlertView::GetVisibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
};

}
