/*
 * Sets the starting values and the copying of a series' drawing pattern. A new pattern draws a
 * line without smoothing or markers, and holds a marker size of 5 by 5. Both copy operations list
 * the fields one by one, so a field added to the class must be added to each of them.
 */
#include <vrk07/series/CustomDataSerialDrawing.h>

CCustomDataSerialDrawing::CCustomDataSerialDrawing()
    : m_bLine(1), m_bMarker(0), m_LinePen(LOGPEN{}), m_nSmoothIndex(0), m_MarkerPen(LOGPEN{}),
      m_nMarkerStyle(0), m_MarkerSize(5, 5), m_crMarkerColor(0), m_bMarkerTransparent(0)
{
}

CCustomDataSerialDrawing::CCustomDataSerialDrawing(CCustomDataSerialDrawing const& other)
    : m_bLine(other.m_bLine), m_bMarker(other.m_bMarker), m_LinePen(other.m_LinePen),
      m_nSmoothIndex(other.m_nSmoothIndex), m_MarkerPen(other.m_MarkerPen),
      m_nMarkerStyle(other.m_nMarkerStyle), m_MarkerSize(other.m_MarkerSize),
      m_crMarkerColor(other.m_crMarkerColor), m_bMarkerTransparent(other.m_bMarkerTransparent)
{
}

CCustomDataSerialDrawing::~CCustomDataSerialDrawing() {}

// Assigning a pattern to itself needs no check, since each field is then copied onto itself.
CCustomDataSerialDrawing& CCustomDataSerialDrawing::operator=(CCustomDataSerialDrawing const& other)
{
    m_bLine = other.m_bLine;
    m_bMarker = other.m_bMarker;
    m_LinePen = other.m_LinePen;
    m_nSmoothIndex = other.m_nSmoothIndex;
    m_MarkerPen = other.m_MarkerPen;
    m_nMarkerStyle = other.m_nMarkerStyle;
    m_MarkerSize = other.m_MarkerSize;
    m_crMarkerColor = other.m_crMarkerColor;
    m_bMarkerTransparent = other.m_bMarkerTransparent;
    return *this;
}
