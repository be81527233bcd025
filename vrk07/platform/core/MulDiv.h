// MulDiv: a * b / c through a 64-bit intermediate.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>

// Rounded to the nearest integer, halves away from zero. -1 when c is 0 or when the result
// does not fit in an int (the classic failure value, indistinguishable from a true -1).
VRK07_API int MulDiv(int nNumber, int nNumerator, int nDenominator);
