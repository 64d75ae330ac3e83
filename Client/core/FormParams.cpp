#include "Client/core/FormParams.h"

namespace svc {

void appendFormParam(FormParams& params, const std::string& key, const std::string& value)
{
    params.emplace_back(key, value);
}

void setFormParam(FormParams& params, const std::string& key, const std::string& value)
{
    bool found = false;
    for (auto& pair : params)
    {
        if (pair.first == key)
        {
            pair.second = value;
            found = true;
        }
    }
    if (!found)
        params.emplace_back(key, value);
}

util::JSON toJsonObject(const FormParams& params)
{
    util::JSON object = util::JSON::Members();
    for (const auto& pair : params)
        object[pair.first] = pair.second;
    return object;
}

}
