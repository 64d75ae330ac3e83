// The splash screen: launch image names from device profiles, the orientations
// its controller offers, and a headless start that presents the launch image
// (turned, with or without the indicator's mark) until the first engine frame.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <fstream>
#include <string>
#include <vector>

#include "Classes/EngineCalls.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/PngFrameWriter.h"
#include "Classes/ShellPartHooks.h"
#include "Classes/ShellScreen.h"
#include "Classes/ShellState.h"
#include "Classes/ShellUIParts.h"
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/SplashScreenRules.h"
#include "Classes/Tests/ShellInputTestSupport.h"
#include "Classes/UI/ZelvoView.h"
#include "Classes/ZelvoAppController.h"
#include "Classes/Zelvo/GlesHelper.h"
#include "Platform/GLES/Context.h"
#include "Platform/GLES/DrawableLayer.h"
#include "Platform/GLES/EGLConnection.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Bundle.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/Screen.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Input/OnScreenKeyboard.h"
#include "Runtime/Settings/ScreenManager.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/RequireGL.h"
#include "TestSupport/TempDirectory.h"

namespace splashtests
{
// Tests the splash in three widening steps: the naming and orientation rules as plain functions,
// then CreateSplashScreen under one device profile per row, then a whole application run by
// ZelvoAppController on a headless backend. The last step works through SplashTest, which writes
// launch images into a temporary bundle, launches, and reads pixels back from the image the main
// view's layer has presented. SplashEngine takes the engine's place and presents plain green, so
// its frame can be told from the launch image. Bundle values, device profile, part hooks and the
// splash instance are shared by the whole process, so they are set before a launch and cleaned up
// after it.
TEST(LaunchImageName, FollowsTheDeviceScreenScaleSystemAndOrientation)
{
    const SplashOrientations portrait{true, false, false, false};
    const SplashOrientations landscape{false, false, true, true};
    const struct
    {
        // The rows pin where the name ignores a fact as well as where it uses one: 375 by 667
        // gives the same "@2x" name at scale 2 and at scale 3, and the 960 by 640 landscape row
        // gets no orientation in its name, while the 1024 by 768 row does.
        SplashDevice device;
        SplashOrientations declared;
        int orientation;
        const char* name;
    } cases[] = {
        {{false, 320, 568, 2, "8.0"}, portrait, 1, "LaunchImage-700-568h@2x"},
        {{false, 375, 667, 2, "8.1"}, portrait, 1, "LaunchImage-800-667h@2x"},
        {{false, 375, 667, 3, "8.1"}, portrait, 1, "LaunchImage-800-667h@2x"},
        {{false, 414, 736, 3, "8.1"}, portrait, 1, "LaunchImage-800-Portrait-736h@3x"},
        {{true, 1024, 768, 2, "7.1"}, landscape, 3, "LaunchImage-700-Landscape@2x~ipad"},
        {{false, 320, 480, 1, "6.1"}, portrait, 1, "LaunchImage"},
        {{false, 960, 640, 1, "9.0"}, landscape, 3, "LaunchImage-700"},
    };
    // Whether the splash turns is worked out from the device instead of being a column of the
    // table, so each row exercises IsRotatingSplash together with LaunchImageName.
    for (const auto& c : cases)
        EXPECT_EQ(LaunchImageName(c.device, IsRotatingSplash(c.device), c.declared, c.orientation), c.name) << c.name;
}

TEST(SplashOrientations, ASplashThatDoesNotTurnOffersOnlyPortraitWhenPortraitIsDeclared)
{
    const std::vector<std::string> both = {"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeRight"};
    const SplashOrientations declared = DeclaredOrientations(uikit::PropertyValue(both));
    // A mask has bit 1 << orientation set: portrait is 1 and gives 2, landscape right is 3 and
    // gives 8. All four orientations give 2 + 4 + 8 + 16 = 30, the value expected below when
    // nothing is declared.
    EXPECT_EQ(declared.Mask(), 2 | 8);
    // With false the declared landscape bit 8 is dropped and 2 stays; with true both survive.
    EXPECT_EQ(OrientationsForSplash(declared, false).Mask(), 2);
    EXPECT_EQ(OrientationsForSplash(declared, true).Mask(), 2 | 8);
    EXPECT_EQ(DeclaredOrientations(std::nullopt).Mask(), 30) << "none declared counts as all";
    // The first argument and the flag decide together: 3 with true gives three quarter turns, 3
    // with false gives none, and 1 with true gives none either.
    EXPECT_EQ(SplashQuarterTurns(3, 1, true), 3);
    EXPECT_EQ(SplashQuarterTurns(3, 1, false), 0);
    EXPECT_EQ(SplashQuarterTurns(1, 1, true), 0);
}

// It creates no splash of its own, so the instance the test looks at comes from the explicit
// CreateSplashScreen call.
class NoDelegate : public uikit::ApplicationDelegate
{
public:
    bool DidFinishLaunching(uikit::Application&) override { return true; }
};

// The same rules reached from whole device profiles: the screen the application measures, the
// idiom, the system version and the orientation the device is held in.
TEST(LaunchImageName, ComesOutOfTheDeviceProfile)
{
    const struct
    {
        // 0 is the phone idiom and 1 the pad idiom, which is what adds "~ipad" to the expected
        // name.
        int idiom;
        double width;
        double height;
        double scale;
        const char* system;
        int orientation;
        std::vector<std::string> declared;
        const char* name;
    } cases[] = {
        {0, 320, 568, 2, "8.0", uikit::kInterfaceOrientationPortrait, {"UIInterfaceOrientationPortrait"},
         "LaunchImage-700-568h@2x"},
        {0, 375, 667, 3, "8.4", uikit::kInterfaceOrientationPortrait, {"UIInterfaceOrientationPortrait"},
         "LaunchImage-800-667h@2x"},
        {0, 414, 736, 3, "8.4", uikit::kInterfaceOrientationPortrait,
         {"UIInterfaceOrientationPortrait", "UIInterfaceOrientationLandscapeLeft"}, "LaunchImage-800-Portrait-736h@3x"},
        {1, 1024, 768, 2, "7.0", uikit::kInterfaceOrientationLandscapeRight, {"UIInterfaceOrientationLandscapeRight"},
         "LaunchImage-700-Landscape@2x~ipad"},
        {0, 320, 480, 1, "6.1", uikit::kInterfaceOrientationPortrait, {"UIInterfaceOrientationPortrait"},
         "LaunchImage"},
    };
    for (const auto& c : cases)
    {
        // Each row starts from the default profile, so a field that the table does not list cannot
        // carry over from the row before.
        uikit::DeviceProfile profile = uikit::MakeDefaultDeviceProfile();
        profile.userInterfaceIdiom = c.idiom;
        profile.screenSize = uikit::Size{c.width, c.height};
        profile.scale = c.scale;
        profile.systemVersion = c.system;
        profile.orientation = c.orientation;
        // The profile and the declared orientations must be in place before the application is
        // built and launched, because the name is worked out from them.
        uikit::SetDeviceProfile(profile);
        uikit::Bundle::Main().SetInfoValue("UISupportedInterfaceOrientations", c.declared);
        // The backend and the delegate are declared before the application built on them, so they
        // are destroyed after it at the end of each row.
        uikit::HeadlessBackend backend;
        NoDelegate delegate;
        uikit::Application application(backend, delegate);
        application.Launch();
        // No window is passed: only the chosen name matters here, and nothing presented is looked
        // at.
        CreateSplashScreen(nullptr);
        ASSERT_NE(SplashScreen::Instance(), nullptr);
        EXPECT_EQ(SplashScreen::Instance()->GetImageName(), c.name);
        // The splash is reached through a static instance and would outlive the row, so it is
        // removed before the next row creates its own.
        DestroySplashScreen();
    }
    // The screen's size and scale are put back separately from the profile, so that later tests in
    // the process do not measure the last row's 320 by 480 screen at scale 1.
    uikit::SetDeviceProfile(uikit::MakeDefaultDeviceProfile());
    uikit::Screen::Main().SetSize(uikit::GetDeviceProfile().screenSize);
    uikit::Screen::Main().SetScale(uikit::GetDeviceProfile().scale);
    uikit::Bundle::Main().SetPath("/nonexistent-bundle");
}

// Presents one colour on the main view's layer from a renderbuffer of its own, as an engine frame would.
void PresentEngineColour(float r, float g, float b)
{
    ZelvoView* view = GetMainView();
    gles::Context* context = GetSelectionContextGLES();
    // A failed ASSERT returns from this helper only. RunEngineFrame goes on and still counts the
    // frame, so the frame count alone does not prove that green was presented; the tests read the
    // pixel too.
    ASSERT_TRUE(view != nullptr && context != nullptr);
    auto& layer = static_cast<gles::DrawableLayer&>(view->GetLayer());
    // GL calls act on whichever context is current, so the guard has to come before the first of
    // them.
    CurrentContextGuard guard(context);
    GLuint renderbuffer = 0;
    GLuint framebuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // Storage is taken from the layer instead of glRenderbufferStorage, which is what lets the
    // present call below reach the view. It applies to the bound renderbuffer, hence the bind
    // before it.
    ASSERT_TRUE(context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, &layer));
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    EXPECT_TRUE(context->PresentRenderbuffer(GL_RENDERBUFFER));
    // Asking for storage with a null drawable lets go of the layer before the renderbuffer is
    // deleted; the renderbuffer is still bound at this point, as the call needs.
    context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, nullptr);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
}

