// A small menu scene of its own, played headless by the player program with scripted taps and heard
// in its mix: one button sends UI command 6, which starts the menu music (a 250 Hz tone); a second
// sends UI command 1, which fades that track out over half a second before the level track (a
// 400 Hz tone) follows, and carries a UI-event sound (a 1 kHz tone) on its command.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace menusoundmixtests
{
using testsupport::ProgramRun;
using testsupport::RunProgram;

const std::string kDemoFolder = std::filesystem::path(START_SCREEN_DESCRIPTION).parent_path().string();
const std::string kLevel = kDemoFolder + "/contraption-level.json";

constexpr int kMenuTapFrame = 20;
constexpr int kRestartTapFrame = 60;
constexpr int kFrames = 130;
// The fade and the level track's delay in frames of 0.02 s.
constexpr int kFadeFrames = 25;
constexpr int kLevelTrackDelayFrames = 35;

// A mono 8-bit 8 kHz WAV of a flat sine, as hex text for an AudioClip's data.
std::string ToneClipHex(double frequency, double seconds)
{
    const int samples = int(8000 * seconds);
    std::string bytes;
    auto put32 = [&bytes](uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xff)); };
    auto put16 = [&bytes](uint16_t v) { bytes.push_back(char(v & 0xff)); bytes.push_back(char(v >> 8)); };
    bytes += "RIFF";
    put32(uint32_t(36 + samples));
    bytes += "WAVEfmt ";
    put32(16), put16(1), put16(1), put32(8000), put32(8000), put16(1), put16(8);
    bytes += "data";
    put32(uint32_t(samples));
    for (int i = 0; i < samples; ++i)
        bytes.push_back(char(int(std::lround(128 + 100 * std::sin(2 * 3.14159265358979 * frequency * i / 8000)))));
    std::string hex;
    char digits[3];
    for (unsigned char byte : bytes)
        std::snprintf(digits, sizeof digits, "%02x", byte), hex += digits;
    return hex;
}

std::string Script(const std::string& name)
{
    return R"({"class": "MonoScript", "id": ")" + name + R"(.script", "fields": {"m_Name": ")" + name + R"(", "m_ClassName": ")" + name +
           R"(", "m_AssemblyName": "GameScripts.dll"}})";
}

// A button at (x, 0) of the interface camera's view whose press sends UI command `code`.
std::string Button(const std::string& name, int x, int code, const std::string& extraComponents = "")
{
    return R"({"name": ")" + name + R"(", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [)" + std::to_string(x) +
           R"(, 0, 0]}}, {"class": "BoxCollider", "fields": {"m_Size": [4, 4, 1]}},
      {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiWidget.script"}, "feedback": false,
       "eventBinding": {"eventType": {"typeName": "UiEvent"}, "parameters": [{"intValue": )" +
           std::to_string(code) + "}]}}}" + extraComponents + "]}";
}

std::string LoopingTrack(const std::string& id, const std::string& clip)
{
    return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "components": [{"class": "Transform"},
      {"class": "AudioSource", "fields": {"m_audioClip": {"ref": ")" + clip + R"("}, "m_PlayOnAwake": false, "Loop": true}}]})";
}

std::string Clip(const std::string& id, const std::string& hex)
{
    return R"({"class": "AudioClip", "id": ")" + id + R"(", "fields": {"m_Name": ")" + id + R"(", "m_AudioData": ")" + hex + R"("}})";
}

std::string SceneDescription()
{
    return R"({
 "mainData": {
  "name": "MenuSound",
  "objects": [
   {"jsonItems": ")" + kLevel + R"(", "at": "/mainData/objects", "exceptClasses": ["MonoManager", "ResourceManager"]},
   {"class": "MonoManager", "fields": {"m_AssemblyNames": ["ZelvoEngine.dll", "GameScripts.dll"], "m_Scripts": [
    {"jsonItems": ")" + kLevel + R"(", "at": "/mainData/objects/[class=MonoManager]/fields/m_Scripts"},
    {"ref": "UiEventHub.script"}, {"ref": "MusicManager.script"}, {"ref": "UiEventSound.script"}]}},
   {"class": "ResourceManager", "fields": {"m_Container": [
    {"jsonItems": ")" + kLevel + R"(", "at": "/mainData/objects/[class=ResourceManager]/fields/m_Container"},
    {"first": "music/menu", "second": {"ref": "menuTrack"}}, {"first": "music/level", "second": {"ref": "levelTrack"}}]}},
   )" + Script("UiEventHub") + ",\n   " + Script("MusicManager") + ",\n   " + Script("UiEventSound") + R"(
  ],
  "gameObjects": [
   {"jsonFile": ")" + kLevel + R"(", "at": "/mainData/gameObjects/[name=Boot]"},
   {"name": "Interface Camera", "fields": {"m_Tag": 20000}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
    {"class": "Camera", "fields": {"m_ClearFlags": 2, "m_BackGroundColor": [0, 0, 0, 1], "orthographic": true, "orthographic size": 10, "near clip plane": 0.3, "far clip plane": 100}}]},
   {"name": "Hub", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiEventHub.script"}}}]},
   {"name": "Music", "components": [{"class": "Transform"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "MusicManager.script"},
    "Library": {"musicTrack3": {"BundleName": "", "AssetName": "Music/Menu"}, "musicTrack4": {"BundleName": "", "AssetName": "Music/Level"}}}}]},
   )" + Button("MenuButton", -5, 6) + ",\n   " +
           Button("RestartButton", 5, 1, R"(, {"class": "AudioSource", "fields": {"m_audioClip": {"ref": "pressClip"}, "m_PlayOnAwake": false}},
      {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "UiEventSound.script"}, "EventCode": 1}})") + R"(
  ]
 },
 "levels": [],
 "defaultResources": {"jsonFile": ")" + kLevel + R"(", "at": "/defaultResources"},
 "sharedAssets": [
  {
   "objects": [
    )" + Clip("menuClip", ToneClipHex(250, 0.5)) + ",\n    " + Clip("levelClip", ToneClipHex(400, 0.5)) + ",\n    " +
           Clip("pressClip", ToneClipHex(1000, 0.2)) + R"(
   ],
   "gameObjects": [
    )" + LoopingTrack("menuTrack", "menuClip") + ",\n    " + LoopingTrack("levelTrack", "levelClip") + R"(
   ]
  },
  {"jsonFile": ")" + kLevel + R"(", "at": "/sharedAssets/0"}
 ]
})";
}

