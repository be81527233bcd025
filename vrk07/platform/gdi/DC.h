// CDC: a device context with its output side (m_hDC, where drawing goes)
// and its attribute side (m_hAttribDC, which answers measuring, coordinate
// conversion and device questions). For ordinary contexts both are the same.
//
// The host's recipes:
//
//     CDC dc; dc.CreateCompatibleDC(NULL);          // like the screen: 96 dpi, 32-bit colour
//     CBitmap bmp; bmp.CreateCompatibleBitmap(&dc, 800, 600); // white
//     CBitmap* old = dc.SelectObject(&bmp);
//     ... draw ...
//     bmp.Save("out.png");
//
//     CDC img; img.CreateImageDC(800, 600);          // the context and the white image in one
//     img.SaveImage("out.png");                      // call (mapping left MM_TEXT)
//     CDC pdf; pdf.CreatePdfDC("out.pdf", 800, 600); // one page per StartPage/EndPage
//     CDC svg; svg.CreateSvgDC("out.svg", 800, 600);
//     CDC rec; rec.CreateRecordingDC(800, 600);      // every primitive recorded
//
// Coordinates are logical; every drawing member maps them with the mapping
// mode. Setters return the previous value; SelectObject returns the object
// selected before (null on failure). Bad input never crashes: null or deleted
// objects, zero extents and degenerate rectangles give the classic result or
// do nothing.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Object.h>
#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Size.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/gdi/GdiTypes.h>

#include <memory>

class CGdiObject;
class CPen;
class CBrush;
class CFont;
class CBitmap;
class CRgn;

namespace vrk::gdi {
class DeviceContext;
class Surface;
class ImageSurface;
class RecordingSurface;
} // namespace vrk::gdi

class VRK07_API CDC : public CObject
{
    DECLARE_DYNCREATE(CDC)
public:
    HDC m_hDC;
    HDC m_hAttribDC;
    BOOL m_bPrinting;

    CDC();
    ~CDC() override; // deletes the context m_hDC still names (Detach first to keep it)

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    // A temporary CDC for a handle (kept until DeleteTempMap); null for null.
    static CDC* FromHandle(HDC hDC);
    static void DeleteTempMap();
    BOOL Attach(HDC hDC); // both sides become hDC
    HDC Detach();
    virtual void SetAttribDC(HDC hDC);
    virtual void SetOutputDC(HDC hDC);
    virtual void ReleaseAttribDC();
    virtual void ReleaseOutputDC();

    // ---- creation
    // A memory context like pDC's output side (pDC null: like the screen,
    // 96 dpi). It draws on the bitmap selected into it (a 1 x 1 one at first).
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    // Host conveniences: a context on a new white image of cx x cy pixels
    // (MM_TEXT, like any new context), and its pixels written as a PNG file.
    BOOL CreateImageDC(int cx, int cy, int dpi = 96);
    // Writes the output's pixels (an image context, the bitmap selected into a
    // memory context, a window) to a PNG file; FALSE when the output keeps no
    // pixels (vector, recording) or the file cannot be written.
    BOOL SaveImage(LPCTSTR lpszPath) const;
    // Paged vector output at dpi device pixels per inch (72: one pixel per
    // point); IsPrinting is TRUE for PDF. The file is written by EndDoc or
    // DeleteDC; the first write error is reported there.
    BOOL CreatePdfDC(LPCTSTR lpszPath, int cx, int cy, int dpi = 72);
    BOOL CreateSvgDC(LPCTSTR lpszPath, int cx, int cy, int dpi = 96);
    // A context that records every primitive (GetRecording).
    BOOL CreateRecordingDC(int cx, int cy, int dpi = 96);
    // A context on any surface (shared).
    BOOL CreateSurfaceDC(std::shared_ptr<vrk::gdi::Surface> surface);

    // ---- what the output is
    BOOL IsPrinting() const;
    // The surface drawn on (the selected bitmap's for memory contexts), or null.
    vrk::gdi::Surface* GetSurface() const;
    // Non-null when the output is pixels in memory (images, bitmaps, windows):
    // library code may take fast per-pixel paths then.
    vrk::gdi::ImageSurface* GetImageSurface() const;
    vrk::gdi::RecordingSurface* GetRecording() const;
    // Size of the output in device pixels (HORZRES x VERTRES).
    CSize GetDeviceSize() const;
    int GetDeviceCaps(int nIndex) const;
    // Antialiased drawing (images default to aliased, classic pixels).
    void SetAntialias(BOOL bOn);

    // ---- documents (paged surfaces; others accept and ignore them); > 0 success
    int StartDoc(LPCTSTR lpszDocName);
    int StartDoc(LPDOCINFO lpDocInfo);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

