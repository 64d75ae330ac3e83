// The menus' ad panels in the player over the scripted ads service: the video offer dialog and its
// placement slot, the promotion image view and its hostile downloaded bytes, the level-end ad panel
// and the sponsored boost gift.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Framework/AdsState.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/SponsoredBoostGift.h"
#include "Game/MenusTwo/AdsPopup.h"
#include "Game/MenusTwo/LevelEndAdPanel.h"
#include "Game/MenusTwo/PromoImageView.h"
#include "Game/MenusTwo/VideoOfferDialog.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Services/RewardedVideoSlot.h"
#include "Game/Services/ServerPingMonitor.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/ScriptedAds.h"
#include "Game/Utility/PixelSprite.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace adpanelsplayertests
{
using Game::AdPlacements;
using managed::Ref;
using managed::String;
namespace ze = ZelvoEngine;

// Time in seconds for the video slot and the ping monitor. It moves only when a test changes it,
// so running frames never uses up their waiting times.
float g_PanelNow = 0;
// A plain function, because the realtime hooks take a function's address, just as TearDown gives
// them the engine's own clock.
float PanelClock() { return g_PanelNow; }

Ref<String> Text(const char* text) { return String::FromUtf8(text); }

// Returns a whole encoded PNG. The seed is fixed, so equal sizes give equal bytes on every run. Up
// to 4096 pixels (64 x 64) are filled with noise; anything larger keeps its zeroed rows, which
// compress to very little.
std::vector<uint8_t> NoisePicture(int width, int height)
{
    imagefiles::PNGFileDescription png;
    png.width = width;
    png.height = height;
    // In PNG, colour type 2 is red, green and blue without alpha, which is why each row below has
    // width * 3 bytes.
    png.colorType = 2;
    // Small pictures are noise, so that a damaged one does not decode by chance.
    uint32_t seed = 12345;
    png.rows.assign(static_cast<size_t>(height), std::vector<uint8_t>(static_cast<size_t>(width) * 3));
    // Large pictures stay flat: noise would pass the byte limit.
    if (width * height <= 4096)
        for (std::vector<uint8_t>& row : png.rows)
            for (uint8_t& sample : row)
            sample = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    return imagefiles::WritePNGFile(png);
}

// Copies the bytes, so the result does not depend on the vector's lifetime. An empty vector gives
// an array of length 0, which the "empty" picture case relies on.
Ref<managed::Array<uint8_t>> Bytes(const std::vector<uint8_t>& bytes)
{
    Ref<managed::Array<uint8_t>> array = managed::Array<uint8_t>::New(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array->Data());
    return array;
}

Ref<ze::GameObject> Child(const Ref<ze::GameObject>& parent, const char* name)
{
    Ref<ze::GameObject> child = ze::GameObject::Create(Text(name));
    child->get_transform()->SetParent(parent->get_transform());
    return child;
}

// Puts one scripted ads service behind the game's ad code. Tests steer it by hand through the fake
// clock, the scripted answers and the reachability hook. Nearly all of this is static state, so
// whatever SetUp or a test installs there has to be undone in TearDown.
class AdPanelsPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // The promotion view, inactive: its picture is a sprite with a material of its own.
        const std::string promo = R"({"name": "Promo", "fields": {"m_IsActive": false}, "components": [{"class": "Transform"},
            {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "PromoImageView.script"}}}],
          "children": [
            {"name": "Picture", "components": [{"class": "Transform"}, {"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "promo"}]}},
                {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "PixelSprite.script"}}}]},
            {"name": "CloseButton", "components": [{"class": "Transform"}]}]})";
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"PromoImageView", "PixelSprite"}, promo, {},
                                                                  R"({"class": "Shader", "id": "textured", "fields": {"m_Name": "Test/Textured",
       "m_Script": "Shader \"Test/Textured\" { Properties { _Color (\"Color\", Color) = (1,1,1,1) _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { Cull Off Lighting Off Color [_Color] } } }"}},
      {"class": "Material", "id": "promo", "fields": {"m_Name": "Promo", "m_Shader": {"ref": "textured"}}})")));
        // Opened before Start, so the store is already there for scripts that read progress as the
        // scene wakes.
        Game::ProgressStore::OpenStore(String::FromUtf8(m_Bundle.File("progress.dat")));
        ASSERT_NO_FATAL_FAILURE(Start());
        g_PanelNow = 50;
        // The clocks are swapped before the placements are set up, so no start time is taken from
        // the real clock and later compared with the fake one.
        Game::RewardedVideoSlot::realtime = &PanelClock;
        Game::ServerPingMonitor::realtime = &PanelClock;
        ads = managed::New<gametest::ScriptedAds>();
        // The same object serves both entry points, so `ads->calls` records a request whichever
        // way the game code reaches the service.
        Game::OnlineServices::ads = ads;
        Game::AdsState::service = ads;
        Game::AdsState::ready = true;
        AdPlacements::Init();
        // Settles what Init asked for and then forgets those calls, so a later Called() cannot be
        // satisfied by the set-up.
        ads->Deliver();
        ads->calls.clear();
        RunFrames(1);
    }
    void TearDown() override
    {
        // Quitting comes first, while the services and the store are still in place for the
        // scripts' shutdown code.
        QuitApplication();
        // Checked after quitting, so an exception logged during shutdown fails the test too. Every
        // test on this fixture therefore also asserts that none was logged.
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::ServerPingMonitor::instance = nullptr;
        // Without this, later tests in the same process would read a clock that stands still.
        Game::ServerPingMonitor::realtime = &ZelvoEngine::Time::get_realtimeSinceStartup;
        Game::RewardedVideoSlot::realtime = &ZelvoEngine::Time::get_realtimeSinceStartup;
        SetInternetReachabilityHook(nullptr);
        // Playing a video pauses the game globally. A test that stops before the video ends would
        // otherwise hand the pause on to the next one.
        Game::TimeScaleControl::SetPaused(false);
        AdPlacements::Reset();
        Game::OnlineServices::ads = nullptr;
        Game::OnlineServices::ResetCallbacks();
        Game::AdsState::service = nullptr;
        Game::AdsState::ready = false;
        Game::AdsState::actionRaised = nullptr;
        Game::AdsState::stateChanged = nullptr;
        Game::SceneRefs::gameplayDirector = nullptr;
        Game::LevelContext::instance = nullptr;
        Game::TypedEventHub<Game::UiEvent>::handlers = nullptr;
        Game::ProgressStore::Store = nullptr;
    }
    // A reachability monitor whose last answer, just now, was `reachable`.
    void Network(bool reachable)
    {
        // The unary plus turns the lambda into a plain function pointer, which is possible because
        // it captures nothing.
        SetInternetReachabilityHook(+[]() { return 2; });
        Ref<ze::GameObject> host = ze::GameObject::Create(Text("Ping"));
        // Switched off before the monitor is added, so that its own pinging does not replace the
        // answer written below.
        host->SetActive(false);
        Ref<Game::ServerPingMonitor> monitor = host->AddComponent<Game::ServerPingMonitor>();
        monitor->address = Text("127.0.0.1");
        monitor->isReachable = reachable;
        // Has to come from the same fake clock the monitor reads, or the age of the answer would
        // mean nothing.
        monitor->lastPingStart = g_PanelNow;
        Game::ServerPingMonitor::instance = monitor;
    }
    void PlacementReady(const Ref<String>& placement)
    {
        // The flag is set before the refresh, so the service has an ad to answer with; Deliver
        // then passes that answer on to the game.
        ads->ready[placement->ToUtf8()] = true;
        ads->refresh(placement);
        ads->Deliver();
    }
    // The dialog with its panels, mark and loading text, woken.
    Ref<Game::VideoOfferDialog> MakeDialog()
    {
        Ref<Game::VideoOfferDialog> dialog = gametest::InactiveManager<Game::VideoOfferDialog>("Offer");
        Ref<ze::GameObject> root = dialog->get_gameObject();
        dialog->readyPanel = Child(root, "Ready");
        dialog->unavailablePanel = Child(root, "Unavailable");
        dialog->readyMark = Child(root, "Mark")->get_transform();
        Ref<ze::GameObject> text = Child(root, "Loading");
        text->AddComponent<ZelvoEngine::MeshRenderer>();
        dialog->loadingText = text->AddComponent<ZelvoEngine::TextMesh>();
        Ref<Game::ConfirmDialog> noVideo = gametest::InactiveManager<Game::ConfirmDialog>("NoVideo");
        dialog->noVideoDialog = noVideo;
        // Activation comes last. The dialog chooses its state while waking, and the panels, mark
        // and text it switches must be assigned by then.
        root->SetActive(true);
        return dialog;
    }
    bool Active(const Ref<ze::GameObject>& object) { return object->get_activeSelf(); }

    Ref<gametest::ScriptedAds> ads;
};
}  // namespace adpanelsplayertests

