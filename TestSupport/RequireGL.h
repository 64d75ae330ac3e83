#pragma once
// For tests that need OpenGL ES (a headless context, an EGL display, the player on Mesa). The
// machines the tests run on have Mesa, so a test that cannot get a context fails: a run in which
// it never ran must not pass. Only a build configured for a machine without OpenGL ES
// (ENGINE_TESTS_WITHOUT_GL) skips such tests instead. Never GTEST_SKIP() for a missing context:
// the test entry gl_skips_check (scripts/check-gl-skips.sh) fails on one.
//
//   if (!context.IsValid())
//       STOP_WITHOUT_GL() << context.Error();

#include <gtest/gtest.h>

namespace testsupport {

// False in a build configured with ENGINE_TESTS_WITHOUT_GL.
bool TestsHaveOpenGLES();
// The start of the message of a test stopped without OpenGL ES.
const char* WithoutGLText();

}

// In a test's body or its SetUp, as GTEST_SKIP() is written: a fatal failure, or a skip where the
// build has no OpenGL ES.
#define STOP_WITHOUT_GL()                                                                               \
    return ::testing::internal::AssertHelper(::testsupport::TestsHaveOpenGLES()                          \
                                                 ? ::testing::TestPartResult::kFatalFailure              \
                                                 : ::testing::TestPartResult::kSkip,                     \
                                             __FILE__, __LINE__, ::testsupport::WithoutGLText()) =       \
        ::testing::Message()
