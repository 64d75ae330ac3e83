#include "TestSupport/MesaPlayer/IsolatedRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

namespace mesaplayer
{
int RunIsolated(const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
    {
        body();
        std::fflush(nullptr);
        // The test program's own exit work (its other tests' state, its report) is the parent's.
        _exit(::testing::Test::HasFailure() ? 1 : (::testing::Test::IsSkipped() ? kSkippedInChild : 0));
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace mesaplayer
