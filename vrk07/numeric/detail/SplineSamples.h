// A natural cubic spline solved and sampled at evenly spaced X values in one go, for
// drawing code that needs the samples of a long curve but not the spline object.
//
// Every sample is the value CSpline gives for it, to the last bit: CSpline(n, x, y), Solve,
// then Expect at each X. The work is done in passes over plain arrays instead of building
// the spline object, solving it and searching the curve again: the system is formed and
// eliminated going right; going left the second derivatives are found; then the terms of
// each interval that do not depend on the sample, and the samples from left to right, a
// few at a time in vector registers. The operations on each value are CSpline's, in its
// order, so the rounding is the same (a vector lane rounds as the scalar operation does).
//
// Only the common case is taken: X strictly increasing, every value finite, a solve that
// stays within the double range and no interval where CSpline evaluates in a wider range.
// Anything else answers false, and the caller uses CSpline itself.
#pragma once

namespace vrk::numeric {

// The two eliminations run as several chains at once (four lanes, eight where the
// processor has AVX): after the first kSolveLeadRows rows, the rest is cut into a multiple
// of the lanes of blocks of at least kSolveBlockRows rows (about 2048 where there are
// enough), every block starts from a guess carried over the kSolveLeadRows rows before it
// (the system damps what it carries by at least half a row), then is checked against the
// exact carry and redone from its first row until a row comes out as it was (from there on
// the same operations see the same values). Chains too short for one block a lane are
// solved as one chain.
inline constexpr int kSolveBlockRows = 128;
inline constexpr int kSolveLeadRows = 64;

// Test hook: true makes the passes use two-double lanes even where wider ones are there.
void UsePairLanesOnly(bool bOnly);

// Sample j of m evenly spaced X values from xmin, span = xmax - xmin, as the chart
// computes it: xmin + j * (xmax - xmin) / (m - 1).
inline double EvenSampleX(double xmin, double span, int m, int j)
{
    return xmin + j * span / (m - 1);
}

// What the samples of one block of consecutive ones hold: the block runs from sample
// first up to the next block's first.
struct SampleBlock
{
    int first = 0;
    double low = 0.0;  // smallest sample value
    double high = 0.0; // largest sample value
    double firstY = 0.0;
    double lastY = 0.0;
};

// Samples the spline through the n points (x[i], y[i]) at the m values
// EvenSampleX(xmin, xmax - xmin, m, j), writing the X values to xs (when not null) and
// the sample values to ys. False when the case is not the common one above (xs and ys
// are then partly written). Needs n >= 3 and m >= 2. Throws CMemoryException* when the
// work arrays (two doubles per point) cannot be had.
bool SampleSplineEvenly(const double* x, const double* y, int n, double xmin, double xmax, int m,
                        double* xs, double* ys);

// The same sampling summarised in blocks: blocks[0 .. nBlocks - 1] give their first
// sample in increasing order (blocks[0].first == 0, the last one's at most m - 1); every
// block but the last gets its low, high, firstY and lastY, and the samples of the last block
// are written in order to tail (m - blocks[nBlocks - 1].first values).
bool SampleSplineEvenlyInBlocks(const double* x, const double* y, int n, double xmin, double xmax,
                                int m, SampleBlock* blocks, int nBlocks, double* tail);

} // namespace vrk::numeric
