#include "Quillon/source/io/AppDataOutputStream.h"

#include "Quillon/source/io/DataFolders.h"

namespace io {

AppDataOutputStream::AppDataOutputStream(const std::string& name, bool ownerOnly)
    : AtomicFileOutputStream(pathBelow(getAppDataPath(), name).getFullPath(), ownerOnly)
{
}

}
