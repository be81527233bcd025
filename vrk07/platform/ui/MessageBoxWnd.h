// The message box: a modal window with an icon, the text and the buttons of MB_OK,
// MB_OKCANCEL, MB_YESNO, ... It runs a nested message loop until a button is pressed (mouse,
// Enter, Escape, Space, Tab and arrows between buttons, Y/N keys), its owner goes away, or no
// input can ever come; then it answers with its default button and writes its text to
// standard error, so an unattended program never hangs.
//
// The window system makes it the handler of AfxMessageBox when it starts (InstallMessageBox);
// tests may still install their own handler (vrk::core::SetMessageBoxHandler).
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/ui/Wnd.h>

#include <string>
#include <vector>

namespace vrk::ui {

class VRK07_API MessageBoxWnd : public CWnd
{
public:
    MessageBoxWnd(const char* lpszText, const char* lpszCaption, UINT nType);
    ~MessageBoxWnd() override;

    // Shows the box over hOwner (null: the active window) and returns the answer, or the
    // answer of a box closed unanswered (Cancel, No or OK) when the owner goes away.
    int DoModal(HWND hOwner);

    // The innermost box on the screen, or null (for tests that answer boxes).
    static MessageBoxWnd* Current();
    const std::string& Text() const { return m_text; }
    UINT Type() const { return m_nType; }
    std::vector<int> Buttons() const;
    // A button's rectangle in client coordinates (empty if the box has no such button).
    CRect ButtonRect(int nID) const;
    int FocusedButton() const;
    // Answers as if the button were pressed.
    void Press(int nID);

    // The answer of a box that nobody answers (its default button) and of one whose window
    // goes away unanswered.
    static int DefaultAnswer(UINT nType);
    static int CancelAnswer(UINT nType);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnModalNoInput() override;

private:
    void Layout();
    void Paint();
    int HitButton(POINT pt) const;

    std::string m_text;
    std::string m_shown; // the text as laid out: words wider than a line broken up
    std::string m_caption;
    UINT m_nType;
    std::vector<int> m_buttons;
    std::vector<CRect> m_buttonRects;
    CRect m_textRect;
    CRect m_iconRect;
    CRect m_frame; // the window's size
    int m_nFocus = 0;
    int m_nPressed = -1;
    MessageBoxWnd* m_pOuter = nullptr;
};

// Shows a modal message box; the AfxMessageBox handler of the window system.
VRK07_API int ShowMessageBox(HWND hOwner, const char* lpszText, const char* lpszCaption,
                             UINT nType);

} // namespace vrk::ui