using namespace adpanelsplayertests;

TEST_F(AdPanelsPlayerTest, VideoOfferDialogWithAVideoThereGoesStraightToReadyAndStaysSoWhileTheVideoPlays)
{
    Network(true);
    ads->showResults["time_offer_video"] = 1;
    // The dialog plays the placement whose ad the level-complete bar offers, not the first one.
    PlacementReady(AdPlacements::get_ButtonPlacement());
    EXPECT_FALSE(MakeDialog()->ready) << "the first placement's video is not the offer's";
    PlacementReady(AdPlacements::get_TimeOfferPlacement());
    // A new dialog is made once the right placement has its video. No frame runs before the
    // checks, so it has to settle on ready while waking, without a loading phase.
    Ref<Game::VideoOfferDialog> dialog = MakeDialog();
    EXPECT_TRUE(dialog->ready);
    EXPECT_FALSE(dialog->loading);
    EXPECT_TRUE(Active(dialog->readyPanel));
    EXPECT_FALSE(Active(dialog->unavailablePanel));
    EXPECT_TRUE(Active(dialog->readyMark->get_gameObject()));
    EXPECT_FALSE(Active(dialog->loadingText->get_gameObject())) << "no loading text";
    int paid = 0;
    // Counts the payments rather than noting that one happened, so a double reward would show up
    // as 2.
    dialog->onConfirm = Game::ConfirmDialog::Action::FromCallable("pay", [&paid]() { ++paid; });
    dialog->OnOfferButton();
    EXPECT_TRUE(ads->Called("show time_offer_video")) << "the ready button shows the video";
    EXPECT_TRUE(Game::TimeScaleControl::IsPaused());
    // The playing video's own states (viewed, expanded) come before its start: no "no video".
    for (const int32_t state : {AdPlacements::kViewState, 2})
        Game::OnlineServices::RaiseAdStateChanged(AdPlacements::get_TimeOfferPlacement(), state);
    // Event 1 must change nothing visible: the ready panel stays and no payment is made.
    Game::OnlineServices::RaiseAdEvent(AdPlacements::get_TimeOfferPlacement(), 1, String::Empty());
    EXPECT_FALSE(Active(dialog->unavailablePanel)) << "while the video plays";
    EXPECT_TRUE(Active(dialog->readyPanel));
    EXPECT_EQ(paid, 0);
    // Result 0 arrives ahead of result 2 for the same video. Only the 2 pays, so the pair adds one
    // payment, and the game is running again afterwards.
    Game::OnlineServices::RaiseAdEvent(AdPlacements::get_TimeOfferPlacement(), 0, String::Empty());
    Game::OnlineServices::RaiseAdEvent(AdPlacements::get_TimeOfferPlacement(), 2, String::Empty());
    EXPECT_EQ(paid, 1) << "watched to its end";
    EXPECT_FALSE(Game::TimeScaleControl::IsPaused());
    // Ended, the slot follows the placement's states again.
    Game::OnlineServices::RaiseAdStateChanged(AdPlacements::get_TimeOfferPlacement(), AdPlacements::kStartState);
    EXPECT_TRUE(Active(dialog->unavailablePanel)) << "the used video gone";
}

