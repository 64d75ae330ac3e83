#include "Quillon/source/io/AppDataInputStream.h"

#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/FileInputStream.h"

namespace io {

class AppDataInputStream::Impl : public lang::Object
{
public:
    explicit Impl(const std::string& name) : stream(constructPath(name)) {}

    static std::string constructPath(const std::string& name) { return pathBelow(getAppDataPath(), name).getFullPath(); }

    FileInputStream stream;
};

AppDataInputStream::AppDataInputStream(const std::string& name) : m_impl(new Impl(name)) {}
AppDataInputStream::~AppDataInputStream() = default;

int32_t AppDataInputStream::read(void* destination, int32_t count)
{
    return m_impl->stream.read(destination, count);
}

int32_t AppDataInputStream::skip(int32_t count)
{
    return m_impl->stream.skip(count);
}

bool AppDataInputStream::seek(int32_t offset, int32_t origin)
{
    return m_impl->stream.seek(offset, origin);
}

int32_t AppDataInputStream::available()
{
    return m_impl->stream.available();
}

std::string AppDataInputStream::getName()
{
    return m_impl->stream.getName();
}

}
