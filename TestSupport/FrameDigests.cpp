/*
 * Parses digest files into one string per frame and compares two of them inside a GoogleTest.
 * ExpectSameFrames reads both files through ReadFrameDigests, then walks the asked range of frames
 * up to the first mismatch.
 */
#include "TestSupport/FrameDigests.h"

#include <gtest/gtest.h>

#include <sstream>

#include "TestSupport/TempDirectory.h"

namespace testsupport {

bool ReadFrameDigests(const std::string& path, std::vector<std::string>& digests, std::string* error)
{
    digests.clear();
    std::string text;
    if (!ReadFileBytes(path, text))
    {
        if (error != nullptr)
            *error = "cannot read " + path;
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t space = line.find(' ');
        const std::string expected = std::to_string(digests.size() + 1);
        // The entries read so far give the number due: after two, the line must start with "3 "
        // and have text after the space. On failure the digests before the bad line stay in the
        // list.
        if (space == std::string::npos || line.compare(0, space, expected) != 0 || space + 1 == line.size())
        {
            if (error != nullptr)
                *error = path + ": line " + expected + " is not frame " + expected + "'s digest: " + line;
            return false;
        }
        digests.push_back(line.substr(space + 1));
    }
    return true;
}

void ExpectSameFrames(const std::string& firstDigests, const std::string& secondDigests, int frames)
{
    ExpectSameFrames(firstDigests, secondDigests, 1, frames);
}

void ExpectSameFrames(const std::string& firstDigests, const std::string& secondDigests, int firstFrame, int lastFrame)
{
    std::vector<std::string> first, second;
    std::string error;
    // A failed read does not end the test, so both files are tried; the loop then stops at the
    // first frame a list lacks.
    EXPECT_TRUE(ReadFrameDigests(firstDigests, first, &error)) << error;
    EXPECT_TRUE(ReadFrameDigests(secondDigests, second, &error)) << error;
    for (int frame = firstFrame; frame <= lastFrame; ++frame)
    {
        const size_t index = static_cast<size_t>(frame) - 1;
        ASSERT_LT(index, first.size()) << "frame " << frame << " was not written";
        ASSERT_LT(index, second.size()) << "frame " << frame << " was not written";
        ASSERT_TRUE(first[index] == second[index]) << "frame " << frame << " differs between the runs";
    }
}

}