// Only RunEngineFrame does anything; the other calls are empty so that nothing but the splash and
// this frame can draw.
class SplashEngine : public EngineCalls
{
public:
    void InitEngineWithoutGraphics(const std::string&) override {}
    void StartEngineGraphics() override {}
    void LoadFirstLevel() override {}
    void CleanupEngine() override {}
    bool RunEngineFrame() override
    {
        PresentEngineColour(0.0f, 1.0f, 0.0f);
        ++frames;
        return false;
    }
    void RunEngineFrameForced() override {}
    void UpdateInputForFrame() override {}
    void SetEngineFocus(bool) override {}
    void SetEnginePaused(bool) override {}
    bool IsEnginePaused() override { return false; }
    int frames = 0;
};

// A 2 by 2 image: red, green on top; blue, white below.
const std::vector<uint8_t> kQuadrants = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

class SplashTest : public ::testing::Test
{
protected:
    SplashTest() : m_Backend(shellinputtest::VirtualSixtyHertz()) {}

    void SetUp() override
    {
        // Presenting needs a real EGL display, so this is checked before any shell state is
        // touched.
        if (!gles::GetEGLConnection().IsValid())
            STOP_WITHOUT_GL() << "no EGL display: " << gles::GetEGLConnection().error;
        std::string error;
        ASSERT_TRUE(m_Backend.Start(error));
        ResetShellState();
        ResetShellScreen();
        ComputeSystemVersionFlags();
        // The hooks are copied by value before InstallShellUIParts runs, so TearDown can put back
        // the set that was there before the test.
        m_SavedHooks = GetShellPartHooks();
        InstallShellUIParts();
        uikit::Bundle::Main().SetPath(m_Bundle.Path());
        // Portrait is only the default. A test may declare something else as long as it does so
        // before Launch.
        Declare({"UIInterfaceOrientationPortrait"});
        // The controller comes first because the application is constructed with a reference to
        // it.
        m_Controller = std::make_unique<ZelvoAppController>(m_Engine);
        m_Application = std::make_unique<uikit::Application>(m_Backend, *m_Controller);
    }

