/*
 * Turns whatever a draw callback paints into a PNG, SVG or PDF file. Write checks the type, size
 * and resolution first, WriteAtomically then makes a temporary file, WriteTo fills it, and Publish
 * renames it over the target. The rectangles, the font size and SetSpace's logical extent all come
 * from m_nWidth and m_nHeight, so the layout is the same whatever the device's resolution.
 */
#include <vrk07/views/ChartFile.h>

#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/SelectedObject.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Lower(std::string s)
{
    // Only ASCII letters change, whatever the locale.
    for (char& c : s)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

// A new empty file beside path, for writing the picture before it takes path's name.
bool MakeTemporary(const std::string& path, std::string& temp, std::string& error)
{
    // "out/chart.png" gives the pattern "out/.chart.png.XXXXXX". Staying in the target's directory
    // matters because rename cannot move a file to another file system.
    const std::size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string pattern = dir + "." + base + ".XXXXXX";
    // mkstemp replaces the six X characters in place, so pattern holds the real name afterwards.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; the result gets the permissions of a file made the
    // ordinary way.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    temp = pattern;
    return true;
}

bool Publish(const std::string& temp, const std::string& path, std::string& error)
{
    // rename replaces an existing target in one step. If it fails, the temporary file is removed
    // and the old target stays as it was.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace

CChartFile::Kind CChartFile::KindOf(const std::string& path)
{
    // A dot before the last slash belongs to a directory: in "out.d/chart" the dot is at 3 and the
    // slash at 5, so the kind is unknown.
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return KindUnknown;
    const std::string ext = Lower(path.substr(dot + 1));
    if (ext == "png")
        return KindPng;
    if (ext == "svg")
        return KindSvg;
    if (ext == "pdf")
        return KindPdf;
    return KindUnknown;
}

CRect CChartFile::GetChartRect() const
{
    return CRect(0, 2 * m_nHeight, 2 * m_nWidth, 0);
}

CRect CChartFile::GetPlotRect(bool bLegend) const
{
    // Margins in pixels at 96 dpi: room for the Y labels and title on the left, the chart
    // title above, the X labels and title below.
    const int w = 2 * m_nWidth;
    // At 800 x 600 without a legend the plot is left 190, top 1090, right 1540, bottom 130. With
    // one, the right edge is 1600 - max(300, 400) = 1200. On a narrow picture the right edge is
    // held 2 units beyond the left.
    const int h = 2 * m_nHeight;
    const int left = 2 * 95;
    const int right = bLegend ? w - std::max(2 * 150, w / 4) : w - 2 * 30;
    return CRect(left, h - 2 * 55, std::max(left + 2, right), 2 * 65);
}

CRect CChartFile::GetLegendRect(int rows) const
{
    // At 800 x 600 with 3 rows this gives left 1220, top 1090, right 1584 and bottom 1090 - 120 -
    // 20 = 950. More rows lengthen it only down to the plot's bottom.
    const CRect plot = GetPlotRect(true);
    const int rowHeight = 2 * 20;
    const int top = plot.top;
    return CRect(plot.right + 2 * 10, top, 2 * m_nWidth - 2 * 8,
                 std::max(plot.bottom, top - rowHeight * std::max(rows, 1) - 2 * 10));
}

// Adding 360 before dividing by 720 rounds to the nearest size: 10 points at height 600 give 6360
// / 720 = 8. Small pictures that would round to 0 get 1.
int CChartFile::GetFontSize(int points) const
{
    // The chart makes its text size * 20 * 72 / (window extent Y) points high, whatever the
    // device: with 2 units to a pixel that is size * 720 / height points.
    const int size = (points * m_nHeight + 360) / 720;
    return std::max(1, size);
}

void CChartFile::SetSpace(CDC& dc, int deviceWidth, int deviceHeight) const
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2 * m_nWidth, 2 * m_nHeight);
    // The negative extent turns Y upwards and the origin moves to the device's bottom edge. On a
    // 1600 x 1200 device an 800 x 600 picture has logical (0, 0) at device (0, 1200) and (1600,
    // 1200) at (1600, 0).
    dc.SetViewportExt(deviceWidth, -deviceHeight);
    dc.SetViewportOrg(0, deviceHeight);
    dc.SetBkMode(TRANSPARENT);
}

