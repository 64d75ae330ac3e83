// The shell's state around the engine: the screen size and orientation it
// reports, the engine's preference store over the user defaults, and the
// main program's switches.

#include <gtest/gtest.h>

#include "Classes/EngineEntryPoints.h"
#include "Classes/EnginePreferenceStore.h"
#include "Classes/PlayerOptions.h"
#include "Classes/ShellScreen.h"
#include "Platform/UIKit/UserDefaults.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/ProcessState/PreferenceStore.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "TestSupport/TempDirectory.h"

namespace
{
// The screen state is shared by the whole process, so it is reset both before and after each test;
// otherwise a request or size set in one test would steer the next.
class ShellScreenTest : public ::testing::Test
{
protected:
    ShellScreenTest() { ResetShellScreen(); }
    ~ShellScreenTest() override { ResetShellScreen(); }
    // Gives the live state by reference: tests write requests through it and read back what the
    // shell made of them.
    ShellScreenState& State() { return GetShellScreenState(); }
};

// Orientations 1 and 2 belong to a tall surface, 3 and 4 to a wide one. A mismatch is corrected to
// 1 -> 3, 2 -> 4, 3 -> 2 and 4 -> 1, so correcting twice does not lead back to the start: 1
// becomes 3 on a wide surface, and 3 becomes 2 on a tall one. Matching values, and those outside 1
// to 4, stay.
TEST_F(ShellScreenTest, TheSurfaceShapeCorrectsTheOrientation)
{
    const struct
    {
        int width, height, orientation, corrected;
    } cases[] = {{1024, 768, 1, 3}, {1024, 768, 2, 4}, {768, 1024, 4, 1}, {768, 1024, 3, 2},
                 {768, 1024, 1, 1}, {1024, 768, 0, 0}, {768, 1024, 5, 5}};
    for (const auto& c : cases)
    {
        // The rows run on one state without a reset, so each result has to come from the arguments
        // and not from the row before.
        SetSystemScreenSize(c.width, c.height, c.orientation);
        EXPECT_EQ(State().currentOrientation, c.corrected) << c.width << "x" << c.height << " " << c.orientation;
    }
}

TEST_F(ShellScreenTest, ARequestFollowsTheOrientationAndOverridesTheScreenSize)
{
    // The request is wide and the surface set next is tall. The request's sides are exchanged,
    // 1024 x 768 becoming 768 x 1024, and the result is also the current size.
    State().requestedWidth = 1024;
    State().requestedHeight = 768;
    SetSystemScreenSize(768, 1024, 1);
    EXPECT_EQ(State().requestedWidth, 768);
    EXPECT_EQ(State().requestedHeight, 1024);
    EXPECT_EQ(State().currentWidth, 768);
    EXPECT_EQ(State().currentHeight, 1024);
    int width = 0, height = 0;
    GetMainViewSurfaceSize(&width, &height);
    EXPECT_EQ(width, 768);

    // No request: the screen follows the surface, and the requested rendering size is the screen's.
    State().requestedWidth = 0;
    State().requestedHeight = 0;
    // Wide with orientation 3 already fits, so no correction takes part in this step.
    SetSystemScreenSize(640, 480, 3);
    GetRequestedRenderingSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // With no request standing, the answer follows the latest rendering size, 320 x 240, and no
    // longer the surface's 640 x 480.
    SetRenderingScreenSize(320, 240);
    GetRequestedRenderingSize(&width, &height);
    EXPECT_EQ(width, 320) << "the back buffer's size is the screen's";
}

TEST(ShellScreen, TheRenderingSizeBecomesTheCamerasWindow)
{
    // The camera manager exists only between start and stop, so the size has to be set inside that
    // span to reach its window.
    StartCameraServices();
    SetRenderingScreenSize(320, 240);
    EXPECT_EQ(GetCameraManager()->GetWindowRect(), Rectf(0, 0, 320, 240));
    StopCameraServices();
    // Without a camera manager the size is only stored.
    SetRenderingScreenSize(640, 480);
    // Confirms that the call above really ran without a manager, which is the case it is meant to
    // cover.
    EXPECT_EQ(GetCameraManager(), nullptr);
}

TEST(EngineSettings, AnswersWithoutSettingsAreThoseOfFreshSettings)
{
    // The sample count is held between 0 and 4: 8 comes back as 4, -1 as 0, and 2 passes
    // unchanged.
    EXPECT_EQ(GetDisplayMSAASamples(8), 4);
    EXPECT_EQ(GetDisplayMSAASamples(-1), 0);
    EXPECT_EQ(GetDisplayMSAASamples(2), 2);
    EXPECT_TRUE(IsRenderingAPIAllowed(4));
    EXPECT_TRUE(Use32BitDisplayBuffer());
    EXPECT_EQ(GetDisplayLinkTargetFrameRate(), 30) << "no target frame rate set: 30 per second";
}

// Each test has a folder of its own, and Path() gives the same file throughout one test, so a
// second UserDefaults can open what the first one wrote.
class PreferenceStoreTest : public ::testing::Test
{
protected:
    std::string Path() const { return m_Folder.File("defaults.json"); }

