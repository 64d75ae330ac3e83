#pragma once
// The social networks answer on threads of their own, while script code expects its delegates on
// the thread that pumps the client. A relayed function object runs at once when it is called on
// the thread that made it (an answer given before the operation returns), and otherwise posts a
// call with copies of its arguments to the client's event pump: the network's values live only
// during its call.
#include <functional>
#include <thread>
#include <tuple>
#include <type_traits>

#include "Quillon/source/lang/EventPump.h"

namespace svc::bind {

template <class... A>
std::function<void(A...)> onCallingThread(std::function<void(A...)> forward) {
    const std::thread::id caller = std::this_thread::get_id();
    return [caller, forward](A... args) {
        if (std::this_thread::get_id() == caller) {
            forward(args...);
            return;
        }
        std::tuple<std::decay_t<A>...> copies(args...);
        std::function<void()> later = [forward, copies]() { std::apply(forward, copies); };
        lang::event::post(lang::event::processEvent, later);
    };
}

}  // namespace svc::bind
