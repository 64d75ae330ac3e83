#include "Client/messaging/NodeKeyFile.h"

#include <exception>

#include "Quillon/source/io/AppData.h"
#include "Quillon/source/io/AppDataInputStream.h"
#include "Quillon/source/io/InputStream.h"

namespace svc {

std::string readNodeKeyFile(const std::string& name)
{
    try
    {
        if (!io::appdata::exists(name))
            return "";
        io::AppDataInputStream input(name);
        const std::vector<uint8_t> bytes = io::readAll(input);
        return std::string(bytes.begin(), bytes.end());
    }
    catch (const std::exception&)
    {
        return "";
    }
}

void writeNodeKeyFile(const std::string& name, const std::string& content)
{
    lang::Ptr<io::AppDataOutputStream> output = io::appdata::openOutputStream(name, true);
    output->write(content.data(), static_cast<int32_t>(content.size()));
    output->close();
}

}
