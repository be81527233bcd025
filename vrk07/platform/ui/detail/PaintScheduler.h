// The paint scheduler: update regions, which window paints next, the backing surfaces of
// the top-level windows, presenting them to the screen, and scrolling of window contents.
//
// What is invalid in a window is one update region (far-apart invalid rectangles stay apart),
// and BeginPaint clips to it. Parents paint before their children, so children paint over
// what their parent drew.
#pragma once

#include <vrk07/platform/ui/Msg.h>

namespace vrk::gdi {
class Region;
}

namespace vrk::ui {

class WindowManager;
struct WindowRecord;

class PaintScheduler
{
public:
    explicit PaintScheduler(WindowManager& wm) : m_wm(wm) {}
    PaintScheduler(const PaintScheduler&) = delete;
    PaintScheduler& operator=(const PaintScheduler&) = delete;

    void Invalidate(HWND hWnd, const RECT* lpRect, bool bErase, bool bChildren = true);
    void Validate(HWND hWnd, const RECT* lpRect);
    // The same with a region in client coordinates.
    void InvalidateRegion(HWND hWnd, const vrk::gdi::Region& region, bool bErase,
                          bool bChildren = true);
    void ValidateRegion(HWND hWnd, const vrk::gdi::Region& region);
    void InvalidateFrame(HWND hWnd);
    // The next window to paint (its frame is drawn first when it must be); false if none.
    bool NextPaint(MSG* pMsg, HWND hFilter);
    bool UpdateWindow(HWND hWnd); // paints the window and its children now
    void EnsureBacking(WindowRecord& top);
    void MarkPresent(HWND hWnd);
    void PresentAll();
    bool ScrollWindow(HWND hWnd, int dx, int dy, const RECT* lpRect, const RECT* lpClip);

private:
    WindowManager& m_wm;
};

} // namespace vrk::ui
