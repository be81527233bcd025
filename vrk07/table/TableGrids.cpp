/*
 * Sets up, copies and destroys the grid-line settings of a table; the assignment copies field by
 * field, so a new field needs its own line there.
 */
#include <vrk07/table/TableGrids.h>

CTableGrids::CTableGrids() : m_nType(0), m_nIndex(0), m_LinesPen{}
{
    m_LinesPen.lopnStyle = 0; // solid
    m_LinesPen.lopnWidth.x = 1;
    m_LinesPen.lopnWidth.y = 0; // not used
    m_LinesPen.lopnColor = 0;   // black
}

CTableGrids::~CTableGrids() = default;

CTableGrids& CTableGrids::operator=(const CTableGrids& other)
{
    m_nType = other.m_nType;
    m_nIndex = other.m_nIndex;
    m_LinesPen = other.m_LinesPen;
    return *this;
}
