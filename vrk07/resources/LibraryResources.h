// The library's start-up registration: the dialog templates 2000 ("Serial Patterns") and
// 2008 ("Axis Foramt") and the run-time classes that hosts find by name.
//
// RegisterLibraryResources is explicit and idempotent; the property pages and the sheet call
// it when they are made, so a host need not, but a host that wants the templates or the
// classes before that (or links the library statically) calls it once at start-up. A
// template that the host has already registered under 2000 or 2008 is left as it is.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/ui/DialogTemplate.h>

namespace vrk::resources {

inline constexpr unsigned int kSerialPatternTemplate = 2000;
inline constexpr unsigned int kAxisScaleTemplate = 2008;

VRK07_API void RegisterLibraryResources();
// Removes the two templates again (the run-time classes stay while the library is loaded).
VRK07_API void UnregisterLibraryResources();

// The templates as data.
VRK07_API vrk::ui::DialogTemplate AxisScaleTemplate();
VRK07_API vrk::ui::DialogTemplate SerialPatternTemplate();

} // namespace vrk::resources
