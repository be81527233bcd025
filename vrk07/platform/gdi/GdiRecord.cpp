/*
 * Keeps the records that drawing handles stand for. A handle is the address of its record and
 * counts as valid only while that address is in one shared set, which the constructor adds to and
 * the destructor removes from. Ordinary records are freed by Release when their count runs out.
 * Stock objects and system colour brushes are built on first request, kept in tables and ignored
 * by Release, so their handles stay valid.
 */
#include <vrk07/platform/gdi/GdiObject.h>
#include <vrk07/platform/gdi/detail/GdiRecord.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>

#include <unordered_set>

namespace vrk::gdi {

namespace {

// Deliberately never destroyed: objects with static storage may still be
// deleted after every other static is gone.
std::unordered_set<GdiRecord*>& LiveRecords()
{
    static auto* live = new std::unordered_set<GdiRecord*>();
    return *live;
}

uint32_t g_nextId = 1;

} // namespace

GdiRecord::GdiRecord(DWORD objectType) : type(objectType), id(g_nextId++)
{
    // Restarting here keeps ids between 1 and 0x7FFFFFFE, so an id is never 0 and stays positive
    // as a signed int.
    if (g_nextId == 0x7FFFFFFF)
        g_nextId = 1;
    LiveRecords().insert(this);
}

GdiRecord::~GdiRecord()
{
    LiveRecords().erase(this);
}

GdiRecord* GdiRecord::FromHandle(HGDIOBJ handle)
{
    if (handle == nullptr)
        return nullptr;
    // The cast only gives an address to look up. It must not be dereferenced before the set
    // confirms it, since the handle may be stale.
    auto* record = static_cast<GdiRecord*>(handle);
    return LiveRecords().count(record) != 0 ? record : nullptr;
}

GdiRecord* GdiRecord::FromId(uint32_t objectId, DWORD objectType)
{
    for (GdiRecord* r : LiveRecords())
        if (r->id == objectId && r->type == objectType)
            return r;
    return nullptr;
}

void GdiRecord::Release()
{
    if (stock)
        return;
    if (--m_refs <= 0) {
        // Wrappers that still name this record are emptied first, so their later DeleteObject
        // returns at once instead of looking up a dead handle.
        if (owner != nullptr)
            owner->m_hObject = nullptr;
        if (temp != nullptr)
            temp->m_hObject = nullptr;
        delete this;
    }
}

} // namespace vrk::gdi

namespace vrk::gdi {

namespace {

GdiRecord* MakeStockPen(UINT style, COLORREF color)
{
    auto* r = new GdiRecord(OBJ_PEN);
    r->stock = true;
    r->pen = LOGPEN{style, {0, 0}, color};
    return r;
}

GdiRecord* MakeStockBrush(UINT style, COLORREF color)
{
    auto* r = new GdiRecord(OBJ_BRUSH);
    r->stock = true;
    r->brush = LOGBRUSH{style, color, 0};
    return r;
}

GdiRecord* MakeStockFont(LONG height, LONG weight, BYTE pitchAndFamily, const char* face)
{
    auto* r = new GdiRecord(OBJ_FONT);
    r->stock = true;
    r->font.lfHeight = height;
    r->font.lfWeight = weight;
    r->font.lfCharSet = ANSI_CHARSET;
    r->font.lfPitchAndFamily = pitchAndFamily;
    size_t i = 0;
    // The bound keeps one place for the terminator written after the loop, so a longer name is
    // cut: a 32-byte field takes at most 31 characters.
    for (; face[i] != 0 && i + 1 < sizeof r->font.lfFaceName; ++i)
        r->font.lfFaceName[i] = face[i];
    r->font.lfFaceName[i] = 0;
    return r;
}

} // namespace

GdiRecord* GdiRecord::Stock(int index)
{
    // Each index is built once, so repeated requests return the same record and the same handle.
    static GdiRecord* table[STOCK_LAST + 1] = {};
    if (index < 0 || index > STOCK_LAST)
        return nullptr;
    if (table[index] != nullptr)
        return table[index];
    GdiRecord* r = nullptr;
    switch (index) {
    case WHITE_BRUSH:
        r = MakeStockBrush(BS_SOLID, 0xFFFFFF);
        break;
    case LTGRAY_BRUSH:
        r = MakeStockBrush(BS_SOLID, 0xC0C0C0);
        break;
    case GRAY_BRUSH:
        r = MakeStockBrush(BS_SOLID, 0x808080);
        break;
    case DKGRAY_BRUSH:
        r = MakeStockBrush(BS_SOLID, 0x404040);
        break;
    case BLACK_BRUSH:
        r = MakeStockBrush(BS_SOLID, 0x000000);
        break;
    case NULL_BRUSH:
        r = MakeStockBrush(BS_NULL, 0x000000);
        break;
    case DC_BRUSH:
        r = MakeStockBrush(BS_SOLID, 0xFFFFFF);
        break;
    case WHITE_PEN:
        r = MakeStockPen(PS_SOLID, 0xFFFFFF);
        break;
    case BLACK_PEN:
        r = MakeStockPen(PS_SOLID, 0x000000);
        break;
    case NULL_PEN:
        r = MakeStockPen(PS_NULL, 0x000000);
        break;
    case DC_PEN:
        r = MakeStockPen(PS_SOLID, 0x000000);
        break;
    case SYSTEM_FONT:
    case ANSI_VAR_FONT:
    case DEVICE_DEFAULT_FONT:
        r = MakeStockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
        break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        r = MakeStockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New");
        break;
    case DEFAULT_GUI_FONT:
        // A negative height asks for character height, while the positive 16 used above is a cell
        // height that includes internal leading.
        r = MakeStockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        break;
    default:
        return nullptr; // 9 and DEFAULT_PALETTE: none
    }
    table[index] = r;
    return r;
}

DWORD SysColorValue(int index);

GdiRecord* GdiRecord::SysColorBrush(int index)
{
    static GdiRecord* table[COLOR_MENUBAR + 1] = {};
    // Index 25 lies inside the range but has no colour constant: the list goes from COLOR_INFOBK,
    // 24, to COLOR_HOTLIGHT, 26.
    if (index < 0 || index > COLOR_MENUBAR || index == 25)
        return nullptr;
    // The colour is read once, when the brush is first asked for, and the cached brush keeps it.
    if (table[index] == nullptr)
        table[index] = MakeStockBrush(BS_SOLID, SysColorValue(index));
    return table[index];
}

} // namespace vrk::gdi