TEST_F(AdPanelsPlayerTest, VideoOfferDialogWithoutReachabilityIsUnavailableAtOnceAndItsButtonOpensTheNoVideoDialog)
{
    // Answering 0 is enough to skip the wait: no monitor is set up, the clock stays put and no
    // frame runs before the checks.
    SetInternetReachabilityHook(+[]() { return 0; });
    Ref<Game::VideoOfferDialog> dialog = MakeDialog();
    EXPECT_FALSE(dialog->loading);
    EXPECT_FALSE(dialog->ready);
    EXPECT_TRUE(Active(dialog->unavailablePanel));
    EXPECT_FALSE(Active(dialog->readyPanel));
    EXPECT_FALSE(dialog->noVideoDialog->get_Shown());
    // The same button shows the video when the dialog is ready and opens the other dialog when it
    // is not. The recorded calls confirm that no video was requested.
    dialog->OnOfferButton();
    EXPECT_TRUE(dialog->noVideoDialog->get_Shown());
    EXPECT_FALSE(ads->Called("show time_offer_video"));
}

TEST_F(AdPanelsPlayerTest, VideoOfferDialogWithoutAVideoWithinTenSecondsEndsUnavailable)
{
    // The network answers but no placement is marked ready, which is the case that makes the
    // dialog wait.
    Network(true);
    Ref<Game::VideoOfferDialog> dialog = MakeDialog();
    RunFrames(2);
    EXPECT_TRUE(dialog->loading);
    // The ready panel is also the one shown while loading; the unavailable panel appears only once
    // the wait has failed.
    EXPECT_TRUE(Active(dialog->readyPanel));
    EXPECT_TRUE(ads->Called("refresh time_offer_video"));
    // The wait began at 50, so the clock now reads 59.5 and after the next step 60.5, one on
    // either side of the ten-second limit. The frames in between let the dialog notice the new
    // time.
    g_PanelNow += 9.5f;
    RunFrames(2);
    EXPECT_TRUE(dialog->loading) << "still waiting at 9.5 s";
    g_PanelNow += 1.0f;
    RunFrames(2);
    EXPECT_FALSE(dialog->loading);
    EXPECT_TRUE(Active(dialog->unavailablePanel));
}