bool CChartFile::Write(const std::string& path, const std::function<void(CDC&)>& draw,
                       std::string& error) const
{
    // The kind must come from path, since the temporary name ends in random characters. All checks
    // run before a file is made.
    const Kind kind = KindOf(path);
    if (kind == KindUnknown) {
        error = "'" + path + "': unknown output type (use .png, .svg or .pdf)";
        return false;
    }
    if (m_nWidth < 16 || m_nHeight < 16 || m_nWidth > 16000 || m_nHeight > 16000) {
        error = "the picture size must be between 16 and 16000 pixels each way";
        return false;
    }
    if (m_nDpi < 24 || m_nDpi > 2400) {
        error = "the resolution must be between 24 and 2400 dpi";
        return false;
    }
    return WriteAtomically(
        path, [&](const std::string& temp) { return WriteTo(temp, kind, draw, error); }, error);
}

bool CChartFile::WriteAtomically(const std::string& path,
                                 const std::function<bool(const std::string& temp)>& write,
                                 std::string& error)
{
    std::string temp;
    if (!MakeTemporary(path, temp, error))
        return false;
    if (!write(temp)) {
        // A message already set by write is kept; the general one only fills an empty error.
        if (error.empty())
            error = "cannot write '" + path + "'";
        std::remove(temp.c_str());
        return false;
    }
    return Publish(temp, path, error);
}

bool CChartFile::WriteTo(const std::string& temp, Kind kind, const std::function<void(CDC&)>& draw,
                         std::string& error) const
{
    bool ok = false;
    if (kind == KindPng) {
        // 800 pixels at 192 dpi become 800 * 192 / 96 = 1600. The limits in Write still allow
        // 16000 * 2400 / 96 = 400000, hence the check against kMaxSide.
        const long long dw = static_cast<long long>(m_nWidth) * m_nDpi / 96;
        const long long dh = static_cast<long long>(m_nHeight) * m_nDpi / 96;
        if (dw > CBitmap::kMaxSide || dh > CBitmap::kMaxSide) {
            error = "the image would be larger than 32767 pixels; lower the size or dpi";
            return false;
        }
        // A memory context at the file's resolution, so sizes in points come out right.
        CDC ref;
        CDC dc;
        CBitmap bmp;
        if (ref.CreateImageDC(1, 1, m_nDpi) && dc.CreateCompatibleDC(&ref) &&
            bmp.CreateCompatibleBitmap(&dc, static_cast<int>(dw), static_cast<int>(dh))) {
            {
                // The inner block ends useBitmap's life before Save reads the bitmap.
                vrk::gdi::SelectedObject useBitmap(dc, &bmp);
                dc.SetAntialias(m_bAntialias ? TRUE : FALSE);
                SetSpace(dc, static_cast<int>(dw), static_cast<int>(dh));
                draw(dc);
            }
            ok = bmp.Save(temp.c_str()) != FALSE;
        }
    } else {
        CDC dc;
        const bool pdf = kind == KindPdf;
        // PDF pages in points (3/4 of a 96-dpi pixel), SVG in pixels.
        const int dw = pdf ? (m_nWidth * 3 + 2) / 4 : m_nWidth;
        // Adding 2 rounds to the nearest point: 600 pixels give 450, and 601 give 1805 / 4 = 451.
        const int dh = pdf ? (m_nHeight * 3 + 2) / 4 : m_nHeight;
        if (pdf ? dc.CreatePdfDC(temp.c_str(), dw, dh) : dc.CreateSvgDC(temp.c_str(), dw, dh)) {
            dc.StartDoc("chart");
            dc.StartPage();
            SetSpace(dc, dw, dh);
            draw(dc);
            dc.EndPage();
            // This result decides whether WriteAtomically renames the file or removes it.
            ok = dc.EndDoc() > 0;
            dc.DeleteDC();
        }
    }
    return ok;
}
