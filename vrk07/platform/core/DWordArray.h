// CDWordArray: a growable array of DWORD; archived as a count and 4 bytes per element.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Array.h>

class VRK07_API CDWordArray : public CArray<DWORD, DWORD>
{
    DECLARE_SERIAL(CDWordArray)
public:
    CDWordArray() = default;
};
