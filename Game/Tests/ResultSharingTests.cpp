// The results screen's share over the client's sharing dialog, in the process: with the demo's
// bundle settings and the dialog's images, a share goes to the social network's stand-in once,
// with the post's text, after its toggle signed in; the dialog then leaves the view tree. A closed
// dialog posts nothing. Its preview is the picture the game's server keeps for a result. Without a
// running application the platform answers at once and animations end at once (so the banner,
// which the demo's cloud path sees drawn, is gone at once too).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Client/social/SharingBannerView.h"
#include "Client/social/SocialImageLoader.h"
#include "Client/social/SocialImageView.h"
#include "Client/social/SocialServiceClass.h"
#include "Client/social/SocialServiceManager.h"
#include "Game/Services/ResultSharing.h"
#include "Game/Services/SvcGlobals.h"
#include "Platform/FacebookSdk/ScriptedFacebook.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Image.h"
#include "Platform/UIKit/TapGestureRecognizer.h"
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/Window.h"
#include "TestSupport/CloudFake/FakeAssetService.h"
#include "TestSupport/TempDirectory.h"
#include "tools/CloudServer/CloudServer.h"

namespace resultsharingtests
{
using Game::ResultSharing;
using Game::SharingPlace;

class ResultSharingTest : public ::testing::Test
{
protected:
    // The demo's seed takes a while to draw: one server for the suite.
    static void SetUpTestSuite()
    {
        s_Server = std::make_unique<cloudserver::CloudServer>(0);
        std::string error;
        s_Seeded = s_Server->SeedFromFile(DEMO_CLOUD_SEED, error);
        s_SeedError = error;
    }
    static void TearDownTestSuite() { s_Server.reset(); }

    void SetUp() override
    {
        m_SavedBundle = uikit::Bundle::Main().GetPath();
        const std::filesystem::path demo = std::filesystem::path(START_SCREEN_DESCRIPTION).parent_path();
        std::filesystem::copy_file(demo / "Info.json", m_Bundle.File("Info.json"));
        std::filesystem::copy(SOCIAL_IMAGES_FOLDER, m_Bundle.File("vantordata"), std::filesystem::copy_options::recursive);
        uikit::Bundle::Main().SetPath(m_Bundle.Path());
        uikit::Image::ClearNamedCache();
        svc::SocialServiceManager::sharedInstance().reset();
        svc::resetSocialServiceClasses();
        facebooksdk::ScriptedFacebook::Reset();
        m_Window.SetHidden(false);
        m_Window.AddSubview(&m_Root);
        m_Controller.SetView(&m_Root);
        m_Window.SetRootViewController(&m_Controller);
        ASSERT_TRUE(s_Seeded) << s_SeedError;
        Game::SvcGlobals::SetServerAddress(managed::String::FromUtf8(s_Server->Url()));
    }

    void TearDown() override
    {
        Game::SvcGlobals::SetServerAddress(managed::String::Empty());
        m_Window.SetRootViewController(nullptr);
        svc::SharingBannerView::removeAll();
        svc::SocialServiceManager::sharedInstance().reset();
        svc::resetSocialServiceClasses();
        facebooksdk::ScriptedFacebook::Reset();
        uikit::Image::ClearNamedCache();
        uikit::Bundle::Main().SetPath(m_SavedBundle);
    }

    // The dialog once its preview has loaded (or failed to).
    static std::unique_ptr<ResultSharing> Open()
    {
        auto sharing = std::make_unique<ResultSharing>("", "I finished Demo3 in 0:08.11!");
        svc::SocialImageLoader::waitUntilIdle();
        return sharing;
    }

    static svc::SocialImageView* FindPreview(uikit::View& view)
    {
        if (auto* preview = dynamic_cast<svc::SocialImageView*>(&view))
            return preview;
        for (uikit::View* child : view.GetSubviews())
            if (svc::SocialImageView* preview = FindPreview(*child))
                return preview;
        return nullptr;
    }

    bool Tap(const SharingPlace& place) { return place.shown && uikit::DeliverTap(m_Window, uikit::Point{place.CentreX(), place.CentreY()}); }

