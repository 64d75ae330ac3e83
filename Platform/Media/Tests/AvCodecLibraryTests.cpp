// The system's libavcodec, opened at run time: found here (the test machine installs it), of the
// headers' major versions, turned off by the tests' switch or the environment, not used when its
// major version is another (one line saying why), and never a library the program links.

#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Media/AvCodecLibrary.h"
#include "Platform/Media/H264Decoder.h"
#include "Platform/Media/MovieFile.h"
#include "Platform/Media/Tests/MediaNotes.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/VideoFixtures/EncodedVideos.h"

namespace
{
// The libraries the program itself names to the loader (what ldd lists first).
std::vector<std::string> NeededLibraries()
{
    const char* strings = nullptr;
    for (const ElfW(Dyn)* entry = _DYNAMIC; entry->d_tag != DT_NULL; ++entry)
    {
        if (entry->d_tag == DT_STRTAB)
            strings = reinterpret_cast<const char*>(entry->d_un.d_ptr);
    }
    std::vector<std::string> needed;
    for (const ElfW(Dyn)* entry = _DYNAMIC; strings != nullptr && entry->d_tag != DT_NULL; ++entry)
    {
        if (entry->d_tag == DT_NEEDED)
            needed.emplace_back(strings + entry->d_un.d_val);
    }
    return needed;
}

TEST(AvCodecLibraryTest, LoadsTheSystemsLibraryOfTheHeadersVersionsUnlessTurnedOff)
{
    const media::AvCodecCalls* calls = media::AvCodec();
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(calls->avcodec_version() >> 16, unsigned(LIBAVCODEC_VERSION_MAJOR));
    EXPECT_EQ(calls->avutil_version() >> 16, unsigned(LIBAVUTIL_VERSION_MAJOR));
    EXPECT_NE(calls->avcodec_find_decoder(AV_CODEC_ID_H264), nullptr);
    EXPECT_STREQ(calls->avcodec_profile_name(AV_CODEC_ID_H264, FF_PROFILE_H264_HIGH_10), "High 10");
    EXPECT_EQ(media::AvCodec(), calls);

    media::TurnOffAvCodec(true);
    EXPECT_EQ(media::AvCodec(), nullptr);
    media::TurnOffAvCodec(false);
    EXPECT_EQ(media::AvCodec(), calls);
}

TEST(AvCodecLibraryTest, NoLibraryOfTheProgramLinksIt)
{
    const std::vector<std::string> needed = NeededLibraries();
    ASSERT_FALSE(needed.empty());
    for (const std::string& name : needed)
    {
        EXPECT_EQ(name.find("libavcodec"), std::string::npos) << name;
        EXPECT_EQ(name.find("libavutil"), std::string::npos) << name;
    }
}
// In a process of its own (the test below starts it): the library is not used, one line says why
// however often it is asked for, and video decodes through OpenH264.
TEST(AvCodecLibraryTest, DISABLED_NotUsedAsTheChildWasTold)
{
    const char* says = std::getenv("AVCODEC_TEST_SAYS");
    ASSERT_NE(says, nullptr) << "started by the test below";
    const MediaNotes notes;
    EXPECT_EQ(media::AvCodec(), nullptr);
    EXPECT_EQ(media::AvCodec(), nullptr);
    const std::shared_ptr<const media::MovieFile> movie = media::ReadMovieFile(testsupport::EncodedVideoPath("high-bframes"));
    ASSERT_NE(movie, nullptr);
    media::H264Decoder decoder;
    std::string error;
    EXPECT_TRUE(decoder.Open(*movie->video, error)) << error;
    EXPECT_EQ(notes.Lines(), (std::vector<std::string>{says, "H.264 video decodes through OpenH264 2.3.1, on one thread"}));
}

TEST(AvCodecLibraryTest, NotUsedWhenTurnedOffOrOfAnotherMajorVersion)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string library = "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR);
    const std::string util = std::to_string(LIBAVUTIL_VERSION_MAJOR);
    struct Case
    {
        const char* what;
        std::vector<std::string> environment;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"turned off", {"ZELVO_VIDEO_DECODER=openh264"}, library + ": not used: ZELVO_VIDEO_DECODER=openh264"},
        {"another version", {std::string("LD_LIBRARY_PATH=") + FAKE_AVCODEC_FOLDER},
         library + ": not used: its major version is 60 (libavutil's " + util + "), the program's headers are of " +
             std::to_string(LIBAVCODEC_VERSION_MAJOR) + " (" + util + ")"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        testsupport::TempDirectory folder;
        std::vector<std::string> environment = c.environment;
        environment.push_back("AVCODEC_TEST_SAYS=" + c.says + "; H.264 video decodes through OpenH264");
        const testsupport::ProgramRun run = testsupport::RunProgram(
            {self, "--gtest_also_run_disabled_tests", "--gtest_filter=AvCodecLibraryTest.DISABLED_NotUsedAsTheChildWasTold"},
            folder.Path(), environment);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
    }
}
}  // namespace
