/*
 * Defines the run-time class record for CPtrArray and registers it at load.
 */
#include <vrk07/platform/core/PtrArray.h>

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