TEST_F(AdPanelsPlayerTest, HidingTheDialogWhileLoadingStopsTheSlotAndTheLoadingTextWithinAStep)
{
    Network(true);
    Ref<Game::VideoOfferDialog> dialog = MakeDialog();
    // The text animation advances with the frames, not with g_PanelNow. The clock stays at 50, so
    // the ten-second wait cannot end during this test.
    RunFrames(45);
    ASSERT_TRUE(dialog->loading);
    EXPECT_EQ(dialog->loadingText->get_text()->ToUtf8(), ".") << "the first step after 0.6 s";
    dialog->Hide();
    EXPECT_FALSE(dialog->loading);
    // The slot is idle as soon as Hide returns, while the text may still take one more step.
    EXPECT_EQ(dialog->placement->State, Game::RewardedVideoSlot::kIdle);
    // Lets that last step pass before the text is taken as settled; the 120 frames after it would
    // show any further change.
    RunFrames(40);
    const std::string settled = dialog->loadingText->get_text()->ToUtf8();
    RunFrames(120);
    EXPECT_EQ(dialog->loadingText->get_text()->ToUtf8(), settled) << "the animation ended at its next step";
}

TEST_F(AdPanelsPlayerTest, OnlyAVideoWatchedToItsEndRunsTheConfirmAction)
{
    PlacementReady(AdPlacements::get_TimeOfferPlacement());
    Ref<Game::VideoOfferDialog> dialog = MakeDialog();
    int paid = 0;
    dialog->onConfirm = Game::ConfirmDialog::Action::FromCallable("pay", [&paid]() { ++paid; });
    // Set by hand, because a dialog that finds its video at once is not loading. This lets the
    // next check show that result 0 clears the flag.
    dialog->loading = true;
    Game::OnlineServices::RaiseAdEvent(AdPlacements::get_TimeOfferPlacement(), 0, String::Empty());
    EXPECT_EQ(paid, 0) << "result 0 pays nothing";
    EXPECT_FALSE(dialog->loading);
    // The offer button was never pressed here: the payment follows the service's result for the
    // placement, not the press.
    Game::OnlineServices::RaiseAdEvent(AdPlacements::get_TimeOfferPlacement(), 2, String::Empty());
    EXPECT_EQ(paid, 1);
    // The same paying result for a different placement must leave the count at 1, so the dialog
    // has to compare placements.
    Game::OnlineServices::RaiseAdEvent(AdPlacements::get_OfferPlacement(), 2, String::Empty());
    EXPECT_EQ(paid, 1) << "another placement's video";
}

