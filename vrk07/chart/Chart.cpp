// Construction, defaults, the palette, the default series pens, automatic pens and fonts.
#include <vrk07/chart/Chart.h>

#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/core/Version.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>

#include <climits>
#include <cstring>

const COLORREF CChart::Colors[8] = {
    0x000000, // black
    0xFF0000, // blue
    0x0000FF, // red
    0x00FF00, // green
    0xFFFF00, // cyan
    0xFF00FF, // magenta
    0x00FFFF, // yellow
    0xFFFFFF, // white
};

namespace {

// Default pens of the series numbers 1 to 8: style and palette index; width (1, 1).
struct DefaultSerialPen
{
    UINT style;
    int color;
};

constexpr DefaultSerialPen kSerialPens[8] = {
    {PS_SOLID, 0},      {PS_DASH, 1}, {PS_DOT, 2}, {PS_DASHDOT, 4},
    {PS_DASHDOTDOT, 3}, {PS_DASH, 5}, {PS_DOT, 6}, {PS_DASHDOT, 7},
};

// Makes `target` a new font with the description of `description` (null: none).
void RecreateFont(CFont& target, const LOGFONT* description)
{
    target.DeleteObject();
    if (description != nullptr) {
        target.CreateFontIndirect(description);
    }
}

} // namespace

CChart::CChart() : m_pDC(nullptr), m_SerialPens{}, m_LogFont{}
{
    InitEnvironment();
    // Only the Windows 9x family (platform id 1) limits graphics coordinates to 16
    // bits; this platform reports the NT family, so mapped coordinates stay 32-bit.
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    m_bLargeCoords = 1;
    if (::GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        m_bLargeCoords = 0;
    }
}

CChart::~CChart()
{
    m_TitleFont.DeleteObject();
    m_LabelFont.DeleteObject();
    m_SpareFont.DeleteObject();
}

void CChart::InitEnvironment()
{
    m_nReserved = 0;
    m_bHideXLabels = 0;
    m_nYAxisLoc = 0;
    m_nXAxisLoc = 0;
    m_nFontSize = 14;
    m_bRecreateFonts = 1;
    for (int i = 0; i < 8; ++i) {
        m_SerialPens[i].lopnStyle = kSerialPens[i].style;
        m_SerialPens[i].lopnWidth.x = 1;
        m_SerialPens[i].lopnWidth.y = 1;
        m_SerialPens[i].lopnColor = Colors[kSerialPens[i].color];
    }
    m_nFontScale = 10;
    SetupDefaultFonts(14);
}

int CChart::AutoCreatePenForSerials(LOGPEN* pPen, int n)
{
    if (pPen == nullptr || n < 0) {
        return 0;
    }
    LOGBRUSH lb{};
    if (m_PlotWnd.m_Brush.GetSafeHandle() == nullptr ||
        m_PlotWnd.m_Brush.GetObject(sizeof(LOGBRUSH), &lb) == 0) {
        return 0;
    }

    // The background colour is avoided only for brushes that paint a colour.
    int g = -1;
    if (lb.lbStyle == BS_SOLID || lb.lbStyle == BS_HATCHED || lb.lbStyle == BS_PATTERN ||
        lb.lbStyle == BS_PATTERN8X8) {
        for (int k = 0; k < 8; ++k) {
            if (Colors[k] == lb.lbColor) {
                g = k;
                break;
            }
        }
    }

    int style = 0;
    int i = 0;
    if (n <= 4) {
        style = n;
        i = n;
    } else {
        style = n % 5;
        i = n / 5 + n % 5;
        if (i >= 8) {
            i = i % 8;
        }
        if (i == g) {
            i = (g == 7) ? 6 : g + 1;
        }
    }

    pPen->lopnStyle = static_cast<UINT>(style);
    pPen->lopnWidth.x = 0;
    pPen->lopnWidth.y = 1;
    pPen->lopnColor = Colors[i];
    return 1;
}

void CChart::CreateFonts(int size)
{
    // Fonts are made for a device context; without one the current fonts stay.
    if (m_pDC == nullptr) {
        return;
    }
    m_TitleFont.DeleteObject();
    m_LabelFont.DeleteObject();
    m_SpareFont.DeleteObject();

    // Scale and size are public ints the host sets freely: their product is kept within
    // the int range instead of wrapping.
    const long long product = static_cast<long long>(m_nFontScale) * size; // below 2^62
    constexpr long long kLimit = INT_MAX / 20;
    const int n = product > kLimit    ? INT_MAX
                  : product < -kLimit ? -INT_MAX
                                      : static_cast<int>(product * 20);
    const CSize ext = m_pDC->GetViewportExt();
    const int ppi = m_pDC->GetDeviceCaps(LOGPIXELSY);
    const int h = MulDiv(n, ppi, ext.cy);

    const HGDIOBJ current = ::GetCurrentObject(m_pDC->m_hAttribDC, OBJ_FONT);
    if (current == nullptr || ::GetObject(current, sizeof(LOGFONT), &m_LogFont) == 0) {
        m_LogFont = LOGFONT{};
    }
    m_LogFont.lfHeight = h == INT_MIN ? INT_MAX : -h;
    m_LogFont.lfWidth = 0;
    m_LogFont.lfEscapement = 0;
    m_LogFont.lfOrientation = 0;
    m_LogFont.lfWeight = 400;
    m_LogFont.lfItalic = 0;
    m_LogFont.lfUnderline = 0;
    m_LogFont.lfStrikeOut = 0;
    m_LogFont.lfCharSet = 0;
    m_LogFont.lfOutPrecision = 0;
    m_LogFont.lfClipPrecision = 0;
    m_LogFont.lfQuality = 0;
    m_LogFont.lfPitchAndFamily = 0x10;
    std::memset(m_LogFont.lfFaceName, 0, sizeof(m_LogFont.lfFaceName));
    std::strncpy(m_LogFont.lfFaceName, "Arial", sizeof(m_LogFont.lfFaceName) - 1);

    m_TitleFont.CreateFontIndirect(&m_LogFont);

    m_LogFont.lfHeight = static_cast<LONG>((static_cast<long long>(m_LogFont.lfHeight) * 4) / 5);
    m_SpareFont.CreateFontIndirect(&m_LogFont);

    m_LogFont.lfPitchAndFamily = 0x20;
    m_LabelFont.CreateFontIndirect(&m_LogFont);
}

void CChart::SetupDefaultFonts(int size)
{
    if (m_TitleFont.GetSafeHandle() == nullptr) {
        m_TitleFont.CreatePointFont(-20 * size, "Arial");
    }
    if (m_LabelFont.GetSafeHandle() == nullptr) {
        m_LabelFont.CreatePointFont(-16 * size, "Arial");
    }
    if (m_SpareFont.GetSafeHandle() == nullptr) {
        m_SpareFont.CreatePointFont(-16 * size, "Arial");
    }
}

void CChart::SetupFonts(CFont& titleFont, CFont& spareFont, CFont& labelFont)
{
    // All three descriptions are read first: an argument may be one of our own fonts.
    LOGFONT lf[3]{};
    CFont* sources[3] = {&titleFont, &spareFont, &labelFont};
    bool has[3] = {};
    for (int i = 0; i < 3; ++i) {
        has[i] = sources[i]->GetSafeHandle() != nullptr && sources[i]->GetLogFont(&lf[i]) != 0;
    }
    RecreateFont(m_TitleFont, has[0] ? &lf[0] : nullptr);
    RecreateFont(m_SpareFont, has[1] ? &lf[1] : nullptr);
    RecreateFont(m_LabelFont, has[2] ? &lf[2] : nullptr);
}
