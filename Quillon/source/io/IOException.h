#pragma once

#include "Quillon/source/lang/Throwable.h"

namespace io {

// Failures of streams, files and paths.
class IOException : public lang::Exception
{
public:
    using lang::Exception::Exception;
};

}