    testsupport::TempDirectory m_Folder;
};

TEST_F(PreferenceStoreTest, KeysWithAtSignsAndKindsOfValues)
{
    uikit::UserDefaults defaults;
    std::string error;
    // The file has not been written yet at this point; opening must succeed all the same and start
    // with no values.
    ASSERT_TRUE(defaults.Open(Path(), error));
    EnginePreferenceStore store(defaults);
    // Written and read through the store under two spellings, then looked up in the defaults
    // directly, because the store alone could not show which key was really used.
    store.WritePreference("player@level", "7");
    EXPECT_EQ(store.ReadPreference("player_level", ""), "7") << "the at sign is stored as an underscore";
    EXPECT_TRUE(defaults.Get("player_level").has_value());
    EXPECT_FALSE(defaults.Get("player@level").has_value());

    // Set on the defaults and not through the store, to get kinds of values that the store's text
    // call would not write. Each read below passes a fallback that differs from the stored value,
    // so a refused conversion shows: 1.5 gives -1 and not 1, while true gives 1.
    defaults.Set("count", int64_t(12));
    defaults.Set("scale", 1.5);
    defaults.Set("flag", true);
    EXPECT_EQ(store.GetPreferenceInt("count", -1), 12);
    EXPECT_EQ(store.GetPreferenceInt("scale", -1), -1) << "a number with a fraction is not an integer";
    EXPECT_EQ(store.GetPreferenceInt("flag", -1), 1);
    EXPECT_EQ(store.GetPreferenceInt("player_level", -1), -1) << "a text is not a number";
    EXPECT_EQ(store.ReadPreference("count", "default"), "default") << "a number is not a text";
    EXPECT_EQ(store.ReadPreference("never written", "default"), "default");
}

// The inner block plays the first run. Its store and defaults are gone when it ends, so what the
// second part reads can only come from the file.
TEST_F(PreferenceStoreTest, PreferencesWrittenThroughTheEngineSurviveARestart)
{
    {
        uikit::UserDefaults defaults;
        std::string error;
        ASSERT_TRUE(defaults.Open(Path(), error));
        EnginePreferenceStore store(defaults);
        // The engine keeps a plain pointer to this local store. It has to be set back to null
        // before the block ends, or later preference calls would use a destroyed object.
        SetPreferenceStore(&store);
        SetPreferenceBool("StatsDone", true);
        SetPreferenceInt("ZelvoGraphicsQuality", 3);
        // Brings the values to the file, and has to come before the defaults are opened again
        // below.
        store.SynchronizePreferences();
        SetPreferenceStore(nullptr);
    }
    uikit::UserDefaults reopened;
    std::string error;
    ASSERT_TRUE(reopened.Open(Path(), error));
    EnginePreferenceStore store(reopened);
    SetPreferenceStore(&store);
    // The fallbacks false and 0 differ from the values written, so a lost key fails the check.
    EXPECT_TRUE(GetPreferenceBool("StatsDone", false));
    EXPECT_EQ(GetPreferenceInt("ZelvoGraphicsQuality", 0), 3);
    SetPreferenceStore(nullptr);
}

// The argument counts are written out by hand and must match the array lengths, program name
// included: 15 here. A count too small would hide the last switches, one too large would read past
// the array.
TEST(PlayerOptions, OurSwitchesAndTheEnginesPassThrough)
{
    // -fixedDeltaTime, with a single dash, is one of the engine's own switches; it is accepted
    // together with its value, and the parsing goes on behind it.
    const char* const arguments[] = {"player", "--headless", "--frames", "60", "-fixedDeltaTime", "0.02",
                                     "--png", "out", "--screenshot", "7", "shot.png", "--bundle", "Demo",
                                     "--frame-digests", "digests"};
    PlayerOptions options;
    std::string error;
    ASSERT_TRUE(ParsePlayerOptions(15, arguments, options, error)) << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 60);
    EXPECT_EQ(options.pngFolder, "out");
    EXPECT_EQ(options.frameDigestFile, "digests");
    EXPECT_EQ(options.screenshotFrame, 7);
    EXPECT_EQ(options.screenshotFile, "shot.png");
    EXPECT_EQ(options.bundle, "Demo");

