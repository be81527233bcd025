// CPtrArray: a growable array of untyped pointers, with the storage rules of CArray.
// The pointers are not owned and not archived (Serialize stores and loads nothing).
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Array.h>

class VRK07_API CPtrArray : public CArray<void*, void*>
{
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() = default;
    void Serialize(CArchive& ar) override { CObject::Serialize(ar); }
};