    void TearDown() override
    {
        // Teardown runs opposite to construction: the application goes before the controller it
        // was given.
        m_Application.reset();
        m_Controller.reset();
        // A test that ends before an engine frame still has its splash, and perhaps an indicator,
        // on show; both are removed here so that the next test starts without them.
        DestroySplashScreen();
        HideActivityIndicator();
        KeyboardDelegate::Destroy();
        SetKeyboardShell(nullptr);
        GetShellPartHooks() = m_SavedHooks;
        ZelvoRenderingView::InitializeForAPI(0);
        ReleaseScreenManager();
        ResetShellScreen();
        ResetShellState();
        uikit::Bundle::Main().SetPath("/nonexistent-bundle");
        uikit::SetDeviceProfile(uikit::MakeDefaultDeviceProfile());
    }

    void Declare(const std::vector<std::string>& orientations)
    {
        uikit::Bundle::Main().SetInfoValue("UISupportedInterfaceOrientations", orientations);
    }

    // The pixels are RGBA with the top row first, and the vector must hold width * height * 4
    // bytes: 16 for the 2 by 2 kQuadrants.
    void WriteImage(const std::string& name, const std::vector<uint8_t>& rgba, int width, int height)
    {
        std::string error;
        ASSERT_TRUE(WritePngFile(m_Bundle.File(name), rgba.data(), width, height, error)) << error;
    }

