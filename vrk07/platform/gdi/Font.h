// CFont: a font description (LOGFONT). The font engine realises it for each
// device it is used on; the object itself keeps the description as given.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/gdi/GdiObject.h>

class CDC;

class VRK07_API CFont : public CGdiObject
{
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* FromHandle(HFONT hFont);

    CFont();

    // The description is kept as given (face name cut to 31 bytes and ended).
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                    BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                    BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                    LPCTSTR lpszFacename);
    // nPointSize in tenths of a point; the font gets the character height
    // -|LY(dpi * nPointSize / 720)| in logical units of pDC's attribute side
    // (the screen, 96 dpi and MM_TEXT, when pDC is null): only the magnitude of
    // the size counts.
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
    // The same rule with lfHeight in tenths of a point.
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = nullptr);

    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    int GetLogFont(LOGFONT* pLogFont);
};
