#pragma once

// The published labels and factors of the four unit systems, written out by
// hand (not derived from the library) so the tests compare against the
// reference figures. Rows in entry index order, columns "SI", "ENGLISH",
// "METRIC", "MKS". The two derived rows carry their documented results.

namespace unit_test {

struct ExpectedCell
{
    const char* label;
    double factor;
};

inline const ExpectedCell kExpectedSystems[22][4] = {
    /*  0 */ {{"m", 1}, {"ft", 3.28084}, {"m", 1}, {"m", 1}},
    /*  1 */ {{"cm", 100}, {"in", 39.37008}, {"cm", 100}, {"m", 1}},
    /*  2 */ {{"mm", 1000}, {"in", 39.37008}, {"mm", 1000}, {"m", 1}},
    /*  3 */ {{"m^2", 1}, {"ft^2", 10.76391111}, {"m^2", 1}, {"m^2", 1}},
    /*  4 */ {{"cm^2", 10000}, {"in^2", 1550.003}, {"cm^2", 10000}, {"m^2", 1}},
    /*  5 */ {{"m^3", 1}, {"ft^3", 35.31467}, {"cm^3", 1000000}, {"m^3", 1}},
    /*  6 */ {{"kg", 1000}, {"lb", 2204.622622}, {"tons", 1}, {"kg", 1000}},
    /*  7 */ {{"kN", 1}, {"kips", 0.224809}, {"tons", 0.101971621}, {"N", 1000}},
    /*  8 */ {{"N", 1000}, {"lb", 224.809}, {"kg", 101.971621}, {"N", 1000}},
    /*  9 */ {{"kN/m", 1}, {"kips/ft", 0.068522}, {"tons/m", 0.101971621}, {"N/m", 1000}},
    /* 10 */ {{"MPa", 0.001}, {"ksi", 0.000145}, {"tons/cm^2", 0.0000101972}, {"Pa", 1000}},
    /* 11 */ {{"kPa", 1}, {"ksf", 0.02088543247976729}, {"tons/m^2", 0.101972}, {"Pa", 1000}},
    /* 12 */ {{"kN/m^3", 1}, {"lb/ft^3", 6.36588}, {"tons/m^3", 0.101972}, {"N/m^3", 1000}},
    /* 13 */ {{"ms", 1000}, {"ms", 1000}, {"ms", 1000}, {"s", 1}},
    /* 14 */ {{"s/m", 1}, {"s/ft", 0.3048}, {"s/m", 1}, {"s/m", 1}},
    /* 15 */ {{"m/s^2", 1}, {"ft/s^2", 3.28084}, {"m/s^2", 1}, {"m/s^2", 1}},
    /* 16 */ {{"m/s", 1}, {"ft/s", 3.28084}, {"m/s", 1}, {"m/s", 1}},
    /* 17 */ {{"cm/s", 100}, {"in/s", 39.37008}, {"cm/s", 100}, {"m/s", 1}},
    /* 18 */ {{"b/m", 1}, {"b/ft", 0.3048}, {"b/m", 1}, {"b/m", 1}},
    /* 19 */ {{"kJ", 1}, {"kip-ft", 0.737562121}, {"tonne-m", 0.101971621}, {"J", 1000}},
    /* 20 */ {{"m/s^2", 9.80665}, {"slugs", 32.17}, {"m/s^2", 9.80665}, {"m/s^2", 9.80665}},
    /* 21 */
    {{"kN/m/s", 1}, {"kips/ft/s", 0.224809 / 3.28084}, {"tons/m/s", 0.101971621}, {"N/m/s", 1000}},
};

inline const char* const kSystemNames[4] = {"SI", "ENGLISH", "METRIC", "MKS"};

} // namespace unit_test
