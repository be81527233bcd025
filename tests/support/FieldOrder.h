// Hosts address the fields of the library's classes directly, so the tests hold them to their
// listed order.
#pragma once

#include <cstddef>

namespace testsupport {

// Whether the fields, given as addresses in one object, lie in the order given.
template <class... Fields> bool InOrder(const Fields*... fields)
{
    const char* addresses[] = {reinterpret_cast<const char*>(fields)...};
    for (std::size_t i = 1; i < sizeof...(Fields); ++i) {
        if (!(addresses[i - 1] < addresses[i])) {
            return false;
        }
    }
    return true;
}

} // namespace testsupport
