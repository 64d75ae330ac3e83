#include "Quillon/source/io/InputStream.h"

namespace io {

int32_t InputStream::read(void* destination, int32_t count)
{
    InputStream* wrapped = target();
    return wrapped != nullptr ? wrapped->read(destination, count) : 0;
}

int32_t InputStream::skip(int32_t count)
{
    InputStream* wrapped = target();
    return wrapped != nullptr ? wrapped->skip(count) : 0;
}

bool InputStream::seek(int32_t offset, int32_t origin)
{
    InputStream* wrapped = target();
    return wrapped != nullptr && wrapped->seek(offset, origin);
}

int32_t InputStream::available()
{
    InputStream* wrapped = target();
    return wrapped != nullptr ? wrapped->available() : 0;
}

std::string InputStream::getName()
{
    InputStream* wrapped = target();
    return wrapped != nullptr ? wrapped->getName() : std::string();
}

std::vector<uint8_t> readAll(InputStream& source)
{
    const int32_t step = 1024;
    std::vector<uint8_t> bytes;
    const int32_t available = source.available();
    if (available < 0)
    {
        for (;;)
        {
            const size_t start = bytes.size();
            bytes.resize(start + step);
            const int32_t got = source.read(bytes.data() + start, step);
            if (got != step)
            {
                bytes.resize(start + static_cast<size_t>(got > 0 ? got : 0));
                break;
            }
        }
    }
    else if (available > 0)
    {
        bytes.resize(static_cast<size_t>(available));
        const int32_t got = source.read(bytes.data(), available);
        // A file that shrank meanwhile gives what is there.
        bytes.resize(static_cast<size_t>(got > 0 ? got : 0));
    }
    return bytes;
}

}
