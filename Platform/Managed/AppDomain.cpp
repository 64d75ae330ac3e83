#include "Platform/Managed/AppDomain.h"

MANAGED_REGISTER_CORLIB(managed::UnhandledExceptionEventArgs, "System", "UnhandledExceptionEventArgs", ::managed::TypeCode::Class)
{
    builder.Sealed();
    MANAGED_FIELD(m_ExceptionObject).Private();
    MANAGED_FIELD(m_IsTerminating).Private();
    MANAGED_METHOD(get_ExceptionObject);
    MANAGED_METHOD(get_IsTerminating);
}

MANAGED_REGISTER_CORLIB(managed::AppDomain, "System", "AppDomain", ::managed::TypeCode::Class)
{
    builder.Sealed();
    MANAGED_FIELD(m_UnhandledException).Private();
    MANAGED_NATIVE_FIELD(m_Mutex);
    MANAGED_STATIC_FIELD(s_CurrentDomain).Private();
    MANAGED_METHOD(get_CurrentDomain);
    MANAGED_METHOD(add_UnhandledException);
    MANAGED_METHOD(remove_UnhandledException);
}

namespace managed {

Ref<AppDomain> AppDomain::s_CurrentDomain;

Ref<AppDomain> AppDomain::get_CurrentDomain() {
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { s_CurrentDomain = New<AppDomain>(); });
    return s_CurrentDomain;
}

void AppDomain::add_UnhandledException(Ref<UnhandledExceptionEventHandler> handler) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_UnhandledException = UnhandledExceptionEventHandler::Combine(m_UnhandledException, handler);
}

void AppDomain::remove_UnhandledException(Ref<UnhandledExceptionEventHandler> handler) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_UnhandledException = UnhandledExceptionEventHandler::Remove(m_UnhandledException, handler);
}

void AppDomain::RaiseUnhandledException(Ref<Object> exception, bool isTerminating) {
    Ref<UnhandledExceptionEventHandler> handlers;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        handlers = m_UnhandledException;
    }
    if (handlers.IsNull()) return;
    handlers->Invoke(Ref<Object>(this), New<UnhandledExceptionEventArgs>(std::move(exception), isTerminating));
}

}  // namespace managed
