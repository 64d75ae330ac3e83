#pragma once
// Svc.AgeGenderQuery: puts up the client's date-of-birth and gender prompt and hands the answer
// or the cancel to the game's delegates of the last show. Written by hand over the generated stubs
// (Bindings/declarations/AgeGenderQuery.decl): the proxy owns its native query, which is always a
// director, and connects the director to its own entries. Disposing the query takes its prompt
// down: nothing of it is delivered afterwards.
#include <cstdint>

#include "Bindings/generated/script/AgeGenderQuery.h"
#include "Bindings/script/Proxy.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace Svc {

struct AgeGenderQuery_CancelledHandlerName {
    static constexpr const char* kImage = kSvcImage;
    static constexpr const char* kNamespace = "Svc";
    static constexpr const char* kName = "AgeGenderQuery/CancelledHandler";
};
struct AgeGenderQuery_CompletedHandlerName {
    static constexpr const char* kImage = kSvcImage;
    static constexpr const char* kNamespace = "Svc";
    static constexpr const char* kName = "AgeGenderQuery/CompletedHandler";
};
// What the game passes to show: the player cancelled; the player answered (age, date of birth,
// gender "male", "female" or "").
using AgeGenderQuery_CancelledHandler = managed::Delegate<void(), AgeGenderQuery_CancelledHandlerName>;
using AgeGenderQuery_CompletedHandler =
    managed::Delegate<void(int32_t, managed::Ref<managed::String>, managed::Ref<managed::String>),
                      AgeGenderQuery_CompletedHandlerName>;

class AgeGenderQuery final : public Proxy {
    MANAGED_CLASS(AgeGenderQuery, Proxy)
public:
    using CancelledHandler = AgeGenderQuery_CancelledHandler;
    using CompletedHandler = AgeGenderQuery_CompletedHandler;

    AgeGenderQuery() = default;
    // A cancellable query with an empty title (New<AgeGenderQuery>() runs it).
    void Construct();
    explicit AgeGenderQuery(bool cancellable);
    // Argument-null "null string" for a null title; no native query is made.
    AgeGenderQuery(bool cancellable, const managed::Ref<managed::String>& title);
    // Wraps a native query made as a director; with `owns` the proxy deletes it.
    AgeGenderQuery(void* native, bool owns);
    static void* getNativePtr(const managed::Ref<AgeGenderQuery>& proxy) { return NativePtrOf(proxy.Get()); }

    void setRequiresGender(bool required);
    // Replaces the handlers of an earlier show; exactly one of the two runs, on the main thread.
    void show(const managed::Ref<CompletedHandler>& completed, const managed::Ref<CancelledHandler>& cancelled);
    // Argument-null with the colour's message for a null colour; the prompt is left as it was.
    void setTextColor(const managed::Ref<AgeGenderQuery_Color>& color);
    void setButtonTextColor(const managed::Ref<AgeGenderQuery_Color>& color);
    void setHighlightColor(const managed::Ref<AgeGenderQuery_Color>& color);

protected:
    void DeleteNative(void* native) override;

private:
    void ListenerConnect();
    static void EntryCancelled(void* handle);
    static void EntryCompleted(void* handle, int32_t age, const char* dateOfBirth, const char* gender);
    static void OnCancelled(void* handle);
    static void OnCompleted(void* handle, int32_t age, managed::Ref<managed::String> dateOfBirth,
                            managed::Ref<managed::String> gender);

    // The director's entries, kept as long as the query.
    managed::Ref<managed::Delegate<void(void*)>> m_CancelledEntry;
    managed::Ref<managed::Delegate<void(void*, int32_t, const char*, const char*)>> m_CompletedEntry;
};

}  // namespace Svc
