/*
 * Fills LOGFONT descriptions and stores them in the record that AttachNew provides. The other
 * creation methods build a LOGFONT and end in CreateFontIndirect, which does the storing. Point
 * sizes first go through CreatePointFontIndirect, which turns tenths of a point into a logical
 * character height for the given DC. GetLogFont copies the stored description back out.
 */
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/detail/GdiRecord.h>

#include <cstdlib>
#include <cstring>

using vrk::gdi::GdiRecord;

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

CFont* CFont::FromHandle(HFONT hFont)
{
    return dynamic_cast<CFont*>(CGdiObject::FromHandle(hFont));
}

CFont::CFont() = default;

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    // An object that already holds a handle is refused, so a second create call fails and leaves
    // the first font in place.
    if (lpLogFont == nullptr || m_hObject != nullptr)
        return FALSE;
    GdiRecord* record = AttachNew(OBJ_FONT);
    if (record == nullptr)
        return FALSE;
    record->font = *lpLogFont;
    // A face name without its end byte must not be read past the array.
    record->font.lfFaceName[LF_FACESIZE - 1] = 0;
    return TRUE;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                       LPCTSTR lpszFacename)
{
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfStrikeOut = cStrikeOut;
    lf.lfCharSet = nCharSet;
    lf.lfOutPrecision = nOutPrecision;
    lf.lfClipPrecision = nClipPrecision;
    lf.lfQuality = nQuality;
    lf.lfPitchAndFamily = nPitchAndFamily;
    // The zeroed structure supplies the end byte when strncpy fills all LF_FACESIZE - 1
    // characters.
    if (lpszFacename != nullptr)
        std::strncpy(lf.lfFaceName, lpszFacename, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = nPointSize;
    if (lpszFaceName != nullptr)
        std::strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    if (lpLogFont == nullptr)
        return FALSE;
    LOGFONT lf = *lpLogFont;
    // Tenths of a point to device pixels, truncated, then to logical units on
    // the attribute side; only the magnitude counts.
    int dpi = pDC != nullptr ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
    // An inch has 720 tenths of a point, so size 120 at 96 dpi gives 96 * 120 / 720 = 16 pixels.
    // The product is formed in 64 bits because it can exceed an int.
    long long py = static_cast<long long>(dpi) * lf.lfHeight / 720;
    if (py > 0x7FFFFFFF)
        py = 0x7FFFFFFF;
    if (py < -0x7FFFFFFF)
        py = -0x7FFFFFFF;
    POINT pt{0, static_cast<LONG>(py)};
    // The converted origin is subtracted below, so an origin offset in the mapping cancels out and
    // the scaling remains.
    POINT org{0, 0};
    if (pDC != nullptr) {
        pDC->DPtoLP(&pt);
        pDC->DPtoLP(&org);
    }
    long long h = static_cast<long long>(pt.y) - org.y;
    if (h < 0)
        h = -h;
    if (h > 0x7FFFFFFF)
        h = 0x7FFFFFFF;
    // The negative sign asks for a character height rather than a cell height, so 16 is stored as
    // -16.
    lf.lfHeight = -static_cast<LONG>(h);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* pLogFont)
{
    GdiRecord* record = Record();
    if (record == nullptr || pLogFont == nullptr)
        return 0;
    *pLogFont = record->font;
    return sizeof(LOGFONT);
}
