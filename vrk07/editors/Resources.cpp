#include <vrk07/editors/detail/Resources.h>

// Defined by the resources layer.
extern "C" void vrk07_RegisterLibraryResources() __attribute__((weak));

namespace vrk::editors::detail {

void EnsureResources()
{
    if (vrk07_RegisterLibraryResources != nullptr)
        vrk07_RegisterLibraryResources();
}

} // namespace vrk::editors::detail
