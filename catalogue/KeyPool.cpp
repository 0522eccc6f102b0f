// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/KeyPool.h"

namespace catalogue {

// Moves the keys to a larger allocation when more room is asked for; earlier data() pointers then
// go stale.
void KeyPool::reserve(size_t bytes)
{
    if (bytes <= capacity_)
        return;
    auto* data = static_cast<char*>(memory::allocate(bytes));
    if (size_)
        std::memcpy(data, data_, size_);
    memory::release(data_, capacity_);
    data_ = data;
    capacity_ = bytes;
}

} // namespace catalogue
