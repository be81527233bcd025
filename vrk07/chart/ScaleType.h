// Argument record of per-axis automatic scaling: flags and an explicit range.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Types.h>

class VRK07_API CScaleType
{
public:
    CScaleType();
    CScaleType(CScaleType const& other) = default;
    CScaleType& operator=(CScaleType const& other) = default;
    ~CScaleType() = default;

    DWORD m_dwFlags;
    double m_dMin;
    double m_dMax;
};
