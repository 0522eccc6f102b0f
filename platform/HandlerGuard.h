#pragma once
#include <functional>

// Every event handler runs through here: an error that leaves a handler is
// shown in an error box and the program goes on with the next event.
class HandlerGuard {
public:
    static void Run(const std::function<void()>& handler);
};
