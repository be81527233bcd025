// Test support for report tables: a recording context in a y-up space of
// twentieths of a point at 96 dpi (15 logical units per device pixel, so
// every synthetic text extent is a multiple of 15), and readers for what was
// drawn.
#pragma once

#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/SyntheticFonts.h>
#include <vrk07/platform/gdi/detail/RecordingSurface.h>

#include <string>
#include <vector>

namespace table_test {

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
    CPoint at;    // logical reference point
    double top;   // device y of the text cell's top edge
    LOGFONT font; // as created
};

struct Line
{
    CPoint from; // logical
    CPoint to;
    LOGPEN pen;
};

// A page of 8.5 x 11 inches (816 x 1056 pixels) seen as twips with the
// origin at the bottom-left: x right, y up, the top edge at 15840.
class TwipsDC
{
public:
    static constexpr int kWidth = 816;
    static constexpr int kHeight = 1056;

    TwipsDC()
    {
        dc.CreateRecordingDC(kWidth, kHeight, 96);
        dc.SetMapMode(MM_TWIPS);
        dc.SetViewportOrg(0, kHeight);
    }

    vrk::gdi::RecordingSurface& Recording() { return *dc.GetRecording(); }
    void Clear() { Recording().Clear(); }

    std::vector<Text> Texts()
    {
        std::vector<Text> out;
        for (const vrk::gdi::RecordedItem& it : Recording().Items()) {
            if (it.kind == vrk::gdi::RecordedItem::Kind::Text && !it.logical.empty()) {
                out.push_back(Text{it.text, CPoint(it.logical[0]), it.y, it.logFont});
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

    CDC dc;
};

} // namespace table_test
