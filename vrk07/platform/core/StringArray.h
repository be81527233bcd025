// CStringArray: a growable array of CString; archived as a count and each string's archive form.
// Add, SetAt, InsertAt and SetAtGrow take a CString or an LPCTSTR.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Array.h>

class VRK07_API CStringArray : public CArray<CString, const CString&>
{
    DECLARE_SERIAL(CStringArray)
public:
    CStringArray() = default;

    // Loading reads into a new array and takes it over only when every string has loaded, so
    // a load that fails part-way leaves the array as it was.
    void Serialize(CArchive& ar) override;
};
