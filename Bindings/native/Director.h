#pragma once
// What the director classes share (svc::bind::Director_<Service>, written by
// tools/BindingGenerator from the slots of Bindings/declarations). A director is the binding
// service object itself: each callback slot calls the entry that script code connected for it,
// with the callback handle first and the slot's arguments in their wire forms (texts as string
// callback copies, truth values as 0 or 1, enumerations as integers, records by address). A slot
// without an entry does what the base does: nothing, false or "".
//
// A director never lets an error of script code out of a slot: the code that called the slot is
// the client's event pump or one of its worker threads. The error is logged and the slot gives
// its neutral result.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

extern "C" {

// Frees a callback handle (a strong GC handle of the script runtime) once the native function
// object that holds it is gone. Registered by the script side with its other callbacks; while
// none is registered, handles are left alone.
typedef void (*svcbind_CallbackHandleRelease)(void* handle);
void svcbind_RegisterCallbackHandleRelease(svcbind_CallbackHandleRelease release);

}  // extern "C"

namespace svc::bind {

// The second base of every director. Its life token expires when the director part goes: the
// client may still call a function object bound to a director's own slot while its native class
// is being destroyed (a channel's view reports its sounds then), and that call must not reach
// the director any more.
class Director {
public:
    virtual ~Director() = default;

    std::weak_ptr<const int> lifeToken() const { return m_Life; }

private:
    std::shared_ptr<const int> m_Life = std::make_shared<const int>(0);
};

// A slot's handle as the entry receives it: the address it stands for, unchanged (a pointer to a
// function object, or a function a class declares as its handle).
template <class T>
void* handleAddress(T* handle) {
    return const_cast<void*>(static_cast<const void*>(handle));
}
template <class R, class... A>
void* handleAddress(R (*handle)(A...)) {
    return reinterpret_cast<void*>(handle);
}

// The other way round: the slot's handle type (a pointer to an object or to a function) from the
// address script code chose.
template <class Handle>
Handle* handleFromAddress(void* address) {
    if constexpr (std::is_function_v<Handle>)
        return reinterpret_cast<Handle*>(address);
    else
        return static_cast<Handle*>(address);
}

// A text argument for an entry: the string callback's copy, freed when the entry has returned.
class EntryText {
public:
    explicit EntryText(const std::string& text);
    ~EntryText();
    EntryText(const EntryText&) = delete;
    EntryText& operator=(const EntryText&) = delete;

    const char* get() const { return m_Text; }

private:
    char* m_Text;
};

// The text a string-answering entry handed back (a marshalling copy, which is freed) as a native
// string. Null gives "" and a log line naming the slot; nothing is left pending.
std::string takeEntryText(char* text, const char* slot);
// Whether the last text answer taken on this thread was null, and forgets it: for a caller that
// must tell a refusal from an empty answer (the storage's resolver).
bool takeNullEntryText();

// Inside a director's catch block: logs the error that left the entry. Script-level errors are
// logged by the reporter the script side installs (their class, message and stack trace); others
// by their text.
void reportDirectorError(const char* slot);
using DirectorErrorReporter = void (*)(const char* slot);
void setDirectorErrorReporter(DirectorErrorReporter reporter);

// Holds one callback handle for the native function objects bound to it and frees it, on
// whatever thread the last of them goes, through the registered release.
class CallbackHandleToken {
public:
    explicit CallbackHandleToken(void* handle) : m_Handle(handle) {}
    ~CallbackHandleToken();
    CallbackHandleToken(const CallbackHandleToken&) = delete;
    CallbackHandleToken& operator=(const CallbackHandleToken&) = delete;

    void* get() const { return m_Handle; }

private:
    void* m_Handle;
};

// The native function object a wrapper hands to the client: it calls the slot (virtually, so a
// director's override runs) with the callback handle and the client's arguments. The handle is
// typed as a pointer to the function object's type (constant or not) and never dereferenced.
template <class Service, class R, class Handle, class... A>
std::function<R(A...)> bindSlot(Service* service, R (Service::*slot)(Handle*, A...),
                                 const std::shared_ptr<const CallbackHandleToken>& token) {
    if constexpr (std::is_base_of_v<Director, Service>) {
        // A slot the director declares itself: nothing once the director part is gone.
        std::weak_ptr<const int> life = static_cast<const Director*>(service)->lifeToken();
        return [service, slot, token, life](A... args) -> R {
            if (life.expired()) return R();
            auto* handle = handleFromAddress<Handle>(token->get());
            return (service->*slot)(handle, std::forward<A>(args)...);
        };
    } else {
        return [service, slot, token](A... args) -> R {
            auto* handle = handleFromAddress<Handle>(token->get());
            return (service->*slot)(handle, std::forward<A>(args)...);
        };
    }
}

// The two function objects of a call whose record (a message the client writes its id into) must
// outlive the call: each holds the record's keep token, which frees the strong handle of the
// record's proxy once the client has let go of the call's function objects. A callback the caller
// left out is a KeepOnly: it holds the token and forwards nothing.
template <class Service, class R, class Handle, class... A>
std::function<R(A...)> bindKeptSlot(Service* service, R (Service::*slot)(Handle*, A...),
                                     const std::shared_ptr<const CallbackHandleToken>& kept,
                                     const std::shared_ptr<const CallbackHandleToken>& token) {
    std::function<R(A...)> forward = bindSlot(service, slot, token);
    return [kept, forward](A... args) -> R { return forward(std::forward<A>(args)...); };
}

struct KeepOnly {
    std::shared_ptr<const CallbackHandleToken> kept;
    template <class... A>
    void operator()(A&&...) const {}
};

}  // namespace svc::bind
