// Pictures of charts (or of anything drawn through a CDC) written to PNG, SVG or PDF files,
// chosen by the file's extension, in the logical space the library's host programs use.
//
//     CChartFile file;                 // 800 x 600 pixels at 96 dpi; PDF pages 600 x 450 pt
//     file.m_nDpi = 192;               // a PNG of 1600 x 1200 pixels, same picture
//     std::string error;
//     bool ok = file.Write("chart.pdf", [&](CDC& dc) {
//         chart.ShowChart(&dc); chart.DrawDataSerials(); chart.DrawLegend();
//     }, error);
//
// The space: two logical units to a pixel at 96 dpi, Y pointing up, the origin at the
// bottom left; a chart rectangle of GetChartRect() covers the whole picture. The same space
// serves every kind of file, so a PDF and a PNG of one chart agree in layout.
//
// Files are written to a temporary file beside the target and renamed over it only when
// the whole picture was written: a failure never leaves a half-written file under the
// target name.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Rect.h>

#include <functional>
#include <string>

class CDC;

class VRK07_API CChartFile
{
public:
    enum Kind
    {
        KindUnknown = 0,
        KindPng,
        KindSvg,
        KindPdf
    };

    // The kind of file a path names, by its extension (any case).
    static Kind KindOf(const std::string& path);

    // Width and height of the picture in pixels at 96 dpi (points are 3/4 of them).
    int m_nWidth = 800;
    int m_nHeight = 600;
    // Pixels per inch of a PNG: 192 gives twice as many pixels in each direction.
    int m_nDpi = 96;
    // Antialiased lines in PNG files (vector files are always smooth).
    bool m_bAntialias = false;

    // The logical chart rectangle (left, top, right, bottom with top > bottom) of the whole
    // picture, and a plot rectangle inside it with margins for labels and titles; with a
    // legend the plot leaves room for one on its right.
    CRect GetChartRect() const;
    CRect GetPlotRect(bool bLegend) const;
    // The legend rectangle beside GetPlotRect(true).
    CRect GetLegendRect(int rows) const;
    // The chart font size (m_nFontSize with m_nFontScale 1) that makes the chart's title
    // text about this many points high in this space (labels are 4/5 of it).
    int GetFontSize(int points = 10) const;

    // Puts the space on a context whose device is width x height pixels.
    void SetSpace(CDC& dc, int deviceWidth, int deviceHeight) const;

    // Draws the picture with draw(dc) into path; false with a message in error.
    bool Write(const std::string& path, const std::function<void(CDC&)>& draw,
               std::string& error) const;

    // Any file written the same safe way: write(temp) fills a new temporary file beside
    // path and says whether it succeeded; only then does the file take path's name.
    static bool WriteAtomically(const std::string& path,
                                const std::function<bool(const std::string& temp)>& write,
                                std::string& error);

private:
    bool WriteTo(const std::string& temp, Kind kind, const std::function<void(CDC&)>& draw,
                 std::string& error) const;
};