    static size_t Posts()
    {
        size_t posts = 0;
        for (const facebooksdk::GraphRecord& request : facebooksdk::ScriptedFacebook::GetGraphRequests())
            posts += request.method == "POST" ? 1 : 0;
        return posts;
    }

    static inline std::unique_ptr<cloudserver::CloudServer> s_Server;
    static inline bool s_Seeded = false;
    static inline std::string s_SeedError;
    std::string m_SavedBundle;
    testsupport::TempDirectory m_Bundle;
    uikit::Window m_Window{uikit::Rect{0, 0, 960, 640}};
    uikit::View m_Root{uikit::Rect{0, 0, 960, 640}};
    uikit::ViewController m_Controller;
};

TEST_F(ResultSharingTest, TheSendPostsTheResultOnceAfterTheToggleSignedIn)
{
    const std::unique_ptr<ResultSharing> opened = Open();
    ResultSharing& sharing = *opened;
    ASSERT_TRUE(sharing.IsUp());
    ASSERT_TRUE(sharing.Network().shown) << "the bundle's network is in the row";
    EXPECT_FALSE(sharing.NetworkSelected());
    EXPECT_FALSE(sharing.Send().shown) << "no network chosen yet";
    EXPECT_GT(sharing.Board().width, 0) << "laid out from its images";

    ASSERT_TRUE(Tap(sharing.Network()));
    EXPECT_TRUE(sharing.NetworkSelected());
    ASSERT_TRUE(sharing.Send().shown);
    ASSERT_TRUE(Tap(sharing.Send()));

    ASSERT_EQ(Posts(), 1u);
    const facebooksdk::GraphRecord post = facebooksdk::ScriptedFacebook::GetGraphRequests().back();
    EXPECT_EQ(post.path, "status");
    EXPECT_EQ(post.parameters, (std::map<std::string, std::string>{{"message", "I finished Demo3 in 0:08.11!"}}));
    EXPECT_FALSE(sharing.IsUp());
    EXPECT_TRUE(sharing.IsFinished());
}

TEST_F(ResultSharingTest, AClosedDialogPostsNothingAndLeavesTheViewTree)
{
    const std::unique_ptr<ResultSharing> opened = Open();
    ResultSharing& sharing = *opened;
    ASSERT_TRUE(Tap(sharing.Close()));
    EXPECT_FALSE(sharing.IsUp());
    EXPECT_TRUE(sharing.IsFinished());
    EXPECT_EQ(Posts(), 0u);
    SharingPlace banner;
    EXPECT_EQ(ResultSharing::ShownBanner(banner), ResultSharing::kNoBanner);
    EXPECT_EQ(m_Root.GetSubviews().size(), 0u);
}
// The preview shows the server's picture in place of the empty white frame; a server without the
// picture leaves the frame.
TEST_F(ResultSharingTest, ThePreviewIsTheServersPictureOfAResult)
{
    {
        const size_t before = s_Server->Assets().downloads("share-preview.png");
        const std::unique_ptr<ResultSharing> sharing = Open();
        svc::SocialImageView* preview = FindPreview(m_Root);
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(preview->GetImage(), nullptr) << "the picture loaded";
        EXPECT_EQ(preview->GetImage()->GetPixelWidth(), 90);
        EXPECT_EQ(preview->GetImage()->GetPixelHeight(), 152);
        EXPECT_EQ(preview->GetLayer().GetBorderWidth(), 0.0) << "no frame round a picture";
        EXPECT_EQ(s_Server->Assets().downloads("share-preview.png"), before + 1);
    }
    cloudserver::CloudServer bare(0);
    Game::SvcGlobals::SetServerAddress(managed::String::FromUtf8(bare.Url() + "/"));
    const std::unique_ptr<ResultSharing> sharing = Open();
    svc::SocialImageView* preview = FindPreview(m_Root);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetImage(), nullptr);
    EXPECT_EQ(preview->GetLayer().GetBorderWidth(), 2.0) << "the empty frame";
}
}  // namespace resultsharingtests
