/*
 * Lowers the soft RLIMIT_FSIZE and ignores SIGXFSZ in the constructor, keeping the earlier limit
 * and signal action for the destructor to put back.
 */
#include "TestSupport/FileSizeLimit.h"

#include <stdexcept>

namespace testsupport {

FileSizeLimit::FileSizeLimit(rlim_t bytes) : m_saved(), m_savedAction()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    if (::getrlimit(RLIMIT_FSIZE, &m_saved) != 0 || ::sigaction(SIGXFSZ, &ignore, &m_savedAction) != 0)
        throw std::runtime_error("file size limit: cannot be set");
    // The hard limit stays as it was, so the destructor may raise the soft one again without
    // privileges.
    rlimit capped = m_saved;
    capped.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &capped) != 0)
    {
        ::sigaction(SIGXFSZ, &m_savedAction, nullptr);
        throw std::runtime_error("file size limit: cannot be set");
    }
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    ::sigaction(SIGXFSZ, &m_savedAction, nullptr);
}

}
