// Export marker for the classes and functions of libvrk07's public interface.
// The shared library is built with hidden visibility; only what carries
// VRK07_API is exported. VRK07_BUILDING is set while the library itself is
// compiled.
#pragma once

#if defined(VRK07_STATIC)
#define VRK07_API
#elif defined(VRK07_BUILDING)
#define VRK07_API __attribute__((visibility("default")))
#else
#define VRK07_API __attribute__((visibility("default")))
#endif
