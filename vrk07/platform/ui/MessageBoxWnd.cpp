/*
 * Lays out, shows and runs a modal box, and turns a key, a click or a close into a button
 * identifier. DoModal calls Layout first, because the window is created at the measured size, then
 * disables the owner, runs the nested loop and undoes these steps. WindowProc leads accepted input
 * to Press, which ends the loop with the identifier; a result below zero is replaced by
 * CancelAnswer. Open boxes form a chain through CurrentBox and m_pOuter, innermost first.
 * m_buttons and m_buttonRects run in parallel, and m_nFocus and m_nPressed are indexes into them.
 */
#include <vrk07/platform/ui/MessageBoxWnd.h>

#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/core/Utf8.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/WindowHooks.h>
#include <vrk07/platform/ui/ClassicLook.h>
#include <vrk07/platform/ui/detail/WindowManager.h>
#include <vrk07/platform/ui/detail/WindowPaint.h>

#include <algorithm>
#include <cstdio>

namespace vrk::ui {

namespace {

constexpr int kMargin = 12;
constexpr int kIcon = 32;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;
constexpr int kButtonGap = 6;
// In pixels: Layout wraps the text at this width, and BreakLongWords splits a word that is wider.
constexpr int kMaxTextWidth = 360;

// Head of the chain of open boxes. It is returned by reference because DoModal and the destructor
// assign through it.
MessageBoxWnd*& CurrentBox()
{
    static MessageBoxWnd* box = nullptr;
    return box;
}

const char* Label(int id)
{
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "Abort";
    case IDRETRY:
        return "Retry";
    case IDIGNORE:
        return "Ignore";
    case IDYES:
        return "Yes";
    case IDNO:
        return "No";
    default:
        return "";
    }
}

// The order is the one on the screen from left to right, the Tab order, and what the
// default-button index counts. The list has at least one entry, which FocusedButton and the modulo
// steps in WindowProc rely on.
std::vector<int> ButtonsOf(UINT nType)
{
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

// The text with every word wider than nWidth broken into pieces that fit (a line break
// before each piece), so that word-wrapping keeps every line within nWidth.
std::string BreakLongWords(CDC& dc, const std::string& text, int nWidth)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find_first_of(" \t\r\n", i);
        if (end == std::string::npos)
            end = text.size();
        std::string_view word(text.data() + i, end - i);
        if (dc.GetTextExtent(word.data(), static_cast<int>(word.size())).cx <= nWidth) {
            out.append(word);
        } else {
            // x is the width of the current piece. With nWidth 360 and characters 100 wide, three
            // fit (300) and the fourth would reach 400, so a line break goes in before it.
            int x = 0;
            for (size_t p = 0; p < word.size();) {
                size_t q = vrk::core::Utf8Next(word, p);
                int w = dc.GetTextExtent(word.data() + p, static_cast<int>(q - p)).cx;
                // The x > 0 test gives a single character wider than nWidth a line of its own,
                // instead of an empty line in front of it.
                if (x > 0 && x + w > nWidth) {
                    out += '\n';
                    x = 0;
                }
                out.append(word.substr(p, q - p));
                x += w;
                p = q;
            }
        }
        // Separators are copied as they stand, so runs of spaces and the text's own line breaks
        // survive.
        if (end < text.size())
            out += text[end];
        i = end + 1;
    }
    return out;
}

