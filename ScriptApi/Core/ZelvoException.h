#pragma once
// The engine's exception: raised by internal calls and by script-level checks of engine state.
#include "Platform/Managed/Exception.h"

namespace ZelvoEngine {

// The HResult of the engine's exceptions (E_POINTER).
inline constexpr int32_t kEngineExceptionHResult = static_cast<int32_t>(0x80004003u);

class ZelvoException : public managed::Exception {
    MANAGED_CLASS(ZelvoException, managed::Exception)
public:
    ZelvoException();  // a fixed default message
    explicit ZelvoException(managed::Ref<managed::String> message);
    ZelvoException(managed::Ref<managed::String> message, managed::Ref<managed::Exception> innerException);
};

namespace detail {
// The default message of the engine's exceptions.
managed::Ref<managed::String> DefaultEngineExceptionMessage();
}  // namespace detail

}  // namespace ZelvoEngine
