/*
 * Holds the one table of window hooks, replaced as a whole, and makes screen contexts that share a
 * surface built on first use.
 */
#include <vrk07/platform/gdi/detail/DeviceContext.h>
#include <vrk07/platform/gdi/detail/ImageSurface.h>
#include <vrk07/platform/gdi/WindowHooks.h>

namespace vrk::gdi {

namespace {

WindowDCHooks& Hooks()
{
    static WindowDCHooks hooks;
    return hooks;
}

// One scratch surface stands for the screen when there is no window system.
SurfacePtr ScreenSurface()
{
    static SurfacePtr screen = std::make_shared<ImageSurface>(1024, 768, 96, 96);
    return screen;
}

} // namespace

WindowDCHooks SetWindowDCHooks(const WindowDCHooks& hooks)
{
    // Must be a copy: a reference would show the new hooks after the assignment.
    WindowDCHooks old = Hooks();
    Hooks() = hooks;
    return old;
}

const WindowDCHooks& GetWindowDCHooks()
{
    return Hooks();
}

HDC CreateScreenDC()
{
    auto* dc = new DeviceContext(DeviceContext::Kind::Window, ScreenSurface());
    return dc->Handle();
}

void DeleteScreenDC(HDC hDC)
{
    // A null or unknown handle yields null, so the delete does nothing.
    delete DeviceContext::FromHandle(hDC);
}

} // namespace vrk::gdi
