#include "Quillon/source/util/RegistryFileLock.h"

#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/SystemError.h"

namespace util {

const char* const RegistryFileLock::FileName = "quillon.registry.lock";

bool RegistryFileLock::acquire(std::string& problem)
{
    const std::string path = io::pathBelow(io::getAppDataPath(), FileName).getFullPath();
    if (m_lock.Acquire(path))
        return true;
    const files::FileError& error = m_lock.Error();
    problem = std::string(error.step == files::FileStep::Open ? "cannot open " : "cannot lock ") + path + ": " +
              io::systemErrorText(error.error);
    return false;
}

void RegistryFileLock::release()
{
    m_lock.Release();
}

}
