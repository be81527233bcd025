// CStringArray: a growable array of CString; archived as a count and each string's archive form.
// Add, SetAt, InsertAt and SetAtGrow take a CString or an LPCTSTR.
#pragma once

#include <vrk07/platform/core/Array.h>

class CStringArray : public CArray<CString, const CString&>
{
    DECLARE_SERIAL(CStringArray)
public:
    CStringArray() = default;
};
