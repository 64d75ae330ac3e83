/*
 * Drives the sharing dialog with taps, direct handler calls and picture loads, then checks its
 * frames, its delegate calls and the request that reaches a network. The fixture places each
 * dialog over the root view and gives it one shared delegate that records callbacks as strings.
 * Scripted networks stand in for real ones, and their login state decides whether the check button
 * is present. The picture test waits for the loader and then runs the posted tasks before it looks
 * at the outcome.
 */
#include <gtest/gtest.h>

#include "Client/social/SharingView.h"
#include "Client/social/SharingViewDelegate.h"
#include "Client/social/SharingViewLayout.h"
#include "Client/social/SocialImageLoader.h"
#include "Client/social/SocialServiceRequests.h"
#include "Client/social/Tests/SharingViewsFixture.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"

using svc::Social;
using svc::SharingView;

// Turns callbacks into strings in arrival order, so one vector comparison checks which calls came
// and in what sequence.
class RecordingDialogDelegate : public svc::SharingViewDelegate
{
public:
    void sharingViewDidClose(SharingView&) override { calls.push_back("close"); }
    void sharingViewStartSharing(SharingView&) override { calls.push_back("start"); }
    void sharingViewDidShare(SharingView&, const std::vector<svc::SocialServiceResponsePtr>& responses) override
    {
        calls.push_back("shared " + std::to_string(responses.size()));
    }

    std::vector<std::string> calls;
};

namespace {

// Makes a real PNG by writing an image to a temporary folder and reading the file back. Each pixel
// takes four bytes, so 6 by 4 needs 96. The string holds binary data and must be handled by its
// length.
std::string pngBytes(int width, int height)
{
    testsupport::TempDirectory folder;
    uikit::Image(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 90))
        .WritePNGFile(folder.File("p.png"));
    std::string bytes;
    testsupport::ReadFileBytes(folder.File("p.png"), bytes);
    return bytes;
}

}

class SharingDialog : public socialtest::SharingViewsTest
{
protected:
    // The view tree gets only the raw pointer, so callers keep the returned shared pointer for as
    // long as they use the dialog.
    std::shared_ptr<SharingView> makeDialog(const std::string& title = "", const std::string& imageURL = "")
    {
        auto request = std::make_shared<svc::SocialSharingRequest>();
        request->title = title;
        request->text = "Look at my run";
        request->imageURL = imageURL;
        auto view = std::make_shared<SharingView>(driver->GetRootView().GetBounds(), request);
        view->setDelegate(&delegate);
        driver->GetRootView().AddSubview(view.get());
        return view;
    }

    RecordingDialogDelegate delegate;
};

