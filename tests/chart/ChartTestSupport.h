// Test support for chart drawing: a recording device context in the chart's default
// y-up space of 1200 x 1200 logical units (one unit per device pixel), synthetic fonts
// so text extents are exact, and readers for what was drawn.
#pragma once

#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/detail/FontEngine.h>
#include <vrk07/platform/gdi/detail/RecordingSurface.h>

#include <string>
#include <vector>

namespace chart_test {

// Keeps the synthetic font engine switched on while it exists.
class SyntheticFonts
{
public:
    SyntheticFonts() : m_previous(vrk::gdi::UsingSyntheticFonts())
    {
        vrk::gdi::UseSyntheticFonts(true);
    }
    ~SyntheticFonts() { vrk::gdi::UseSyntheticFonts(m_previous); }
    SyntheticFonts(const SyntheticFonts&) = delete;
    SyntheticFonts& operator=(const SyntheticFonts&) = delete;

private:
    bool m_previous;
};

struct Text
{
    std::string text;
    CPoint at; // logical reference point
    LOGFONT font;
};

struct Line
{
    CPoint from; // logical
    CPoint to;
    LOGPEN pen;
};

struct Shape
{
    std::string op;
    std::vector<POINT> logical;
    bool hasPen;
    LOGPEN pen;
    LOGBRUSH brush;
};

class RecordingDC
{
public:
    // size x size device pixels at dpi; the logical space is the chart's y-up space of
    // 1200 x 1200 units over the whole output, or MM_TEXT when `yUp` is false.
    explicit RecordingDC(bool yUp = true, int size = 1200, int dpi = 96)
    {
        dc.CreateRecordingDC(size, size, dpi);
        if (yUp) {
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(1200, 1200);
            dc.SetViewportExt(size, -size);
            dc.SetViewportOrg(0, size);
        }
    }

    vrk::gdi::RecordingSurface& Recording() { return *dc.GetRecording(); }
    void Clear() { Recording().Clear(); }

    std::vector<Text> Texts()
    {
        std::vector<Text> out;
        for (const vrk::gdi::RecordedItem& it : Recording().Items()) {
            if (it.kind == vrk::gdi::RecordedItem::Kind::Text && !it.logical.empty()) {
                out.push_back(Text{it.text, CPoint(it.logical[0]), it.logFont});
            }
        }
        return out;
    }

    std::vector<Line> Lines()
    {
        std::vector<Line> out;
        for (const vrk::gdi::RecordedItem* it : Recording().ItemsOf("LineTo")) {
            if (it->logical.size() >= 2) {
                out.push_back(Line{CPoint(it->logical[0]), CPoint(it->logical[1]), it->logPen});
            }
        }
        return out;
    }

    // Every recorded item of one operation ("Polyline", "Rectangle", ...).
    std::vector<Shape> Shapes(const char* op)
    {
        std::vector<Shape> out;
        for (const vrk::gdi::RecordedItem* it : Recording().ItemsOf(op)) {
            out.push_back(Shape{it->op, it->logical, it->hasPen, it->logPen, it->logBrush});
        }
        return out;
    }

    // The text extent the chart measures, with `font` selected.
    CSize Extent(CFont& font, const char* text)
    {
        CFont* old = dc.SelectObject(&font);
        const CSize sz = dc.GetTextExtent(CString(text));
        dc.SelectObject(old);
        return sz;
    }

    CDC dc;
};

} // namespace chart_test