namespace adpanelsplayertests
{
// The promotion view with its picture (a sprite with a material of its own) and close button, in a
// scene of kind `kind`, started.
class PromoImageViewTest : public AdPanelsPlayerTest
{
protected:
    void MakeView(int32_t kind)
    {
        // Installed before the view is switched on, so the scene kind can be read from its first
        // moment.
        Game::LevelContext::instance = gametest::InactiveManager<Game::LevelContext>("Context");
        Game::LevelContext::instance->sceneKind = kind;
        // Taken from the compiled scene instead of being built in code, because the picture needs
        // the sprite and the material authored there.
        view = managed::Cast<Game::PromoImageView>(FindScript(Game::PromoImageView::StaticClass(), "Promo"));
        ASSERT_TRUE(view);
        Ref<ze::GameObject> picture = view->get_transform()->Find(Text(Game::PromoImageView::kPictureName))->get_gameObject();
        ASSERT_TRUE(managed::As<ZelvoEngine::Material>(picture->get_renderer()->get_sharedMaterial()));
        view->get_gameObject()->SetActive(true);
        RunFrames(1);
        // No test assigns this field. The view finds its picture by itself, and this confirms that
        // one frame was enough.
        ASSERT_TRUE(view->picture);
    }
    // Acts as a finished download for the view's own placement, so a false answer is due to the
    // type or the bytes.
    bool Deliver(const char* contentType, const std::vector<uint8_t>& bytes)
    {
        return view->OnContent(Text(Game::PromoImageView::kPlacement), Text(contentType), Bytes(bytes));
    }

    Ref<Game::PromoImageView> view;
};
}  // namespace adpanelsplayertests

TEST_F(PromoImageViewTest, RefusesAContentTypeWithoutThePrefixAndBadBytesLeavingTheViewUnchanged)
{
    ASSERT_NO_FATAL_FAILURE(MakeView(int32_t(Game::SceneKind::EpisodeSelection)));
    EXPECT_TRUE(ads->Called("createAdWithRenderer promo_image"));
    const std::vector<uint8_t> png = NoisePicture(4, 4);
    std::vector<uint8_t> corrupt = png;
    // The PNG signature (8 bytes) and header chunk (25) end at byte 33, so they survive: the file
    // still announces a 4 x 4 picture and only what follows is broken.
    for (size_t i = 40; i + 16 < corrupt.size(); ++i)
        corrupt[i] ^= 0x5a;
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    // 48 samples are 4 x 4 pixels with three channels each.
    std::vector<uint8_t> jpeg = imagefiles::WriteJPEGFile(4, 4, 3, std::vector<uint8_t>(48, 100), 90);
    std::vector<uint8_t> corruptJpeg = jpeg;
    // The first 20 and the last 4 bytes are kept, so the file still starts and ends like a JPEG.
    for (size_t i = 20; i + 4 < corruptJpeg.size(); ++i)
        corruptJpeg[i] = 0xff;
    // The engine's error image is 8 x 8: only the chunk check values tell this damage apart.
    std::vector<uint8_t> damaged = NoisePicture(8, 8);
    // The closing chunk takes 12 bytes and the check value before it 4, so the byte 20 from the
    // end lies in the preceding chunk's data. One flipped bit there no longer agrees with that
    // check value.
    damaged[damaged.size() - 20] ^= 0x01;
    std::vector<uint8_t> oversized = png;
    // Byte 33 is the first one after the header chunk. The zeros go in there, so the start stays
    // valid while the total passes the limit by the size of the original picture.
    oversized.insert(oversized.begin() + 33, static_cast<size_t>(Game::AdImage::kMaxBytes), 0);
    struct Case
    {
        const char* what;
        const char* type;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"no image prefix", "text/html", png},
        {"corrupt PNG", "image/png", corrupt},
        {"truncated PNG", "image/png", truncated},
        {"damaged 8 x 8 PNG", "image/png", damaged},
        {"corrupt JPEG", "image/jpeg", corruptJpeg},
        {"too many bytes", "image/png", oversized},
        {"too wide", "image/png", NoisePicture(Game::AdImage::kMaxSide + 1, 1)},
        {"empty", "image/png", {}},
    };
    // All bad deliveries come before the first good one, so an unset texture proves that none of
    // them left anything behind.
    for (const Case& c : cases)
    {
        EXPECT_FALSE(Deliver(c.type, c.bytes)) << c.what;
        EXPECT_FALSE(view->pictureTexture) << c.what;
    }
    // Valid type and bytes, so only the placement's name can be the reason for refusing.
    EXPECT_FALSE(view->OnContent(Text("other"), Text("image/png"), Bytes(png))) << "another placement";
    EXPECT_FALSE(ads->Called("trackEvent promo_image 0"));
    EXPECT_TRUE(Deliver("image/png", png));
    ASSERT_TRUE(view->pictureTexture);
    EXPECT_EQ(view->pictureTexture->get_width(), 4);
    EXPECT_TRUE(ads->Called("trackEvent promo_image 0")) << "the impression, where the picture may show";
    // A second good delivery is accepted although a picture is already held, and JPEG is taken as
    // well as PNG.
    EXPECT_TRUE(Deliver("image/jpeg", jpeg));
}

