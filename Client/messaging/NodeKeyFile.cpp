#include "Client/messaging/NodeKeyFile.h"

#include <exception>

#include "Client/core/LocalStorage.h"

namespace svc {

std::string readNodeKeyFile(const std::string& name)
{
    try
    {
        return LocalStorage(name).getContent();
    }
    catch (const std::exception&)
    {
        return "";
    }
}

void writeNodeKeyFile(const std::string& name, const std::string& content)
{
    LocalStorage storage(name);
    storage.setContent(content);
    storage.save();
}

}
