#pragma once

#include "Quillon/source/lang/Throwable.h"

namespace net {

// A transfer that failed, timed out or was aborted by a callback; HTTP error
// statuses are not exceptions.
class HttpRequestException : public lang::Exception
{
public:
    using lang::Exception::Exception;
};

}
