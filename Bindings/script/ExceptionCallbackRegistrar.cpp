/*
 * Turns native error reports into script-level exceptions. Register hands the native side fourteen
 * plain functions, and each of them runs its work through AsEntry, which attaches the thread and
 * stops exceptions at the native boundary. The work converts the texts, takes the exception
 * already pending, builds the new one around it and puts that in PendingExceptionStore. Nothing is
 * thrown to the native caller; the script-side wrapper raises the parked exception after its
 * native call has returned.
 */
#include "Bindings/script/ExceptionCallbackRegistrar.h"

#include <exception>

#include "Bindings/native/CallbackRegistry.h"
#include "Bindings/script/NativeThreadScope.h"
#include "Bindings/script/PendingExceptionStore.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Quillon/source/lang/Log.h"

namespace Svc {

namespace {

using managed::Exception;
using managed::Ref;
using managed::String;

// A null pointer stays a null reference and does not become an empty string, so a report without
// text can still be told from one with empty text.
Ref<String> ScriptText(const char* text) { return text == nullptr ? Ref<String>() : String::FromUtf8(text); }

// Runs a callback's body on an attached thread; nothing it throws goes back into native code.
template <class Body>
void AsEntry(Body body) noexcept {
    // What the body leaves pending is the callback's whole result, so the scope is asked to keep
    // it. It is declared outside the try so that the thread is still attached while a handler
    // logs.
    NativeThreadScope thread(/*keepPending=*/true);
    try {
        body();
    } catch (const std::exception& error) {
        lang::log::write("Bindings", lang::log::Error, "An exception callback could not park its exception: %s",
                         error.what());
    } catch (...) {
        lang::log::write("Bindings", lang::log::Error, "An exception callback could not park its exception");
    }
}

// Successive reports form a chain: PendIO followed by PendSystem leaves a SystemException whose
// inner exception is the IOException.
template <class E>
void PendGeneral(const char* message) {
    AsEntry([&] {
        Ref<String> text = ScriptText(message);
        // This must come before PendingExceptionSet, which puts the new exception in the earlier
        // one's place.
        Ref<Exception> inner = PendingExceptionStore::PendingExceptionRetrieve();
        PendingExceptionStore::PendingExceptionSet(managed::New<E>(std::move(text), std::move(inner)));
    });
}

// Argument-null and argument-out-of-range: the earlier exception's message joins the new one.
template <class E>
void PendWithEarlierMessage(const char* message, const char* paramName) {
    AsEntry([&] {
        Ref<String> text = ScriptText(message);
        Ref<Exception> earlier = PendingExceptionStore::PendingExceptionRetrieve();
        // With "bad id" as the message and "read failed" pending, the text becomes "bad id |
        // earlier pending exception: read failed". A null message counts as empty here, and an
        // earlier exception without a message still adds the separator. With nothing pending the
        // text stays as it was, null included.
        if (!earlier.IsNull()) {
            std::string joined = text.IsNull() ? std::string() : text->ToUtf8();
            Ref<String> earlierMessage = earlier->get_Message();
            joined += ExceptionCallbackRegistrar::kEarlierSeparator;
            if (!earlierMessage.IsNull()) joined += earlierMessage->ToUtf8();
            text = String::FromUtf8(joined);
        }
        PendingExceptionStore::PendingExceptionSet(managed::New<E>(std::move(text), ScriptText(paramName)));
    });
}

}  // namespace

void ExceptionCallbackRegistrar::Register() {
    // The arguments are matched by position and share one signature, so a swapped pair would
    // compile and report the wrong kind of exception.
    svcbind_RegisterExceptionCallbacks(PendApplication, PendArithmetic, PendDivideByZero, PendIndexOutOfRange,
                                       PendInvalidCast, PendInvalidOperation, PendIO, PendNullReference, PendOutOfMemory,
                                       PendOverflow, PendSystem);
    svcbind_RegisterExceptionArgumentCallbacks(PendArgument, PendArgumentNull, PendArgumentOutOfRange);
}

void ExceptionCallbackRegistrar::PendApplication(const char* message) { PendGeneral<managed::ApplicationException>(message); }
void ExceptionCallbackRegistrar::PendArithmetic(const char* message) { PendGeneral<managed::ArithmeticException>(message); }
void ExceptionCallbackRegistrar::PendDivideByZero(const char* message) { PendGeneral<managed::DivideByZeroException>(message); }
void ExceptionCallbackRegistrar::PendIndexOutOfRange(const char* message) {
    PendGeneral<managed::IndexOutOfRangeException>(message);
}
void ExceptionCallbackRegistrar::PendInvalidCast(const char* message) { PendGeneral<managed::InvalidCastException>(message); }
void ExceptionCallbackRegistrar::PendInvalidOperation(const char* message) {
    PendGeneral<managed::InvalidOperationException>(message);
}
void ExceptionCallbackRegistrar::PendIO(const char* message) { PendGeneral<managed::IOException>(message); }
void ExceptionCallbackRegistrar::PendNullReference(const char* message) { PendGeneral<managed::NullReferenceException>(message); }
void ExceptionCallbackRegistrar::PendOutOfMemory(const char* message) { PendGeneral<managed::OutOfMemoryException>(message); }
void ExceptionCallbackRegistrar::PendOverflow(const char* message) { PendGeneral<managed::OverflowException>(message); }
void ExceptionCallbackRegistrar::PendSystem(const char* message) { PendGeneral<managed::SystemException>(message); }

// Written out because this constructor takes a parameter name as well as an inner exception, a
// combination neither template builds.
void ExceptionCallbackRegistrar::PendArgument(const char* message, const char* paramName) {
    AsEntry([&] {
        Ref<String> text = ScriptText(message);
        Ref<Exception> inner = PendingExceptionStore::PendingExceptionRetrieve();
        PendingExceptionStore::PendingExceptionSet(
            managed::New<managed::ArgumentException>(std::move(text), ScriptText(paramName), std::move(inner)));
    });
}

void ExceptionCallbackRegistrar::PendArgumentNull(const char* message, const char* paramName) {
    PendWithEarlierMessage<managed::ArgumentNullException>(message, paramName);
}

void ExceptionCallbackRegistrar::PendArgumentOutOfRange(const char* message, const char* paramName) {
    PendWithEarlierMessage<managed::ArgumentOutOfRangeException>(message, paramName);
}

}  // namespace Svc
