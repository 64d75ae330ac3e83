#include "Quillon/source/io/SystemError.h"

#include <cstring>

namespace io {

std::string systemErrorText(int error)
{
    char buffer[256];
    // The GNU form returns a pointer that may or may not be the buffer.
    return strerror_r(error, buffer, sizeof(buffer));
}

}
