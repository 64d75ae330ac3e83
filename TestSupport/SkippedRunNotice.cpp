// A test program whose tests were all skipped says so on its last line, so that CTest reports the
// entry as skipped (SKIP_REGULAR_EXPRESSION in cmake/TestEntries.cmake), not as passed. Linked
// into every test program with the test registration.

#include <gtest/gtest.h>

#include <cstdio>

namespace testsupport {

namespace {

// What CTest looks for.
constexpr const char* kSkippedRunNotice = "Every test of this run was skipped.";

class SkippedRunNotice final : public ::testing::EmptyTestEventListener
{
    void OnTestProgramEnd(const ::testing::UnitTest& unit) override
    {
        const int run = unit.test_to_run_count();
        if (run > 0 && unit.skipped_test_count() == run && unit.Passed())
        {
            std::printf("%s\n", kSkippedRunNotice);
            std::fflush(stdout);
        }
    }
};

const bool g_Installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SkippedRunNotice);
    return true;
}();

}

}
