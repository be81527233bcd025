// The grid lines of a report table in one direction (rows or columns).
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/GraphicsTypes.h>
#include <vrk07/platform/core/Types.h>

class VRK07_API CTableGrids
{
public:
    // No lines; a solid black pen of width 1.
    CTableGrids();
    ~CTableGrids();
    CTableGrids& operator=(const CTableGrids& other);
    CTableGrids(const CTableGrids& other) = default;

    // 0: none; 1: one line after row (column) m_nIndex; 2: a line after every
    // row (column), the last included; anything else: none.
    DWORD m_nType;
    // 1-based row (column) of the single line of type 1; 0 or less draws nothing.
    int m_nIndex;
    LOGPEN m_LinesPen;
};