    const gles::DrawableLayer::Image& Presented()
    {
        return static_cast<gles::DrawableLayer&>(GetMainView()->GetLayer()).GetPresentedImage();
    }

    // RGBA of the presented pixel at a fraction of the width and height.
    std::vector<uint8_t> At(double fx, double fy)
    {
        const gles::DrawableLayer::Image& image = Presented();
        // Fractions must stay below 1: in a 640 wide image 0.25 gives column 160, but 1.0 would
        // give 640, one past the row's end.
        const int x = static_cast<int>(fx * image.width);
        const int y = static_cast<int>(fy * image.height);
        // Rows follow each other without padding, so in a 640 wide image a row takes 640 * 4 =
        // 2560 bytes. The cast widens the product before it is multiplied.
        const uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
        return std::vector<uint8_t>(p, p + 4);
    }

    // Declaration order matters: the engine and the backend stand before the controller and the
    // application that use them, so they are destroyed last.
    testsupport::TempDirectory m_Bundle;
    uikit::HeadlessBackend m_Backend;
    SplashEngine m_Engine;
    ShellPartHooks m_SavedHooks;
    std::unique_ptr<ZelvoAppController> m_Controller;
    std::unique_ptr<uikit::Application> m_Application;
};

// Pixels are compared on all four bytes, so a match also requires full alpha.
const std::vector<uint8_t> kRed = {255, 0, 0, 255};
const std::vector<uint8_t> kGreen = {0, 255, 0, 255};
const std::vector<uint8_t> kBlue = {0, 0, 255, 255};
const std::vector<uint8_t> kWhite = {255, 255, 255, 255};
const std::vector<uint8_t> kBlack = {0, 0, 0, 255};

TEST_F(SplashTest, TheLaunchImageShowsUntilTheFirstEngineFrameReplacesIt)
{
    // The file must carry the name the rules pick for the default profile, since the fixture sets
    // no other; under another name the splash would have no image.
    WriteImage("LaunchImage-700.png", kQuadrants, 2, 2);
    m_Application->Launch();
    ASSERT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(SplashScreen::Instance()->GetImageName(), "LaunchImage-700");
    EXPECT_EQ(SplashScreenController::Instance()->SupportedInterfaceOrientations(), 2);
    ASSERT_EQ(Presented().width, 640) << "the window turned to the splash's portrait";
    // Stretched over the window, a 2 by 2 image has its texel centres at the fractions 0.25 and
    // 0.75, so these four points show pure colours even where the image is blended in between.
    EXPECT_EQ(At(0.25, 0.25), kRed);
    EXPECT_EQ(At(0.75, 0.25), kGreen);
    EXPECT_EQ(At(0.25, 0.75), kBlue);
    EXPECT_EQ(At(0.75, 0.75), kWhite);
    // The four colours blend at the centre; the indicator's mark would be white there.
    EXPECT_NE(At(0.5, 0.5), kWhite) << "no indicator without a style";
    EXPECT_EQ(ActivityIndicator::Instance(), nullptr);
    // Launch alone has presented the image; no engine frame has run yet, so the colours above can
    // only come from the splash.
    EXPECT_EQ(m_Engine.frames, 0);

    // One pass of the run loop is enough to run an engine frame and remove the splash. The count
    // is checked with at least 1 because the exact number of frames does not matter.
    m_Application->GetRunLoop().RunOnce();
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    EXPECT_GE(m_Engine.frames, 1);
    // This point was red in the launch image, so green here proves the replacement. The top right
    // quarter would prove nothing, being green in both.
    EXPECT_EQ(At(0.25, 0.25), kGreen);
}

