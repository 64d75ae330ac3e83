#include "Quillon/source/io/OutputStream.h"

namespace io {

int32_t OutputStream::write(const void* source, int32_t count)
{
    OutputStream* wrapped = target();
    return wrapped != nullptr ? wrapped->write(source, count) : 0;
}

std::string OutputStream::getName()
{
    OutputStream* wrapped = target();
    return wrapped != nullptr ? wrapped->getName() : std::string();
}

}
