/*
 * Starts with flag 8, so ScaleChartEx replaces the zero bounds with the series' range when series
 * exist.
 */
#include <vrk07/chart/ScaleType.h>

CScaleType::CScaleType() : m_dwFlags(8), m_dMin(0.0), m_dMax(0.0) {}
