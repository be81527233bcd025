// CDWordArray: a growable array of DWORD; archived as a count and 4 bytes per element.
#pragma once

#include <vrk07/platform/core/Array.h>

class CDWordArray : public CArray<DWORD, DWORD>
{
    DECLARE_SERIAL(CDWordArray)
public:
    CDWordArray() = default;
};
