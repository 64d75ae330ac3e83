/*
 * Gives each kind of native failure its pending exception, through the two setters that take an
 * exception kind and its texts. The guards end up in reportCurrentException, which sorts the
 * caught error by type and passes its text on.
 */
#include "Bindings/native/WrapperSupport.h"

#include <exception>
#include <stdexcept>

#include "Bindings/native/CallbackRegistry.h"

namespace svc::bind {

void raiseNullString() { svcbind_SetPendingArgumentException(kArgumentNullException, "null string", nullptr); }

void raiseNullArgument(const char* text) { svcbind_SetPendingArgumentException(kArgumentNullException, text, nullptr); }

void raiseNullSelf(const char* type) {
    // The joined text is a local, so its pointer is valid only until this function returns.
    std::string message = std::string("Attempt to dereference null ") + type;
    svcbind_SetPendingArgumentException(kArgumentNullException, message.c_str(), nullptr);
}

void raiseArgumentOutOfRange(const char* paramName) {
    svcbind_SetPendingArgumentException(kArgumentOutOfRangeException, nullptr, paramName);
}

void raiseInvalidArgument(const char* message) { svcbind_SetPendingArgumentException(kArgumentException, message, ""); }

void reportCurrentException() {
    try {
        // Rethrows the error being handled. Outside a catch block there is none, and this would
        // end the program. The specific types are caught before their base std::exception, which
        // would otherwise take them.
        throw;
    } catch (const std::out_of_range& error) {
        raiseArgumentOutOfRange(error.what());
    } catch (const std::invalid_argument& error) {
        raiseInvalidArgument(error.what());
    } catch (const std::exception& error) {
        svcbind_SetPendingException(kInvalidOperationException, error.what());
    } catch (...) {
        svcbind_SetPendingException(kInvalidOperationException, "A native operation failed with an unknown error.");
    }
}

char* textResult(const std::string& text) { return copyTextForScript(text.c_str()); }

}  // namespace svc::bind
