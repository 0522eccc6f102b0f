#pragma once
#include "platform/HandlerGuard.h"

#include <functional>
#include <utility>

// An event of a form or control and the one handler wired to it. Raising an
// event with no handler does nothing; a raised handler runs guarded.
template <class... Args>
class TEvent {
public:
    template <class Receiver>
    void Connect(Receiver* receiver, void (Receiver::*handler)(Args...))
    {
        handler_ = [receiver, handler](Args... args) { (receiver->*handler)(args...); };
    }
    void Connect(std::function<void(Args...)> handler) { handler_ = std::move(handler); }

    void operator()(Args... args) const
    {
        if (handler_)
            HandlerGuard::Run([&] { handler_(args...); });
    }

private:
    std::function<void(Args...)> handler_;
};
