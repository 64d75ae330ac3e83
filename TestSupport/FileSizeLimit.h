#pragma once
// Caps the size of every file this process writes while the object lives, so a
// test can make a real write fail ("File too large") at a chosen point: writes
// past the cap fail with EFBIG instead of raising SIGXFSZ. The earlier cap and
// signal handling come back when it goes away. Affects the whole process: keep
// other threads from writing files meanwhile.

#include <signal.h>
#include <sys/resource.h>

namespace testsupport {

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved;
    struct sigaction m_savedAction;
};

}