    // A repeated --tap adds to the list, which keeps the order of the command line and not that of
    // the frames: frame 5 comes before frame 2. Switches may stand between the two.
    const char* const tapped[] = {"player", "--tap", "5", "480", "32.5", "--bundle", "b", "--tap", "2", "0", "0"};
    PlayerOptions taps;
    ASSERT_TRUE(ParsePlayerOptions(11, tapped, taps, error)) << error;
    ASSERT_EQ(taps.taps.size(), 2u);
    EXPECT_EQ(taps.taps[0].frame, 5);
    EXPECT_EQ(taps.taps[0].x, 480.0);
    EXPECT_EQ(taps.taps[0].y, 32.5);
    EXPECT_EQ(taps.taps[1].frame, 2);
    EXPECT_EQ(taps.bundle, "b");

    const char* const networked[] = {"player", "--net-connect", "127.0.0.1:25000", "--bundle", "b"};
    PlayerOptions client;
    ASSERT_TRUE(ParsePlayerOptions(5, networked, client, error)) << error;
    // The text is split at the colon into a host and a port number.
    EXPECT_EQ(client.netConnectHost, "127.0.0.1");
    EXPECT_EQ(client.netConnectPort, 25000);
    const char* const serving[] = {"player", "--net-server", "25000", "--bundle", "b"};
    PlayerOptions server;
    ASSERT_TRUE(ParsePlayerOptions(5, serving, server, error)) << error;
    EXPECT_EQ(server.netServerPort, 25000);
    // An empty master host is how a server that is not listed anywhere is told from one started
    // with --net-master.
    EXPECT_TRUE(server.netMasterHost.empty());
    const char* const listed[] = {"player", "--net-server", "25000", "--net-master", "127.0.0.1:23466", "--bundle", "b"};
    PlayerOptions lister;
    ASSERT_TRUE(ParsePlayerOptions(7, listed, lister, error)) << error;
    EXPECT_EQ(lister.netMasterHost, "127.0.0.1");
    EXPECT_EQ(lister.netMasterPort, 23466);
    // The order is start frame, x and y of the first point, x and y of the second, then the number
    // of frames. With no word behind them the drag is a touch, so mouse stays false.
    const char* const dragged[] = {"player", "--drag", "9", "10", "20.5", "300", "40", "6", "--bundle", "b"};
    PlayerOptions drags;
    ASSERT_TRUE(ParsePlayerOptions(10, dragged, drags, error)) << error;
    ASSERT_EQ(drags.drags.size(), 1u);
    EXPECT_EQ(drags.drags[0].frame, 9);
    EXPECT_EQ(drags.drags[0].y0, 20.5);
    EXPECT_EQ(drags.drags[0].x1, 300.0);
    EXPECT_EQ(drags.drags[0].y1, 40.0);
    EXPECT_EQ(drags.drags[0].frames, 6);
    EXPECT_FALSE(drags.drags[0].mouse);
    EXPECT_EQ(drags.bundle, "b");
    // The optional word belongs to --drag only when it is there; the parser must go on with
    // --bundle right behind it.
    const char* const moused[] = {"player", "--drag", "9", "10", "20", "300", "40", "6", "mouse", "--bundle", "b"};
    PlayerOptions mouseDrags;
    ASSERT_TRUE(ParsePlayerOptions(11, moused, mouseDrags, error)) << error;
    ASSERT_EQ(mouseDrags.drags.size(), 1u);
    EXPECT_TRUE(mouseDrags.drags[0].mouse);
    EXPECT_FALSE(mouseDrags.drags[0].quick);
    EXPECT_EQ(mouseDrags.bundle, "b");
    // The two words in either order.
    const char* const quick[] = {"player", "--drag", "9", "10", "20", "300", "40", "6", "quick", "mouse", "--bundle", "b",
                                 "--drag", "12", "1", "2", "3", "4", "5", "quick"};
    PlayerOptions quickDrag;
    ASSERT_TRUE(ParsePlayerOptions(20, quick, quickDrag, error)) << error;
    ASSERT_EQ(quickDrag.drags.size(), 2u);
    EXPECT_TRUE(quickDrag.drags[0].quick);
    EXPECT_TRUE(quickDrag.drags[0].mouse);
    // This drag ends the arguments, so the search for a further word has to stop at the count.
    EXPECT_TRUE(quickDrag.drags[1].quick);
    EXPECT_FALSE(quickDrag.drags[1].mouse);
    const char* const pressed[] = {"player", "--key", "12", "escape", "--bundle", "b", "--key", "3", "return",
                                   "--text", "7", "name@example.com", "--key", "8", "backspace"};
    PlayerOptions keys;
    ASSERT_TRUE(ParsePlayerOptions(15, pressed, keys, error)) << error;
    // Keys and texts go to separate lists, each in command-line order. The --text between two
    // --key switches therefore leaves no gap: backspace is the third key.
    ASSERT_EQ(keys.keys.size(), 3u);
    EXPECT_EQ(keys.keys[0].frame, 12);
    EXPECT_EQ(keys.keys[0].name, "escape");
    EXPECT_EQ(keys.keys[1].frame, 3);
    EXPECT_EQ(keys.keys[1].name, "return");
    EXPECT_EQ(keys.keys[2].name, "backspace");
    ASSERT_EQ(keys.texts.size(), 1u);
    EXPECT_EQ(keys.texts[0].frame, 7);
    EXPECT_EQ(keys.texts[0].text, "name@example.com");

