// SdlScreen: real windows through SDL2, one native window per shown top-level window. The
// backing surface of a window is copied to its native window on each present; mouse,
// keyboard, text input, wheel, resizing and closing become the same messages as anywhere.
// SDL itself appears only in SdlScreen.cpp.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/display/Screen.h>

#include <memory>
#include <string>

namespace vrk::display {

class VRK07_API SdlScreen : public Screen
{
public:
    // Null when SDL's video system cannot start (no display).
    static std::unique_ptr<SdlScreen> Create();
    ~SdlScreen() override;
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    Kind GetKind() const override { return Kind::Sdl; }
    void WindowShown(HWND hWnd, bool bShown) override;
    void WindowMoved(HWND hWnd) override;
    void WindowTextChanged(HWND hWnd) override;
    void WindowDestroyed(HWND hWnd) override;
    void Present(HWND hWnd) override;
    bool WaitForInput(int nTimeoutMs) override;
    bool GetClipboardText(std::string& text) override;
    bool SetClipboardText(const std::string& text) override;

    // The virtual-key code of an SDL key code (0 for keys without one).
    static UINT VirtualKey(int nSdlKeycode);

private:
    SdlScreen();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace vrk::display