    // ---- state
    virtual int SaveDC();
    virtual BOOL RestoreDC(int nSavedDC);

    // ---- mapping
    int GetMapMode() const;
    virtual int SetMapMode(int nMapMode);
    CPoint GetViewportOrg() const;
    virtual CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point);
    virtual CPoint OffsetViewportOrg(int nWidth, int nHeight);
    CSize GetViewportExt() const;
    virtual CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size);
    virtual CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    CPoint GetWindowOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point);
    CPoint OffsetWindowOrg(int nWidth, int nHeight);
    CSize GetWindowExt() const;
    virtual CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size);
    virtual CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);

    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
    void DPtoLP(LPRECT lpRect) const;
    void DPtoLP(LPSIZE lpSize) const;
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
    void LPtoDP(LPRECT lpRect) const;
    void LPtoDP(LPSIZE lpSize) const;
    // Sizes in 0.01 mm to and from device or logical units.
    void DPtoHIMETRIC(LPSIZE lpSize) const;
    void HIMETRICtoDP(LPSIZE lpSize) const;
    void LPtoHIMETRIC(LPSIZE lpSize) const;
    void HIMETRICtoLP(LPSIZE lpSize) const;

    // ---- objects
    virtual CGdiObject* SelectStockObject(int nIndex);
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    virtual CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    int SelectObject(CRgn* pRgn); // region type, as SelectClipRgn
    CGdiObject* SelectObject(CGdiObject* pObject);
    HGDIOBJ SelectObject(HGDIOBJ hObject);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // ---- colours and modes (each returns the previous value)
    COLORREF GetBkColor() const;
    virtual COLORREF SetBkColor(COLORREF crColor);
    int GetBkMode() const;
    int SetBkMode(int nBkMode);
    COLORREF GetTextColor() const;
    virtual COLORREF SetTextColor(COLORREF crColor);
    UINT GetTextAlign() const;
    UINT SetTextAlign(UINT nFlags);
    int GetROP2() const;
    int SetROP2(int nDrawMode);
    int GetPolyFillMode() const;
    int SetPolyFillMode(int nPolyFillMode);
    int GetStretchBltMode() const;
    int SetStretchBltMode(int nStretchMode);
    CPoint GetBrushOrg() const;
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT point);
    int GetTextCharacterExtra() const;
    int SetTextCharacterExtra(int nCharExtra);

    // ---- lines and shapes
    CPoint GetCurrentPosition() const;
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point);
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point);
    BOOL Polyline(const POINT* lpPoints, int nCount);
    BOOL PolylineTo(const POINT* lpPoints, int nCount);
    BOOL PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount);
    BOOL Polygon(const POINT* lpPoints, int nCount);
    BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect);
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL RoundRect(LPCRECT lpRect, POINT point);
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    void InvertRect(LPCRECT lpRect);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags);
    void DrawFocusRect(LPCRECT lpRect);

    // ---- pixels and blits
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const;
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF SetPixel(POINT point, COLORREF crColor);
    BOOL SetPixelV(int x, int y, COLORREF crColor);
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, DWORD dwRop);

    // ---- clipping (region types: NULLREGION, SIMPLEREGION, COMPLEXREGION, ERROR)
    virtual int GetClipBox(LPRECT lpRect) const;
    int SelectClipRgn(CRgn* pRgn); // null removes the clip region
    int SelectClipRgn(CRgn* pRgn, int nMode);
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    int ExcludeClipRect(LPCRECT lpRect);
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect);
    int OffsetClipRgn(int x, int y);
    int OffsetClipRgn(SIZE size);
    virtual BOOL PtVisible(int x, int y) const;
    BOOL PtVisible(POINT point) const;
    virtual BOOL RectVisible(LPCRECT lpRect) const;

    // ---- text (font engine)
    virtual BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    virtual BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString,
                            UINT nCount, LPINT lpDxWidths);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str,
                    LPINT lpDxWidths);
    virtual int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    // Measured on the attribute side, in its logical units.
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;
    // Measured on the output side.
    CSize GetOutputTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetOutputTextExtent(const CString& str) const;
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;
    BOOL GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const;
    int GetTextFace(int nCount, LPTSTR lpszFacename) const;
    int GetTextFace(CString& rString) const;

protected:
    vrk::gdi::DeviceContext* Out() const;
    vrk::gdi::DeviceContext* Attr() const;

private:
    BOOL m_bOwnsDC = FALSE;              // m_hDC was made by one of the Create members
    CBitmap* m_pDefaultBitmap = nullptr; // the 1 x 1 bitmap of a new memory context
    CGdiObject* WrapSelected(HGDIOBJ hPrev) const;
};
