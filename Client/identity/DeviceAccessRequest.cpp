#include "Client/identity/DeviceAccessRequest.h"

#include "Client/core/MessageSigning.h"

namespace svc {

const char* const DeviceAccessRequest::SdkVersion = "2040100";
const char* const DeviceAccessRequest::QuillonVersion = "66598";

FormParams DeviceAccessRequest::toFormParameters() const
{
    const crypto::ClientSignature signature = crypto::createClientSignature(clientSecret, clientId);
    FormParams fields = {
        {"clientId", clientId},
        {"clientSignature", signature.signature},
        {"clientSalt", signature.salt},
        {"clientVersion", clientVersion},
        {"persistentGuid", persistentGuid},
        {"installationId", installationId},
        {"deviceType", deviceType},
        {"os", osName},
        {"osVersion", osVersion},
        {"sdkVersion", SdkVersion},
        {"quillonVersion", QuillonVersion},
    };
    const std::pair<const char*, const std::string*> optional[] = {
        {"distributionChannel", &distributionChannel},
        {"locale", &locale},
        {"utcOffset", &utcOffset},
        {"definition", &definition},
        {"buildId", &buildId},
    };
    for (const auto& field : optional)
        if (!field.second->empty())
            fields.emplace_back(field.first, *field.second);
    return fields;
}

}
