// The system's libavcodec, opened at run time: found here (the test machine installs it), of the
// headers' major versions, turned off by the tests' switch, and never a library the program links.

#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Media/AvCodecLibrary.h"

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
}  // namespace
