/*
 * Registers the exception as serializable and gives it the engine's result code.
 */
#include "ScriptApi/Core/EngineReferenceException.h"

#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Core/ZelvoException.h"

MANAGED_REGISTER(ZelvoEngine::EngineReferenceException, kEngineAssemblyName, "ZelvoEngine", "EngineReferenceException")
{
    builder.Serializable();
}

namespace ZelvoEngine {

// Delegates to the constructor below, so the result code is set in one place.
EngineReferenceException::EngineReferenceException() : EngineReferenceException(detail::DefaultEngineExceptionMessage()) {}

EngineReferenceException::EngineReferenceException(managed::Ref<managed::String> message)
    : managed::Exception(std::move(message)) {
    // Assigned after the base constructor has run, so this value is the one that remains.
    m_HResult = kEngineExceptionHResult;
}

}  // namespace ZelvoEngine
