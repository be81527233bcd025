/*
 * Multiplies in 64 bits, makes the divisor positive, then shifts the product by half the divisor
 * so that truncating division rounds: 7 * 1 / 2 becomes (7 + 1) / 2 = 4, and -7 gives -4.
 */
#include <vrk07/platform/core/MulDiv.h>

#include <climits>

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    // |a * b| < 2^62 and |c| <= 2^31, so nothing here can overflow 64 bits.
    long long product = static_cast<long long>(nNumber) * nNumerator;
    long long divisor = nDenominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const long long half = divisor / 2;
    const long long result = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    if (result > INT_MAX || result < INT_MIN)
        return -1;
    return static_cast<int>(result);
}
