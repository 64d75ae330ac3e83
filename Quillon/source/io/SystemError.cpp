#include "Quillon/source/io/SystemError.h"

#include "Platform/Files/FileError.h"

namespace io {

std::string systemErrorText(int error)
{
    return files::SystemErrorText(error);
}

}
