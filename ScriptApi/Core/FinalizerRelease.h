#pragma once
// Finalizers release the engine record they hold; an error of the release is logged, so that
// nothing leaves the finalizer.
#include "Platform/Managed/Exception.h"
#include "Runtime/Mono/ScriptingExceptions.h"

namespace ZelvoEngine::detail {

template <class Release>
void ReleaseInFinalizer(Release release) noexcept {
    try {
        release();
    } catch (const managed::ManagedException& thrown) {
        LogScriptingException(thrown.GetException().Get(), 0);
    } catch (...) {
        LogScriptingException(managed::New<managed::Exception>(managed::String::FromUtf8("A release in a finalizer failed.")).Get(), 0);
    }
}

}  // namespace ZelvoEngine::detail
