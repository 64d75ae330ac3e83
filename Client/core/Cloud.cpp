#include "Client/core/Cloud.h"

#include "Client/core/HttpClient.h"

namespace svc {

namespace {

const int32_t FallbackNetworkTimeout = 30000;

}

void Cloud::setNetworkTimeout(int32_t milliseconds)
{
    HttpClient::setDefaultTimeout(milliseconds > 0 ? milliseconds : FallbackNetworkTimeout);
}

int32_t Cloud::getNetworkTimeout()
{
    return HttpClient::getDefaultTimeout();
}

}