TEST_F(SharingDialog, APhoneDialogIsLaidOutFromItsImage)
{
    configure({Social::OTHERS});
    const auto view = makeDialog();
    // The 300 by 200 background is centred on the 320 by 568 screen: (320 - 300) / 2 = 10 and (568
    // - 200) / 2 = 184.
    EXPECT_EQ(view->dialogView().GetFrame(), (uikit::Rect{10, 184, 300, 200}));
    EXPECT_EQ(view->titleLabel().GetFrame(), (uikit::Rect{30, 18, 240, 16}));
    EXPECT_EQ(view->titleLabel().GetText(), "Share");
    EXPECT_EQ(view->titleLabel().GetFont(), (uikit::Font{"GrumblewingText", 16}));
    EXPECT_EQ(view->imageView().GetFrame(), (uikit::Rect{50, 40, 90, 152}));
    EXPECT_EQ(view->textView().GetFrame(), (uikit::Rect{160, 44, 90, 50}));
    EXPECT_EQ(view->textView().GetText(), "Look at my run");
    EXPECT_EQ(view->textView().GetSelectedRange(), (uikit::TextRange{0, 14}));
    EXPECT_EQ(view->textView().GetFont().pointSize, 12);
    EXPECT_EQ(view->textView().GetLayer().GetCornerRadius(), 5);
    // The pencil sits 3 points in from the text view's lower right corner: 160 + 90 - 10 - 3 = 237
    // and 44 + 50 - 12 - 3 = 79.
    EXPECT_EQ(view->pencil().GetFrame(), (uikit::Rect{237, 79, 10, 12}));
    EXPECT_EQ(view->shareToLabel().GetFrame(), (uikit::Rect{160, 104, 90, 12}));
    EXPECT_EQ(view->shareToLabel().GetText(), "Share to...");
    EXPECT_EQ(view->serviceSelectionView().GetFrame(), (uikit::Rect{160, 124, 140, 37}));
    // No activity sheet on this system: no share-to-other button, even with OTHERS.
    EXPECT_EQ(view->shareToOtherButton(), nullptr);
    // Both buttons are centred 10 points in from the dialog's lower corners, (310, 384) and (10,
    // 384).
    EXPECT_EQ(view->shareButton().GetCenter(), (uikit::Point{300, 374}));
    EXPECT_EQ(view->cancelButton().GetCenter(), (uikit::Point{20, 374}));
    EXPECT_EQ(view->cancelButton().GetSuperview(), &view->sharingContentView());
    EXPECT_EQ(view->dimView().GetBackgroundColor(), uikit::Color::Black().WithAlpha(0.7));
    // Without an image address: the empty bordered preview.
    EXPECT_EQ(view->imageView().GetImage(), nullptr);
    EXPECT_EQ(view->imageView().GetLayer().GetBorderWidth(), 2);
    EXPECT_FALSE(view->imageView().isLoading());
    EXPECT_EQ(makeDialog("Video")->titleLabel().GetText(), "Share Video");
}

TEST_F(SharingDialog, TabletSizesAreDoubledButTheTextSize)
{
    setDevice(1, 1024, 768);
    EXPECT_EQ(svc::SharingViewLayout::multiplier(), 2);
    EXPECT_EQ(svc::SharingViewLayout::imageViewFrame(), (uikit::Rect{100, 80, 180, 304}));
    // The phone size is 12, so plain doubling would give 24; the text size is the exception.
    EXPECT_EQ(svc::SharingViewLayout::textViewFontSize(), 22);
    EXPECT_EQ(svc::SharingViewLayout::serviceButtonInsetRight(), 40);
    EXPECT_EQ(svc::SharingViewLayout::errorViewHeight(), 60);
    const auto view = makeDialog();
    EXPECT_EQ(view->textView().GetFrame().x, 100 + 180 + 40);
    EXPECT_EQ(view->textView().GetFrame().height, 100);
}

TEST_F(SharingDialog, TheCheckButtonIsThereWhileANetworkIsLoggedIn)
{
    const auto twitter = addNetwork("Twitter", "TwitterService");
    const auto facebook = addNetwork("Facebook", "FacebookService");
    const auto view = makeDialog();
    EXPECT_EQ(view->shareButton().GetSuperview(), nullptr);
    // The login comes after the dialog was built, so the view has to follow state changes and not
    // just read them at construction.
    twitter->becomeLoggedIn();
    EXPECT_EQ(view->shareButton().GetSuperview(), &view->sharingContentView());
    facebook->becomeLoggedIn();
    // Facebook is already in when Twitter leaves, so the button must stay until the last logout.
    twitter->logout();
    EXPECT_NE(view->shareButton().GetSuperview(), nullptr);
    facebook->logout();
    EXPECT_EQ(view->shareButton().GetSuperview(), nullptr);
}

