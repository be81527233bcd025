#include <vrk07/platform/core/StringArray.h>

IMPLEMENT_SERIAL(CStringArray, CObject, 0)