// The mix: 48,000 stereo frames of two 32-bit floats a second after a 44-byte header, 960 a game frame.
size_t MixOffset(int frame) { return 44 + size_t(frame) * 960 * 8; }

// The left channel's amplitude at `frequency` over those game frames (a single-bin Fourier sum).
double ToneLevel(const std::string& mix, int firstFrame, int endFrame, double frequency)
{
    const double step = 2 * 3.14159265358979 * frequency / 48000;
    double re = 0, im = 0;
    size_t count = 0;
    for (size_t at = MixOffset(firstFrame); at + 8 <= MixOffset(endFrame) && at + 8 <= mix.size(); at += 8, ++count)
    {
        float sample = 0;
        std::memcpy(&sample, mix.data() + at, 4);
        re += sample * std::cos(step * double(count));
        im += sample * std::sin(step * double(count));
    }
    return count == 0 ? 0.0 : std::sqrt(re * re + im * im) / double(count);
}

class MenuSoundMixTest : public ::testing::Test
{
protected:
    std::string PlayedMix()
    {
        const std::string description = m_Folder.File("menu-sound.json");
        std::ofstream(description) << SceneDescription();
        const std::string bundle = m_Folder.File("MenuSound");
        const ProgramRun compiled = RunProgram({SCENE_COMPILER_PROGRAM, description, bundle + "/Data"}, m_Folder.Path(), {});
        EXPECT_EQ(compiled.exitCode, 0) << compiled.output;
        const std::string home = m_Folder.File("home");
        const std::string wav = m_Folder.File("mix.wav");
        // Window pixels: 32 a unit around the centre (480, 320).
        const ProgramRun played = RunProgram({PLAYER_PROGRAM, "--headless", "--frames", std::to_string(kFrames), "--audio-wav", wav,
                                              "--bundle", bundle, "-fixedDeltaTime", "0.02",
                                              "--tap", std::to_string(kMenuTapFrame), "320", "320",
                                              "--tap", std::to_string(kRestartTapFrame), "640", "320"},
                                             m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
        EXPECT_EQ(played.exitCode, 0) << played.output;
        EXPECT_EQ(played.output.find("Exception"), std::string::npos) << played.output;
        std::string mix;
        EXPECT_TRUE(testsupport::ReadFileBytes(wav, mix));
        return mix;
    }

    testsupport::TempDirectory m_Folder;
};

TEST_F(MenuSoundMixTest, AButtonsUiEventSoundIsHeardAndTheMusicFadesOverHalfASecond)
{
    const std::string mix = PlayedMix();
    ASSERT_GE(mix.size(), MixOffset(kFrames - 2));
    const int tap = kRestartTapFrame;

    // Silence before the first button; the menu tone from it on, alone.
    EXPECT_LT(ToneLevel(mix, 2, kMenuTapFrame, 250), 0.002);
    const double full = ToneLevel(mix, kMenuTapFrame + 4, tap, 250);
    EXPECT_GT(full, 0.05) << "the menu music";
    EXPECT_LT(ToneLevel(mix, kMenuTapFrame + 4, tap, 1000), 0.002) << "no press sound before the press";
    EXPECT_LT(ToneLevel(mix, kMenuTapFrame + 4, tap, 400), 0.002);

    // The second button's UI-event sound in the frames after its press.
    EXPECT_GT(ToneLevel(mix, tap + 1, tap + 9, 1000), 0.05) << "the button's UI-event sound";

    // The fade: a linear fall to nothing over 25 frames from the frame after the press (a four-frame
    // window centred k frames after the press holds about 1 - (k - 1) / 25 of the level; a fade of
    // 20 frames would be 0.1 of it lower halfway), then silence until the level track.
    for (int k : {4, 12, 20})
    {
        const double expected = full * (1.0 - double(k - 1) / kFadeFrames);
        const double heard = ToneLevel(mix, tap + k - 2, tap + k + 2, 250);
        EXPECT_NEAR(heard, expected, full * 0.05) << k << " frames into the fade";
    }
    EXPECT_LT(ToneLevel(mix, tap + kFadeFrames + 2, tap + kLevelTrackDelayFrames - 2, 250), 0.002) << "faded out";
    EXPECT_LT(ToneLevel(mix, tap + kFadeFrames + 2, tap + kLevelTrackDelayFrames - 2, 400), 0.002) << "the level track waits";
    EXPECT_GT(ToneLevel(mix, tap + kLevelTrackDelayFrames + 3, kFrames - 2, 400), 0.05) << "the level track follows";
    EXPECT_LT(ToneLevel(mix, tap + kLevelTrackDelayFrames + 3, kFrames - 2, 250), 0.002);
}

// The demo itself: its menu music (250 Hz) comes from its sound bundle, which the compile writes
// into the data folder (the same bundle written by the bundle writer with the menu's name on the
// running tone, 500 Hz, makes the menu play that), and its drawer button's UI event sounds a 700 Hz
// tone.
TEST_F(MenuSoundMixTest, TheDemoMenusMusicComesFromItsSoundBundleAndItsDrawerButtonSoundsItsUiEvent)
{
    constexpr int kDrawerTapFrame = 80, kDemoFrames = 100;
    const std::string game = m_Folder.File("Game");
    const std::string bundle = game + "/Data/Raw/Bundles/DemoSounds.bundle";
    const ProgramRun compiled = RunProgram({SCENE_COMPILER_PROGRAM, kDemoFolder + "/game.json", game + "/Data"}, m_Folder.Path(), {});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    ASSERT_TRUE(std::filesystem::is_regular_file(bundle));
    const auto playedMix = [&](const std::string& name) {
        const std::string home = m_Folder.File("home");
        const std::string wav = m_Folder.File(name);
        const ProgramRun played = RunProgram({PLAYER_PROGRAM, "--headless", "--frames", std::to_string(kDemoFrames), "--audio-wav", wav,
                                              "--bundle", game, "-fixedDeltaTime", "0.02", "--tap", std::to_string(kDrawerTapFrame), "896", "48"},
                                             m_Folder.Path(), {"XDG_DATA_HOME=" + home, "HOME=" + home});
        EXPECT_EQ(played.exitCode, 0) << played.output;
        EXPECT_EQ(played.output.find("rror"), std::string::npos) << played.output;
        std::string mix;
        EXPECT_TRUE(testsupport::ReadFileBytes(wav, mix));
        return mix;
    };
    const std::string mix = playedMix("demo.wav");
    ASSERT_GE(mix.size(), MixOffset(kDemoFrames - 2));
    EXPECT_GT(ToneLevel(mix, kDrawerTapFrame - 20, kDrawerTapFrame, 250), 0.05) << "the menu music";
    EXPECT_LT(ToneLevel(mix, kDrawerTapFrame - 20, kDrawerTapFrame, 700), 0.002) << "no tone before the press";
    EXPECT_GT(ToneLevel(mix, kDrawerTapFrame + 1, kDrawerTapFrame + 9, 700), 0.05) << "the button's UI-event sound";
    EXPECT_LT(ToneLevel(mix, kDrawerTapFrame + 14, kDemoFrames - 2, 700), 0.002) << "played once";

    std::string description;
    ASSERT_TRUE(testsupport::ReadFileBytes(kDemoFolder + "/sound-bundle.json", description));
    const std::string menuAsset = R"("Music/Menu", "asset": {"ref": "menuTone"})";
    ASSERT_NE(description.find(menuAsset), std::string::npos);
    description.replace(description.find(menuAsset), menuAsset.size(), R"("Music/Menu", "asset": {"ref": "runningTone"})");
    const std::string swapped = m_Folder.File("swapped-bundle.json");
    std::ofstream(swapped) << description;
    const ProgramRun rewritten = RunProgram({BUNDLE_WRITER_PROGRAM, swapped, bundle}, m_Folder.Path(), {});
    ASSERT_EQ(rewritten.exitCode, 0) << rewritten.output;
    const std::string swappedMix = playedMix("swapped.wav");
    ASSERT_GE(swappedMix.size(), MixOffset(kDrawerTapFrame));
    EXPECT_GT(ToneLevel(swappedMix, kDrawerTapFrame - 20, kDrawerTapFrame, 500), 0.05) << "the bundle's menu music";
    EXPECT_LT(ToneLevel(swappedMix, kDrawerTapFrame - 20, kDrawerTapFrame, 250), 0.002);
}
}  // namespace menusoundmixtests