// Draws a triangle for the exclamation icon and an ellipse for the others; a value without its own
// case gets the "i" mark.
void DrawIcon(CDC& dc, const CRect& r, UINT icon)
{
    COLORREF fill;
    const char* mark;
    switch (icon) {
    case MB_ICONHAND:
        fill = RGB(220, 0, 0);
        mark = "X";
        break;
    case MB_ICONQUESTION:
        fill = RGB(0, 80, 200);
        mark = "?";
        break;
    case MB_ICONEXCLAMATION:
        fill = RGB(240, 200, 0);
        mark = "!";
        break;
    default:
        fill = RGB(0, 80, 200);
        mark = "i";
        break;
    }
    CBrush brush(fill);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    if (icon == MB_ICONEXCLAMATION) {
        POINT p[3] = {
            {r.left + r.Width() / 2, r.top}, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}};
        dc.Polygon(p, 3);
    } else {
        dc.Ellipse(&r);
    }
    // brush and pen are locals, so the old objects must be selected again before the two are
    // destroyed on return.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
    // The triangle is narrow at its top, so its mark is centred in the lower part: for a height of
    // 32 the text area starts 8 pixels down.
    CRect t = r;
    if (icon == MB_ICONEXCLAMATION)
        t.top += r.Height() / 4;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
    dc.DrawText(mark, -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

MessageBoxWnd::MessageBoxWnd(const char* lpszText, const char* lpszCaption, UINT nType)
    : m_text(lpszText ? lpszText : ""), m_caption(lpszCaption ? lpszCaption : ""), m_nType(nType),
      m_buttons(ButtonsOf(nType))
{
    // The default-button bits hold an index: MB_DEFBUTTON2 is 0x100, which shifts to 1, the second
    // button. An index past the last button falls back to the first.
    UINT def = (nType & MB_DEFMASK) >> 8;
    m_nFocus = def < m_buttons.size() ? static_cast<int>(def) : 0;
}

// Covers a box destroyed while it still heads the chain; after a normal DoModal the test is false.
MessageBoxWnd::~MessageBoxWnd()
{
    if (CurrentBox() == this)
        CurrentBox() = m_pOuter;
}

MessageBoxWnd* MessageBoxWnd::Current()
{
    return CurrentBox();
}

std::vector<int> MessageBoxWnd::Buttons() const
{
    return m_buttons;
}

CRect MessageBoxWnd::ButtonRect(int nID) const
{
    for (size_t i = 0; i < m_buttons.size() && i < m_buttonRects.size(); ++i)
        if (m_buttons[i] == nID)
            return m_buttonRects[i];
    return CRect();
}

// m_nFocus stays a valid index: the constructor checks it, the keys wrap it modulo the button
// count, and a click stores only a button it hit.
int MessageBoxWnd::FocusedButton() const
{
    return m_buttons[static_cast<size_t>(m_nFocus)];
}

// An identifier without a button in this box is ignored, so WindowProc can pass IDYES for the Y
// key whatever the type.
void MessageBoxWnd::Press(int nID)
{
    if (std::find(m_buttons.begin(), m_buttons.end(), nID) != m_buttons.end())
        EndModalLoop(nID);
}

int MessageBoxWnd::DefaultAnswer(UINT nType)
{
    return vrk::core::DefaultMessageBoxAnswer(nType);
}

int MessageBoxWnd::CancelAnswer(UINT nType)
{
    switch (nType & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

void MessageBoxWnd::OnModalNoInput()
{
    // Nobody can answer: say what the box said and take its default button.
    std::fprintf(stderr, "%s\n", m_text.c_str());
    std::fflush(stderr);
    EndModalLoop(DefaultAnswer(m_nType));
}

void MessageBoxWnd::Layout()
{
    // The window does not exist yet, so the text is measured on a screen DC, with the same font
    // that Paint selects.
    HDC hdc = vrk::gdi::CreateScreenDC();
    CDC dc;
    dc.Attach(hdc);
    CGdiObject* old = dc.SelectStockObject(DEFAULT_GUI_FONT);
    m_shown = BreakLongWords(dc, m_text, kMaxTextWidth);
    CRect text(0, 0, kMaxTextWidth, 0);
    dc.DrawText(m_shown.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // The font is put back and the handle detached before the DC is deleted, so the CDC does not
    // go on holding a dead handle.
    dc.SelectObject(old);
    dc.Detach();
    vrk::gdi::DeleteScreenDC(hdc);
    // The box fits the screen: text beyond what the screen can hold is cut off (clipped at
    // the bottom), as the classic box does.
    int maxTextH = ::GetSystemMetrics(SM_CYSCREEN) - ::GetSystemMetrics(SM_CYCAPTION) -
                   (3 * kMargin + 2 + kButtonH + kMargin);
    if (text.Height() > maxTextH)
        text.bottom = text.top + std::max(0, maxTextH);

    bool icon = (m_nType & MB_ICONMASK) != 0;
    int x = kMargin + (icon ? kIcon + kMargin : 0);
    int contentH = std::max(text.Height(), icon ? kIcon : 0);
    // The shorter of icon and text decides nothing: text 13 high beside the 32 high icon starts at
    // 12 + 19 / 2 = 21, centred on it.
    int ty = kMargin + (contentH - text.Height()) / 2;
    m_textRect = CRect(x, ty, x + text.Width(), ty + text.Height());
    m_iconRect = icon ? CRect(kMargin, kMargin, kMargin + kIcon, kMargin + kIcon) : CRect();
    int n = static_cast<int>(m_buttons.size());
    int buttonsW = n * kButtonW + (n - 1) * kButtonGap;
    // Wide enough for the text, the button row and a minimum of 160. Three buttons take 3 * 75 + 2
    // * 6 = 237, or 261 with both margins.
    int width = std::max({m_textRect.right + kMargin, buttonsW + 2 * kMargin, 160});
    int by = kMargin + contentH + kMargin + 2;
    int bx = (width - buttonsW) / 2;
    m_buttonRects.clear();
    for (int i = 0; i < n; ++i) {
        int l = bx + i * (kButtonW + kButtonGap);
        m_buttonRects.emplace_back(l, by, l + kButtonW, by + kButtonH);
    }
    int height = by + kButtonH + kMargin;
    m_nPressed = -1;
    m_frame = CRect(0, 0, width, height);
}

int MessageBoxWnd::DoModal(HWND hOwner)
{
    WindowManager& wm = WindowManager::Get();
    // A child window given as owner is replaced by its top-level window, since that is the one to
    // disable and centre over.
    HWND owner = hOwner ? wm.TopLevelOf(hOwner) : wm.GetActive();
    if (owner && !wm.FindLive(owner))
        owner = nullptr;
    Layout();
    int w = m_frame.right, h = m_frame.bottom;
    CRect area(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (owner)
        ::GetWindowRect(owner, &area);
    // Centred over the owner, or over the screen without one. The clamp keeps the title and left
    // edge on the screen when the owner lies partly outside it.
    int x = std::max(0, area.left + (area.Width() - w) / 2);
    int y = std::max(0, area.top + (area.Height() - h) / 2);
    std::string caption = m_caption;
    if (caption.empty()) {
        char title[256] = {};
        if (CWnd* main = AfxGetMainWnd())
            ::GetWindowText(main->m_hWnd, title, sizeof title);
        caption = title[0] ? title : "VRK07";
    }
    if (!CreateEx(WS_EX_DLGMODALFRAME, "VrkMessageBox", caption.c_str(),
                  WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, w, h, owner, nullptr)) {
        return 0;
    }
    // Kept apart from m_hWnd because the calls below can run handlers that destroy the window; the
    // IsWindow tests need the original handle.
    HWND self = m_hWnd;
    // Only an owner that was enabled is enabled again, so an inner box does not wake a window that
    // an outer box has disabled.
    bool reenable = owner && ::IsWindowEnabled(owner);
    if (owner)
        ::EnableWindow(owner, FALSE);
    m_pOuter = CurrentBox();
    CurrentBox() = this;
    ShowWindow(SW_SHOW);
    if (::IsWindow(self))
        ::SetFocus(self);
    // A window already gone skips the loop and counts as unanswered.
    int result = ::IsWindow(self) ? RunModalLoop() : -1;
    if (CurrentBox() == this)
        CurrentBox() = m_pOuter;
    // The owner comes back before the box goes, so the activation returns to it.
    if (reenable && ::IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    if (m_hWnd)
        DestroyWindow();
    if (owner && ::IsWindow(owner))
        ::SetActiveWindow(owner);
    return result < 0 ? CancelAnswer(m_nType) : result;
}

// Returns an index into m_buttons, not an identifier, and -1 when the point is on no button.
int MessageBoxWnd::HitButton(POINT pt) const
{
    for (size_t i = 0; i < m_buttonRects.size(); ++i)
        if (m_buttonRects[i].PtInRect(pt))
            return static_cast<int>(i);
    return -1;
}

void MessageBoxWnd::Paint()
{
    PAINTSTRUCT ps;
    CDC* pDC = BeginPaint(&ps);
    if (!pDC)
        return;
    CDC& dc = *pDC;
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    CGdiObject* oldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
    if (m_nType & MB_ICONMASK)
        DrawIcon(dc, m_iconRect, m_nType & MB_ICONMASK);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    CRect text = m_textRect;
    // The clip cuts off text that Layout had to shorten to fit the screen; RestoreDC lifts it
    // again so that the buttons are drawn whole.
    dc.SaveDC();
    dc.IntersectClipRect(&text);
    dc.DrawText(m_shown.c_str(), -1, &text, DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
    dc.RestoreDC(-1);
    for (size_t i = 0; i < m_buttonRects.size(); ++i) {
        // The focused button is the default one: Enter presses it.
        UINT state = ClassicLook::kNormal;
        if (static_cast<int>(i) == m_nFocus)
            state |= ClassicLook::kDefault | ClassicLook::kFocused;
        if (static_cast<int>(i) == m_nPressed)
            state |= ClassicLook::kPressed;
        ClassicLook::PushButton(dc, m_buttonRects[i], state, Label(m_buttons[i]));
    }
    dc.SelectObject(oldFont);
    EndPaint(&ps);
}

LRESULT MessageBoxWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_GETDLGCODE:
        // Asks for every key, so Tab, Enter, Escape and the arrows arrive as WM_KEYDOWN below
        // instead of serving dialog navigation.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN: {
        int n = static_cast<int>(m_buttons.size());
        switch (wParam) {
        case VK_RETURN:
        case VK_SPACE:
            Press(FocusedButton());
            return 0;
        case VK_ESCAPE:
            // Escape works only where there is a Cancel button or a lone OK; a Yes/No box has to
            // be answered explicitly.
            if ((m_nType & MB_TYPEMASK) == MB_OK ||
                std::count(m_buttons.begin(), m_buttons.end(), IDCANCEL))
                Press(CancelAnswer(m_nType));
            return 0;
        case VK_TAB:
            // Adding n before subtracting keeps the index from going negative: with three buttons,
            // Shift+Tab on 0 gives (0 + 3 - 1) % 3 = 2.
            m_nFocus = (::GetKeyState(VK_SHIFT) < 0) ? (m_nFocus + n - 1) % n : (m_nFocus + 1) % n;
            Invalidate(FALSE);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            m_nFocus = (m_nFocus + 1) % n;
            Invalidate(FALSE);
            return 0;
        case VK_LEFT:
        case VK_UP:
            m_nFocus = (m_nFocus + n - 1) % n;
            Invalidate(FALSE);
            return 0;
        case 'Y':
            Press(IDYES);
            return 0;
        case 'N':
            Press(IDNO);
            return 0;
        default:
            return 0;
        }
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_nPressed = HitButton(pt);
        if (m_nPressed >= 0) {
            m_nFocus = m_nPressed;
            // With the capture the button-up comes here even when the mouse is released outside
            // the box.
            SetCapture();
            Invalidate(FALSE);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Saved and cleared before the capture is released and the box repainted. The press counts
        // only if the mouse comes up on the button it went down on.
        int pressed = m_nPressed;
        m_nPressed = -1;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        Invalidate(FALSE);
        if (pressed >= 0 && HitButton(pt) == pressed)
            Press(m_buttons[static_cast<size_t>(pressed)]);
        return 0;
    }
    case WM_CLOSE:
        // The close box means Cancel where the box has one (or only OK).
        if ((m_nType & MB_TYPEMASK) == MB_OK ||
            std::count(m_buttons.begin(), m_buttons.end(), IDCANCEL))
            Press(CancelAnswer(m_nType));
        // The message ends here and does not reach the base class, so a box that cannot be
        // cancelled stays open.
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

int ShowMessageBox(HWND hOwner, const char* lpszText, const char* lpszCaption, UINT nType)
{
    MessageBoxWnd box(lpszText, lpszCaption, nType);
    return box.DoModal(hOwner);
}

void InstallMessageBox()
{
    // Once, and never over a handler someone installed before the window system started.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Setting a handler is how the earlier one is learned; if there was one, it is put straight
    // back. The null owner and caption make DoModal take the active window and the main window's
    // title.
    vrk::core::MessageBoxHandler previous = vrk::core::SetMessageBoxHandler(
        [](const char* text, UINT type) { return ShowMessageBox(nullptr, text, nullptr, type); });
    if (previous)
        vrk::core::SetMessageBoxHandler(std::move(previous));
}

} // namespace vrk::ui

// Only a null caption becomes "Error"; an empty one is passed on and DoModal replaces it with the
// main window's title.
int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType)
{
    return vrk::ui::ShowMessageBox(hWnd, lpText, lpCaption ? lpCaption : "Error", uType);
}