TEST_F(PromoImageViewTest, TheImpressionWaitsForASceneWhereThePictureMayShow)
{
    ASSERT_NO_FATAL_FAILURE(MakeView(int32_t(Game::SceneKind::Level)));
    // The picture itself is accepted in a level; only the report of the impression is held back.
    ASSERT_TRUE(Deliver("image/png", NoisePicture(4, 4)));
    EXPECT_FALSE(ads->Called("trackEvent promo_image 0"));
    // The kind is changed first, because the view looks at it again when the level-loaded call
    // arrives.
    Game::LevelContext::instance->sceneKind = int32_t(Game::SceneKind::LevelSelection);
    view->OnLevelWasLoaded(1);
    EXPECT_TRUE(ads->Called("trackEvent promo_image 0"));
}

TEST_F(PromoImageViewTest, APressWithinHalfASecondOfShowingDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(MakeView(int32_t(Game::SceneKind::EpisodeSelection)));
    ASSERT_TRUE(Deliver("image/png", NoisePicture(4, 4)));
    Game::AdsState::RaiseAction(nullptr, Game::PromoImageView::kShowAction);
    // Six frames fall inside the half second and the 30 further ones go past it. The fake clock
    // does not move here, so the delay is measured by the running frames.
    RunFrames(6);
    view->OnPressed();
    EXPECT_TRUE(view->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(ads->Called("handleClick promo_image"));
    RunFrames(30);
    view->OnPressed();
    EXPECT_FALSE(view->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(ads->Called("handleClick promo_image"));
    EXPECT_TRUE(ads->Called("hide promo_image")) << "the service hears it is hidden";
}

TEST_F(PromoImageViewTest, APictureLargerThanTheScreenShrinksByTheSmallerRatioBeforeTheLayoutScale)
{
    ASSERT_NO_FATAL_FAILURE(MakeView(int32_t(Game::SceneKind::EpisodeSelection)));
    // Sizes are taken from the running player's screen, so the expected scales are computed from
    // it instead of being fixed numbers.
    const int W = ZelvoEngine::Screen::get_width(), H = ZelvoEngine::Screen::get_height();
    ASSERT_GT(W, 0);
    // Twice the screen's width and half again its height: the width's ratio (1/2) is the smaller.
    ASSERT_TRUE(Deliver("image/png", NoisePicture(W * 2, H * 3 / 2)));
    Ref<ZelvoEngine::Camera> camera = gametest::InactiveManager<ZelvoEngine::Camera>("UiCamera");
    view->FitToScreen(camera);
    // Shrink factor times layout scale: a screen 768 high gives 0.5, one 1536 high gives 0.25.
    const float expected = 0.5f * 768.0f / static_cast<float>(H);
    EXPECT_NEAR(view->picture->get_transform()->get_localScale().x, expected, 1e-5f);
    // Fitting changes only the transform's scale; the sprite keeps the picture's own width in
    // pixels.
    EXPECT_EQ(view->picture->pixelWidth, W * 2);
    // Half the screen each way would give a ratio of 2, but the factor stays at 1: pictures are
    // shrunk, never enlarged, and only the layout scale is left.
    ASSERT_TRUE(Deliver("image/png", NoisePicture(W / 2, H / 2)));
    view->FitToScreen(camera);
    EXPECT_NEAR(view->picture->get_transform()->get_localScale().x, 768.0f / static_cast<float>(H), 1e-5f) << "a smaller picture keeps its size";
}

namespace adpanelsplayertests
{
class LevelEndAdPanelTest : public AdPanelsPlayerTest
{
protected:
    Ref<Game::LevelEndAdPanel> MakePanel()
    {
        Ref<Game::LevelEndAdPanel> panel = gametest::InactiveManager<Game::LevelEndAdPanel>("LevelEnd");
        Ref<Game::AdsPopup> popup = gametest::InactiveManager<Game::AdsPopup>("Popup");
        // The popup is assigned while both objects are inactive and stays closed, so a test can
        // tell when the panel opens it.
        panel->popupObject = popup->get_gameObject();
        panel->get_gameObject()->SetActive(true);
        RunFrames(1);
        return panel;
    }
    // Counts exact entries, because Called() only tells that a call happened and these tests must
    // tell one showing from two.
    int Shows() { return static_cast<int>(std::count(ads->calls.begin(), ads->calls.end(), "show extra_interstitial")); }
};
}  // namespace adpanelsplayertests

TEST_F(LevelEndAdPanelTest, WithoutADirectorThePlacementShowsAtStart)
{
    // Set before the panel wakes and cleared at the end of the test, since TearDown does not touch
    // the game's configuration.
    Game::GameConfig::Current()->FlagE = true;
    Ref<Game::LevelEndAdPanel> panel = MakePanel();
    EXPECT_EQ(Shows(), 1);
    EXPECT_TRUE(ads->Called("setListener"));
    Game::AdsState::RaiseAction(nullptr, Game::LevelEndAdPanel::kShowAgainKind);
    EXPECT_EQ(Shows(), 2);
    // The same action that has just caused a second showing must now be ignored, so the count
    // stays at 2.
    panel->popupObject->SetActive(true);
    Game::AdsState::RaiseAction(nullptr, Game::LevelEndAdPanel::kShowAgainKind);
    EXPECT_EQ(Shows(), 2) << "not while the popup is open";
    Game::GameConfig::Current()->FlagE = false;
}

TEST_F(LevelEndAdPanelTest, ADirectorInAnotherStateShowsNothingAndAnotherActionIsAnsweredFalse)
{
    Game::GameConfig::Current()->FlagE = true;
    Ref<Game::GameplayDirector> director = gametest::InactiveManager<Game::GameplayDirector>("Director");
    Game::SceneRefs::gameplayDirector = director;
    // Each state is tried both ways a showing can come about: at the panel's start and through the
    // show-again action.
    for (int32_t state : {0, 1, 8, 11, 18})
    {
        director->gameState = state;
        Ref<Game::LevelEndAdPanel> panel = MakePanel();
        Game::AdsState::RaiseAction(nullptr, Game::LevelEndAdPanel::kShowAgainKind);
        EXPECT_EQ(Shows(), 0) << "state " << state;
        // Destroyed at once, so this round's panel cannot react to the action raised in the next
        // round.
        ZelvoEngine::Object::DestroyImmediate(panel->get_gameObject().Get());
    }
    // Same director and flag, only the state differs, so the single showing is due to state 10.
    director->gameState = 10;
    Ref<Game::LevelEndAdPanel> panel = MakePanel();
    EXPECT_EQ(Shows(), 1);
    ASSERT_TRUE(ads->placementListener);
    // Three near misses: wrong action, wrong placement and no action at all. Each must answer
    // false and leave the popup closed, and the null must not be dereferenced.
    EXPECT_FALSE(ads->placementListener->Invoke(Text("extra_interstitial"), Text("other")));
    EXPECT_FALSE(ads->placementListener->Invoke(Text("other"), Text("open_popup")));
    EXPECT_FALSE(ads->placementListener->Invoke(Text("extra_interstitial"), nullptr));
    EXPECT_FALSE(panel->popupObject->get_activeSelf());
    // Only the matching pair is answered with true. It opens the popup and takes the placement off
    // the screen.
    EXPECT_TRUE(ads->placementListener->Invoke(Text("extra_interstitial"), Text("open_popup")));
    EXPECT_TRUE(panel->popupObject->get_activeSelf());
    EXPECT_TRUE(ads->Called("hide extra_interstitial"));
    Game::GameConfig::Current()->FlagE = false;
}

namespace adpanelsplayertests
{
class SponsoredBoostGiftTest : public AdPanelsPlayerTest
{
protected:
    // Sets up the director first, because the gift reads the state and the enabled boosts while
    // waking; the tests check the result without running a frame. Boosts 1, 2 and 3 correspond to
    // the director's power-ups A, B and C.
    Ref<Game::SponsoredBoostGift> MakeGift(int32_t state, bool boost1, bool boost2, bool boost3)
    {
        director = gametest::InactiveManager<Game::GameplayDirector>("Director");
        director->gameState = state;
        director->powerUpAEnabled = boost1;
        director->powerUpBEnabled = boost2;
        director->powerUpCEnabled = boost3;
        Game::SceneRefs::gameplayDirector = director;
        // Keeps the codes in the order they were raised. The handler refers to this fixture, so
        // TearDown has to clear the static hub before the fixture is gone.
        Game::TypedEventHub<Game::UiEvent>::AddListener(Game::TypedEventHub<Game::UiEvent>::Handler::FromCallable(
            "heard", [this](Game::UiEvent event) { events.push_back(event.code); }));
        Ref<Game::SponsoredBoostGift> gift = gametest::InactiveManager<Game::SponsoredBoostGift>("Gift");
        Ref<ze::GameObject> root = gift->get_gameObject();
        gift->boost1Offer = Child(root, "Boost1");
        gift->boost2Offer = Child(root, "Boost2");
        gift->boost3Offer = Child(root, "Boost3");
        root->SetActive(true);
        return gift;
    }
    void ImageAdReady()
    {
        // The type and bytes are scripted before the placement becomes ready, since delivering the
        // ad uses them. The check at the end confirms that they decoded into a texture.
        ads->contentType = "image/png";
        ads->content = NoisePicture(8, 4);
        PlacementReady(AdPlacements::get_ImagePlacement());
        ASSERT_TRUE(AdPlacements::GetImageTexture());
    }
    int Stock(int boost)
    {
        // Boosts 1, 2 and 3 are kept as consumables 3, 4 and 5.
        return boost == 1 ? Game::ProgressStore::GetConsumable3() : boost == 2 ? Game::ProgressStore::GetConsumable4()
                                                                               : Game::ProgressStore::GetConsumable5();
    }

    Ref<Game::GameplayDirector> director;
    std::vector<int32_t> events;
};
}  // namespace adpanelsplayertests

TEST_F(SponsoredBoostGiftTest, InAnotherStateItShowsAsAuthoredWithoutAskingForAnAd)
{
    // With an ad ready and every boost enabled, only the director's state can be the reason that
    // nothing is given.
    ASSERT_NO_FATAL_FAILURE(ImageAdReady());
    // Drops the calls made while the ad was loading, so the check on tracking concerns the gift
    // alone.
    ads->calls.clear();
    Ref<Game::SponsoredBoostGift> gift = MakeGift(9, true, true, true);
    EXPECT_TRUE(gift->boost1Offer->get_activeSelf());
    EXPECT_TRUE(gift->boost2Offer->get_activeSelf());
    EXPECT_TRUE(gift->boost3Offer->get_activeSelf());
    EXPECT_FALSE(ads->Called("trackEvent image_banner 0"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Stock(1) + Stock(2) + Stock(3), 0);
}

TEST_F(SponsoredBoostGiftTest, WithoutAReadyAdItClosesBeforeGivingABoost)
{
    Ref<Game::SponsoredBoostGift> gift = MakeGift(18, true, true, true);
    // Exactly one event is raised, and the stock stays at 0: the missing ad is noticed before any
    // boost is handed out.
    EXPECT_EQ(events, std::vector<int32_t>{29});
    EXPECT_EQ(Stock(1) + Stock(2) + Stock(3), 0);
    EXPECT_FALSE(gift->boost1Offer->get_activeSelf());
}

TEST_F(SponsoredBoostGiftTest, OnlyBoostTwoAvailableAlwaysGivesBoostTwo)
{
    ASSERT_NO_FATAL_FAILURE(ImageAdReady());
    // A choice that ignored what is available could still hit boost two once by luck; six rounds
    // in a row make that very unlikely.
    for (int round = 0; round < 6; ++round)
    {
        // Closing asked for the next ad: it arrives.
        ads->Deliver();
        ASSERT_TRUE(AdPlacements::IsImageAdReady());
        Ref<Game::SponsoredBoostGift> gift = MakeGift(18, false, true, false);
        EXPECT_TRUE(gift->boost2Offer->get_activeSelf());
        EXPECT_FALSE(gift->boost1Offer->get_activeSelf());
        EXPECT_FALSE(gift->boost3Offer->get_activeSelf());
        EXPECT_EQ(gift->image, AdPlacements::GetImageTexture());
        // Destroying the gift closes its ad and so requests the next one, which the Deliver at the
        // top of the following round brings in.
        ZelvoEngine::Object::DestroyImmediate(gift->get_gameObject().Get());
    }
    // One boost per round, so six rounds give 6 and the other two kinds stay at 0.
    EXPECT_EQ(Stock(2), 6);
    EXPECT_EQ(Stock(1) + Stock(3), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(ads->Called("hide image_banner")) << "closing reports the ad closed";
}