TEST_F(SharingDialog, SharingSendsTheEditedTextAfterTellingTheDelegate)
{
    const auto twitter = addNetwork("Twitter", "TwitterService");
    const auto facebook = addNetwork("Facebook", "FacebookService");
    // Set before the dialog is built, so the network counts as logged in from the start. Facebook
    // stays out and must receive nothing.
    twitter->loggedIn = true;
    const auto view = makeDialog();
    view->textView().SetText("Edited words");
    driver->Tap(view->shareButton());
    // The tap runs the whole exchange before it returns; one network took part, hence the 1.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"start", "shared 1"}));
    EXPECT_EQ(view->sharingRequest()->text, "Edited words");
    const auto sent = std::dynamic_pointer_cast<svc::SocialSharingRequest>(twitter->lastRequest);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->text, "Edited words");
    EXPECT_TRUE(facebook->calls.empty());
    EXPECT_TRUE(log.contains("Posting to services: (Twitter)"));

    // Nothing selected: the button does nothing.
    twitter->logout();
    // With no network logged in the button is out of the view tree, so the handler is called
    // directly instead of through a tap.
    view->onControlPressed(&view->shareButton());
    EXPECT_EQ(delegate.calls.size(), 2u);
    driver->Tap(view->cancelButton());
    EXPECT_EQ(delegate.calls.back(), "close");
}

TEST_F(SharingDialog, TapsOutsideTheControlsOnlyEndEditing)
{
    const auto view = makeDialog();
    ASSERT_TRUE(view->textView().BecomeFirstResponder());
    // The dialog's own picture, beside the title.
    EXPECT_TRUE(driver->TapAt(view->dialogView(), uikit::Point{4, 4}));
    EXPECT_FALSE(view->textView().IsFirstResponder());
    ASSERT_TRUE(view->textView().BecomeFirstResponder());
    EXPECT_TRUE(driver->TapAt(view->imageView(), uikit::Point{5, 5}));
    EXPECT_FALSE(view->textView().IsFirstResponder());
    // This point lies outside the dialog frame, which begins at (10, 184). The tap is taken, yet
    // no close call follows.
    EXPECT_TRUE(driver->Tap(uikit::Point{2, 2}));
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(SharingDialog, ThePreviewLoadsFromItsAddress)
{
    testsupport::LoopbackServer server;
    testsupport::LoopbackReply png = testsupport::LoopbackReply::text(200, pngBytes(6, 4));
    png.contentType = "image/png";
    server.route("GET", "/preview.png", {png});
    // Served with status 200 but not readable as a picture, while /missing.png has no route at
    // all, so both kinds of failure are covered.
    server.route("GET", "/page.html", {testsupport::LoopbackReply::text(200, "<html>")});
    // At scale 2 the 6 by 4 pixel picture measures 3 by 2 points, the size expected below.
    uikit::Screen::Main().SetScale(2);
    const auto shown = makeDialog("", server.url("/preview.png"));
    const auto missing = makeDialog("", server.url("/missing.png"));
    const auto wrong = makeDialog("", server.url("/page.html"));
    EXPECT_TRUE(shown->imageView().isLoading());
    // The loader must be done before the posted tasks run; otherwise a result could arrive after
    // the queue was emptied and the view would still be loading.
    svc::SocialImageLoader::waitUntilIdle();
    runPostedTasks();
    ASSERT_NE(shown->imageView().GetImage(), nullptr);
    EXPECT_EQ(shown->imageView().GetImage()->GetSize(), (uikit::Size{3, 2}));
    EXPECT_EQ(shown->imageView().GetLayer().GetBorderWidth(), 0);
    EXPECT_FALSE(shown->imageView().isLoading());
    EXPECT_TRUE(shown->imageView().failureLabel().IsHidden());
    // A picture that cannot be fetched, or read, leaves the bordered frame saying so inside it.
    for (const auto& view : {missing, wrong})
    {
        EXPECT_EQ(view->imageView().GetImage(), nullptr);
        EXPECT_EQ(view->imageView().GetLayer().GetBorderWidth(), 2);
        EXPECT_FALSE(view->imageView().isLoading());
        EXPECT_TRUE(view->imageView().hasFailed());
        const uikit::Label& words = view->imageView().failureLabel();
        EXPECT_FALSE(words.IsHidden());
        EXPECT_EQ(words.GetText(), "The picture could not be loaded.");
        EXPECT_EQ(words.GetSuperview(), &view->imageView());
        // A 6 point margin on each side leaves 90 - 12 = 78 by 152 - 12 = 140.
        EXPECT_EQ(words.GetFrame(), (uikit::Rect{6, 6, 78, 140})) << "inside the 90 by 152 frame";
    }
}
