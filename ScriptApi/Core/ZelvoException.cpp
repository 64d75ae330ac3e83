#include "ScriptApi/Core/ZelvoException.h"

#include "Platform/Managed/Text/StringFunctions.h"
#include "Runtime/Mono/MonoManager.h"

MANAGED_REGISTER(ZelvoEngine::ZelvoException, kEngineAssemblyName, "ZelvoEngine", "ZelvoException") { builder.Serializable(); }

namespace ZelvoEngine {

managed::Ref<managed::String> detail::DefaultEngineExceptionMessage() { return MANAGED_STR("An engine error occurred."); }

ZelvoException::ZelvoException() : ZelvoException(detail::DefaultEngineExceptionMessage()) {}

ZelvoException::ZelvoException(managed::Ref<managed::String> message) : ZelvoException(std::move(message), {}) {}

ZelvoException::ZelvoException(managed::Ref<managed::String> message, managed::Ref<managed::Exception> innerException)
    : managed::Exception(std::move(message), std::move(innerException)) {
    m_HResult = kEngineExceptionHResult;
}

}  // namespace ZelvoEngine
