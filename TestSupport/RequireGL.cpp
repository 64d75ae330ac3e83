/*
 * Turns the build setting ENGINE_TESTS_WITHOUT_GL into a run-time answer and the message text that
 * fits it.
 */
#include "TestSupport/RequireGL.h"

namespace testsupport {

bool TestsHaveOpenGLES() { return !ENGINE_TESTS_WITHOUT_GL; }

const char* WithoutGLText()
{
    return TestsHaveOpenGLES() ? "no OpenGL ES here, which this machine should have"
                               : "this build is for a machine without OpenGL ES";
}

}