    // The frames --png writes: all by default, else only those listed.
    const char* const listedFrames[] = {"player", "--png", "out", "--png-frames", "3,30-31,64", "--bundle", "b"};
    PlayerOptions some;
    ASSERT_TRUE(ParsePlayerOptions(7, listedFrames, some, error)) << error;
    // Ranges include both ends. Each listed frame is tested with its neighbours where they are not
    // listed themselves, so 30-31 must leave out 29 and 32.
    for (const auto& [frame, written] : std::vector<std::pair<long, bool>>{
             {1, false}, {2, false}, {3, true}, {4, false}, {29, false}, {30, true}, {31, true}, {32, false}, {64, true}, {65, false}})
        EXPECT_EQ(WritesPngFrame(some, frame), written) << frame;
    // Uses the options of the first command line above, which has --png but no list. 2147483646 is
    // the largest frame number accepted.
    EXPECT_TRUE(WritesPngFrame(options, 1) && WritesPngFrame(options, 2147483646)) << "every frame without the list";

    // Each row must fail with the given piece of text in its message. Switches take the following
    // arguments as they come: in --tap 3 10 --bundle b the word --bundle is read as the y value,
    // so the complaint is about the point, while --tap 3 10 at the end of the line is short of
    // arguments and gets the other message. The frame limit 2147483646 is one below the largest
    // 32-bit integer, which leaves room for the frame after it.
    const struct
    {
        std::vector<const char*> arguments;
        const char* reason;
    } refused[] = {
        {{"player", "--png", "o", "--png-frames", "3-", "--bundle", "b"}, "--png-frames needs frame numbers from 1 to 2147483646"},
        {{"player", "--png", "o", "--png-frames", "5-4", "--bundle", "b"}, "ranges first-last separated by commas, not \"5-4\""},
        {{"player", "--png", "o", "--png-frames", "0,2", "--bundle", "b"}, "--png-frames needs frame numbers"},
        {{"player", "--png", "o", "--png-frames", "1,,2", "--bundle", "b"}, "--png-frames needs frame numbers"},
        {{"player", "--png", "o", "--png-frames", "1,", "--bundle", "b"}, "--png-frames needs frame numbers"},
        {{"player", "--png", "o", "--png-frames", "-3", "--bundle", "b"}, "--png-frames needs frame numbers"},
        {{"player", "--png", "o", "--png-frames"}, "--png-frames needs a value"},
        {{"player", "--png-frames", "1", "--bundle", "b"}, "it needs --png"},
        {{"player", "--bundle", "b", "--frame-digests"}, "--frame-digests needs a value"},
        {{"player", "--frames", "0", "--bundle", "b"}, "from 1 to"},
        {{"player", "--frames", "12x", "--bundle", "b"}, "from 1 to"},
        {{"player", "--frames"}, "needs a value"},
        {{"player", "--screenshot", "0", "shot.png", "--bundle", "b"}, "--screenshot needs a whole number from 1 to"},
        {{"player", "--screenshot", "3"}, "--screenshot needs a frame number and a file"},
        {{"player", "--window", "--bundle", "b"}, "unknown switch"},
        {{"player", "-fixedDeltaTime", "0.1"}, "no bundle folder"},
        {{"player", "--tap", "3", "10", "--bundle", "b"}, "--tap needs a point of two numbers"},
        {{"player", "--tap", "3", "10"}, "--tap needs a frame number and a point"},
        {{"player", "--tap", "0", "1", "2", "--bundle", "b"}, "--tap needs a whole number from 1 to"},
        {{"player", "--tap", "4", "-1", "2", "--bundle", "b"}, "of 0 or more"},
        {{"player", "--tap", "4", "1", "nan", "--bundle", "b"}, "of 0 or more"},
        {{"player", "--drag", "4", "1", "2", "3", "4", "--bundle", "b"}, "--drag needs a number of frames from 1 to"},
        {{"player", "--drag", "4", "1", "2", "3", "4"}, "--drag needs a frame number, two points"},
        {{"player", "--drag", "4", "1", "-2", "3", "4", "5", "--bundle", "b"}, "two points of numbers of 0 or more"},
        {{"player", "--drag", "4", "1", "2", "3", "4", "0", "--bundle", "b"}, "a number of frames from 1 to 2147483642, not \"0\""},
        {{"player", "--drag", "4", "1", "2", "3", "4", "2147483643", "--bundle", "b"}, "from 1 to 2147483642"},
        // Frame numbers are bounded where they are read: the frame after the largest still counts.
        {{"player", "--tap", "9223372036854775807", "10", "10", "--bundle", "b"}, "from 1 to 2147483646"},
        {{"player", "--frames", "2147483647", "--bundle", "b"}, "from 1 to 2147483646"},
        {{"player", "--screenshot", "99999999999", "shot.png", "--bundle", "b"}, "from 1 to 2147483646"},
        {{"player", "--key", "4", "--bundle", "b"}, "--key names escape (the back key), return or backspace, not \"--bundle\""},
        {{"player", "--text", "4"}, "--text needs a frame number and a text"},
        {{"player", "--text", "0", "abc", "--bundle", "b"}, "--text needs a whole number from 1 to"},
        {{"player", "--text", "4", "", "--bundle", "b"}, "--text needs a text that is not empty"},
        {{"player", "--key", "4", "space", "--bundle", "b"}, "not \"space\""},
        {{"player", "--key", "4"}, "--key needs a frame number and a key name"},
        {{"player", "--key", "0", "escape", "--bundle", "b"}, "--key needs a whole number from 1 to"},
        {{"player", "--net-server", "0", "--bundle", "b"}, "--net-server needs a port from 1 to 65535"},
        {{"player", "--net-server", "70000", "--bundle", "b"}, "--net-server needs a port from 1 to 65535"},
        {{"player", "--net-connect", "localhost", "--bundle", "b"}, "--net-connect needs <host>:<port>"},
        {{"player", "--net-connect", ":25000", "--bundle", "b"}, "--net-connect needs <host>:<port>"},
        {{"player", "--net-connect", "h:x", "--bundle", "b"}, "--net-connect needs a port"},
        {{"player", "--net-server", "1", "--net-connect", "h:2", "--bundle", "b"}, "exclude each other"},
        {{"player", "--net-master", "h:2", "--bundle", "b"}, "--net-master lists a server: it needs --net-server"},
        {{"player", "--net-server", "1", "--net-master", "h:0", "--bundle", "b"}, "--net-master needs a port"},
    };
    for (const auto& c : refused)
    {
        PlayerOptions refusedOptions;
        // Emptied so that the message of an earlier row cannot satisfy the search below.
        error.clear();
        // The count comes from the row itself, which lets rows stop in the middle of a switch.
        EXPECT_FALSE(ParsePlayerOptions(static_cast<int>(c.arguments.size()), c.arguments.data(), refusedOptions, error));
        // Searches for a fragment, so the wording around it may change without touching the table.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    const char* const help[] = {"player", "--help"};
    PlayerOptions helpOptions;
    // Help is accepted without a bundle, although other command lines lacking one are refused with
    // "no bundle folder".
    EXPECT_TRUE(ParsePlayerOptions(2, help, helpOptions, error));
    EXPECT_TRUE(helpOptions.help);
}

// All the switches are given at once, so two that wrote to the same field would leave another one
// unset. --gles2 and --metal are accepted together.
TEST(PlayerOptions, EveryFlagAndTextSwitchReachesItsOwnField)
{
    const char* const arguments[] = {"player", "-h", "--gles2", "--metal", "--threaded", "--verbose", "--debug-panel",
                                     "--audio-wav", "mix.wav", "--cloud-server", "http://127.0.0.1:9", "--bundle", "b"};
    PlayerOptions options;
    std::string error;
    ASSERT_TRUE(ParsePlayerOptions(13, arguments, options, error)) << error;
    EXPECT_TRUE(options.help && options.gles2 && options.metal && options.threaded && options.verbose &&
                options.debugPanel);
    // Not among the arguments, so it must stay false; this also shows that -h means help and not
    // headless.
    EXPECT_FALSE(options.headless);
    EXPECT_EQ(options.audioFile, "mix.wav");
    EXPECT_EQ(options.cloudServer, "http://127.0.0.1:9");
    EXPECT_EQ(options.bundle, "b");

    // --promo-server takes two values, a port and then a folder, and parsing goes on with --bundle
    // after them.
    const char* const promo[] = {"player", "--promo-server", "8080", "promo", "--bundle", "b"};
    PlayerOptions promoted;
    ASSERT_TRUE(ParsePlayerOptions(6, promo, promoted, error)) << error;
    EXPECT_EQ(promoted.promoServerPort, 8080);
    EXPECT_EQ(promoted.promoFolder, "promo");
    EXPECT_EQ(promoted.bundle, "b");

    // The same checks for the text switches: a missing value, too few values, a port of 0, and the
    // pair --promo-server and --cloud-server, which is refused even though each is complete by
    // itself.
    const struct
    {
        std::vector<const char*> arguments;
        const char* reason;
    } refused[] = {
        {{"player", "--bundle"}, "--bundle needs a value"},
        {{"player", "--bundle", "b", "--audio-wav"}, "--audio-wav needs a value"},
        {{"player", "--bundle", "b", "--promo-server", "80"}, "--promo-server needs a port and a folder"},
        {{"player", "--bundle", "b", "--promo-server", "0", "f"}, "--promo-server needs a port from 1 to 65535"},
        {{"player", "--promo-server", "80", "f", "--cloud-server", "u", "--bundle", "b"}, "exclude each other"},
    };
    for (const auto& c : refused)
    {
        PlayerOptions refusedOptions;
        // As above, a stale message must not let a row pass.
        error.clear();
        EXPECT_FALSE(ParsePlayerOptions(static_cast<int>(c.arguments.size()), c.arguments.data(), refusedOptions, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}
}  // namespace
