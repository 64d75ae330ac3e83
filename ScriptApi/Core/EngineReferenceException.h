#pragma once
// What game code throws when an object it needs is missing.
#include "Platform/Managed/Exception.h"

namespace ZelvoEngine {

class EngineReferenceException : public managed::Exception {
    MANAGED_CLASS(EngineReferenceException, managed::Exception)
public:
    EngineReferenceException();  // the engine exceptions' default message
    explicit EngineReferenceException(managed::Ref<managed::String> message);
};

}  // namespace ZelvoEngine
