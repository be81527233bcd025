/*
 * Keeps the registered dialog templates by number and converts dialog units to pixels.
 * Registration stores a copy, and lookups by number or name hand out a pointer into that store.
 * The measuring functions select a font into a temporary screen context, and BaseUnitsOf derives
 * the average character width and line height that DialogUnitsToPixels then scales by.
 */
#include <vrk07/platform/ui/DialogTemplate.h>

#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/ui/ControlClass.h>
#include <vrk07/platform/ui/ControlTypes.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace vrk::ui {

namespace {

// The map is made on first use and never freed, so it works during static initialisation and still
// exists while other statics are destroyed.
std::map<UINT, std::unique_ptr<DialogTemplate>>& Templates()
{
    static auto* t = new std::map<UINT, std::unique_ptr<DialogTemplate>>;
    return *t;
}

// The base units of whatever font is selected into dc.
CSize BaseUnitsOf(CDC& dc)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    CSize ext = dc.GetTextExtent(kLetters, 52);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // Rounds the average width of the 52 letters: an extent of 338 gives 338 / 26 = 13, then (13 +
    // 1) / 2 = 7, where plain division by 52 would give 6.
    int cx = (ext.cx / 26 + 1) / 2;
    int cy = tm.tmHeight;
    return CSize(std::max(1, cx), std::max(1, cy));
}

class ScreenContext
{
public:
    ScreenContext() : m_hdc(vrk::gdi::CreateScreenDC()) { m_dc.Attach(m_hdc); }
    ~ScreenContext()
    {
        // Detached first, so m_dc no longer holds the handle when it is deleted.
        m_dc.Detach();
        vrk::gdi::DeleteScreenDC(m_hdc);
    }
    ScreenContext(const ScreenContext&) = delete;
    ScreenContext& operator=(const ScreenContext&) = delete;
    CDC& dc() { return m_dc; }

private:
    HDC m_hdc;
    CDC m_dc;
};

} // namespace

// Registering a number again frees its former template, so pointers found earlier become invalid,
// as they do after UnregisterDialogTemplate.
void RegisterDialogTemplate(UINT nID, const DialogTemplate& tpl)
{
    Templates()[nID] = std::make_unique<DialogTemplate>(tpl);
}

void UnregisterDialogTemplate(UINT nID)
{
    Templates().erase(nID);
}

const DialogTemplate* FindDialogTemplate(UINT nID)
{
    auto it = Templates().find(nID);
    return it == Templates().end() ? nullptr : it->second.get();
}

const DialogTemplate* FindDialogTemplate(LPCTSTR lpszName)
{
    if (!lpszName)
        return nullptr;
    if (IS_INTRESOURCE(lpszName))
        return FindDialogTemplate(static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszName)));
    const char* p = lpszName[0] == '#' ? lpszName + 1 : lpszName;
    char* end = nullptr;
    unsigned long v = std::strtoul(p, &end, 10);
    // Accepts "#130" and "130" alike; text without digits, trailing characters as in "130x" and
    // numbers above 65535 find nothing.
    if (end == p || *end || v > 0xFFFF)
        return nullptr;
    return FindDialogTemplate(static_cast<UINT>(v));
}

bool IsDialogControlClass(const char* lpszClass)
{
    return ControlClassRegistry::IsRegistered(lpszClass);
}

CSize DialogBaseUnits(WORD wPointSize, const std::string& strFaceName)
{
    CFont font;
    ScreenContext sc;
    if (!font.CreatePointFont(std::max<int>(1, wPointSize) * 10, strFaceName.c_str(), &sc.dc()))
        return DialogBaseUnitsOfFont(nullptr);
    CFont* old = sc.dc().SelectObject(&font);
    CSize b = BaseUnitsOf(sc.dc());
    // The font must leave the context before it is destroyed at the end of the function.
    sc.dc().SelectObject(old);
    return b;
}

CSize DialogBaseUnitsOfFont(CFont* pFont)
{
    ScreenContext sc;
    HGDIOBJ f = pFont ? pFont->GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT);
    HGDIOBJ old = ::SelectObject(sc.dc().GetSafeHdc(), f);
    CSize b = BaseUnitsOf(sc.dc());
    ::SelectObject(sc.dc().GetSafeHdc(), old);
    return b;
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// With base units 6 by 13, a size of 50 by 14 becomes 75 by 23 (22.75 rounded).
CRect DialogUnitsToPixels(const CRect& r, CSize b)
{
    return CRect(::MulDiv(r.left, b.cx, 4), ::MulDiv(r.top, b.cy, 8), ::MulDiv(r.right, b.cx, 4),
                 ::MulDiv(r.bottom, b.cy, 8));
}

} // namespace vrk::ui

LONG GetDialogBaseUnits()
{
    // Measured once and kept; the width is in the low word, the height in the high word.
    static const LONG units = [] {
        vrk::ui::ScreenContext sc;
        HGDIOBJ old = ::SelectObject(sc.dc().GetSafeHdc(), ::GetStockObject(SYSTEM_FONT));
        CSize b = vrk::ui::BaseUnitsOf(sc.dc());
        ::SelectObject(sc.dc().GetSafeHdc(), old);
        return static_cast<LONG>(MAKELONG(static_cast<WORD>(b.cx), static_cast<WORD>(b.cy)));
    }();
    return units;
}
