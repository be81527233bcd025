// The library's dialog templates and run-time classes are registered by the resources layer,
// which sits above this one. The pages ask for that set-up when they are made, so a host
// that never calls it explicitly still finds templates 2000 and 2008. The link is a weak
// reference: where the resources layer is not linked in, nothing happens.
#pragma once

namespace vrk::editors::detail {

void EnsureResources();

} // namespace vrk::editors::detail