TEST_F(SplashTest, ASplashThatDoesNotTurnIsDrawnTurnedInALandscapeWindowWithTheIndicator)
{
    // This replaces the fixture's portrait declaration and must come before Launch, so that the
    // window opens in landscape.
    Declare({"UIInterfaceOrientationLandscapeRight", "UIInterfaceOrientationLandscapeLeft"});
    uikit::Bundle::Main().SetInfoValue("Zelvo_LoadingActivityIndicatorStyle", int64_t(0));
    WriteImage("LaunchImage-700.png", kQuadrants, 2, 2);
    m_Application->Launch();
    ASSERT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(SplashScreen::Instance()->GetQuarterTurns(), 3);
    ASSERT_EQ(Presented().width, 960);
    // A quarter turn back: the image's top left corner is at the bottom left.
    EXPECT_EQ(At(0.25, 0.75), kRed);
    // Three quarter turns clockwise equal one back: the image's top right, green, lands at the top
    // left, and its bottom left, blue, at the bottom right.
    EXPECT_EQ(At(0.25, 0.25), kGreen);
    EXPECT_EQ(At(0.75, 0.75), kBlue);
    // Without the mark the centre would be a blend of the four colours, (255 + 0 + 0 + 255) / 4,
    // about 127 in each channel, so white tells the mark apart.
    EXPECT_EQ(At(0.5, 0.5), kWhite) << "the indicator's mark";
    ASSERT_NE(ActivityIndicator::Instance(), nullptr);
}

TEST_F(SplashTest, AMissingOrUnreadableImageShowsTheBackground)
{
    // No image is written to the bundle. The splash must still come up, just without an image.
    m_Application->Launch();
    ASSERT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_FALSE(SplashScreen::Instance()->HasImage());
    EXPECT_EQ(At(0.5, 0.5), kBlack);
}

TEST_F(SplashTest, ImagesThatAreNotSoundPngFilesAreRefusedWithOneLine)
{
    std::vector<uint8_t> valid;
    {
        // The splash does not look for this name; the file only supplies well-formed bytes, half
        // of which make the truncated case below.
        WriteImage("valid.png", kQuadrants, 2, 2);
        std::ifstream file(m_Bundle.File("valid.png"), std::ios::binary);
        valid.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // A header that declares 100000 by 100000 pixels.
    std::vector<uint8_t> huge = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    1,   0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0};
    // A PNG chunk's checksum covers its type and data but not its length: skipping the 8 byte
    // signature and the 4 byte length gives offset 12, and 4 + 13 bytes give 17. With a wrong
    // checksum the file could be refused for that alone, and the declared size would go untested.
    const uint32_t crc = CRC32(huge.data() + 12, 17);
    // PNG stores numbers with the highest byte first, so the shifts run 24, 16, 8, 0.
    for (int shift = 24; shift >= 0; shift -= 8)
        huge.push_back(static_cast<uint8_t>(crc >> shift));
    // Each file fails at a different stage: no PNG signature, data that breaks off halfway, and a
    // well-formed header whose RGBA pixels would need 100000 * 100000 * 4 bytes, about 40 GB.
    const std::vector<std::vector<uint8_t>> files = {
        std::vector<uint8_t>{'n', 'o', 't', ' ', 'p', 'n', 'g'},
        std::vector<uint8_t>(valid.begin(), valid.begin() + valid.size() / 2),
        huge,
    };
    for (const std::vector<uint8_t>& bytes : files)
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the splash reads the file. Each pass overwrites the same name.
        std::ofstream(m_Bundle.File("LaunchImage-700.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A new capture for each file keeps the count of 1 from including the lines of earlier
        // passes.
        LogMessageCapture log;
        // The application is never launched here; creating the splash directly lets one test try
        // several files in turn.
        CreateSplashScreen(m_Controller->GetWindow());
        EXPECT_FALSE(SplashScreen::Instance()->HasImage());
        EXPECT_EQ(log.CountContaining("cannot be shown"), 1u);
        DestroySplashScreen();
    }
}
}  // namespace splashtests
