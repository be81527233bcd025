/*
 * Gives one axis record its defaults, releases its pens and copies it field by field. The two pens
 * hold GDI handles, so replacing one deletes the old handle first. Assignment goes through CopyPen
 * to build separate pens, which leaves either record free to be changed or destroyed alone.
 */
#include <vrk07/chart/AxisType.h>

#include <vrk07/chart/Chart.h>

namespace {

// Makes `target` a new pen with the description of `source`; a source without a
// pen leaves the target without one.
void CopyPen(CPen& target, CPen& source)
{
    // The description is read before the target's pen is deleted, so the copy still works when
    // both arguments are the same pen.
    LOGPEN lp{};
    const bool has = source.GetSafeHandle() != nullptr && source.GetLogPen(&lp) != 0;
    target.DeleteObject();
    if (has) {
        target.CreatePenIndirect(&lp);
    }
}

} // namespace

AxisType::AxisType()
{
    InitData();
}

AxisType::~AxisType()
{
    m_GridPen.DeleteObject();
    m_AxisPen.DeleteObject();
}

void AxisType::InitData()
{
    m_bShowAxis = 1;
    m_bShowGrid = 1;
    m_GridPen.DeleteObject();
    m_GridPen.CreatePen(PS_DASHDOT, 1, CChart::Colors[6]);
    m_AxisPen.DeleteObject();
    m_AxisPen.CreatePen(PS_SOLID, 1, CChart::Colors[2]);
    m_nGridNum = 11;
    m_bShowLabels = 1;
    m_dMin = 0.0;
    m_dMax = 1000.0;
    m_dScale = 1.0;
    m_dReserved = 100.0;
    m_dLocation = 0.0;
    m_nTicDecimal = 0;
}

AxisType& AxisType::operator=(AxisType& other)
{
    if (this == &other) {
        return *this;
    }
    m_bShowAxis = other.m_bShowAxis;
    m_bShowGrid = other.m_bShowGrid;
    CopyPen(m_GridPen, other.m_GridPen);
    CopyPen(m_AxisPen, other.m_AxisPen);
    m_nGridNum = other.m_nGridNum;
    m_bShowLabels = other.m_bShowLabels;
    m_dMin = other.m_dMin;
    m_dMax = other.m_dMax;
    m_dScale = other.m_dScale;
    m_dReserved = other.m_dReserved;
    m_dLocation = other.m_dLocation;
    m_nTicDecimal = other.m_nTicDecimal;
    return *this;
}
