// A program outside the tree that uses the installed headers and library the
// way the README shows: strings, a chart drawn into an image, unit systems,
// the run-time class records, exceptions thrown inside the library and a
// window on the headless screen. Each check names what it proves on failure.
#include <vrk07/vrk07.h>

#include <cstdio>
#include <cstring>

namespace {

int failures = 0;

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::printf("FAILED: %s\n", what);
        ++failures;
    }
}

// A class of the program's own with run-time information: the registry and the
// base class records live in the library.
class CProbe : public CObject
{
    DECLARE_DYNCREATE(CProbe)
};
IMPLEMENT_DYNCREATE(CProbe, CObject)

} // namespace

int main(int argc, char** argv)
{
    const char* png = argc > 1 ? argv[1] : "consumer.png";

    CString s;
    s.Format("%d-%s", 7, "ok");
    Check(s == "7-ok", "CString::Format");

    // The image recipe in one call, a chart on it, and the image saved.
    CDC dc;
    Check(dc.CreateImageDC(400, 300), "CDC::CreateImageDC");
    dc.SetMapMode(MM_ANISOTROPIC); // a y-up space of 1600 x 1200 units
    dc.SetWindowExt(1600, 1200);
    dc.SetViewportExt(400, -300);
    dc.SetViewportOrg(0, 300);
    CChartRY chart;
    chart.CreateChart(CRect(0, 1200, 1600, 0), CRect(190, 1080, 1500, 150), "Consumer", "x", "y");
    CDoubleArray x;
    CDoubleArray y;
    for (int i = 0; i < 20; ++i) {
        x.Add(i);
        y.Add(i * i);
    }
    chart.AddData(x, y, 0, CString("squares"), 0);
    chart.ShowChart(&dc);
    chart.DrawDataSerials();
    int inked = 0; // the chart's frame, axes and curve
    for (int ly = 0; ly < 1200; ly += 4)
        for (int lx = 0; lx < 1600; lx += 4)
            inked += dc.GetPixel(lx, ly) != RGB(255, 255, 255) ? 1 : 0;
    Check(inked > 100, "a chart drawn on the image");
    Check(dc.SaveImage(png), "CDC::SaveImage");
    CBitmap loaded;
    Check(loaded.Load(png), "CBitmap::Load of the saved image");

    CDC rec;
    Check(rec.CreateRecordingDC(400, 300), "CDC::CreateRecordingDC");
    chart.ShowChart(&rec);
    bool titled = false;
    for (const vrk::gdi::RecordedOp& op : vrk::gdi::GetRecordedOps(rec))
        titled = titled || (op.kind == vrk::gdi::RecordedOp::Kind::Text && op.text == "Consumer");
    Check(titled, "vrk::gdi::GetRecordedOps lists the chart's title");

    CUnitSystem units;
    Check(units.SetUnitByName("ENGLISH") && units.GetUnitName() == "ENGLISH", "CUnitSystem");
    Check(CUnitSystem::UnitName[2] == "METRIC", "CUnitSystem::UnitName");

    Check(dc.IsKindOf(RUNTIME_CLASS(CObject)), "CDC's run-time class");
    CObject* probe = CRuntimeClass::CreateObject("CProbe");
    Check(probe != nullptr && probe->IsKindOf(RUNTIME_CLASS(CProbe)), "a program's own class");
    delete probe;

    bool caught = false;
    try {
        AfxThrowNotSupportedException();
    } catch (CNotSupportedException* e) {
        caught = e->IsKindOf(RUNTIME_CLASS(CException));
        e->Delete();
    }
    Check(caught, "an exception thrown by the library, caught by type");

    CFrameWnd* frame = new CFrameWnd;
    Check(frame->Create(nullptr, "Consumer", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)),
          "CFrameWnd::Create on the headless screen");
    CRect rc;
    frame->GetClientRect(&rc);
    Check(rc.Width() > 0, "CWnd::GetClientRect");
    // The HWND-level painting calls and a capture of the window's pixels.
    frame->ShowWindow(SW_SHOW);
    HRGN update = ::CreateRectRgn(0, 0, 0, 0);
    ::ValidateRgn(frame->m_hWnd, nullptr);
    ::InvalidateRgn(frame->m_hWnd, nullptr, TRUE);
    Check(::GetUpdateRgn(frame->m_hWnd, update, FALSE) != ERROR,
          "GetUpdateRgn after InvalidateRgn");
    ::DeleteObject(update);
    CDC shot;
    Check(shot.CreateImageDC(rc.Width(), rc.Height()) &&
              ::PrintWindow(frame->m_hWnd, shot.GetSafeHdc(), PW_CLIENTONLY),
          "PrintWindow into an image");
    CPrintInfo info;
    Check(info.GetFromPage() == info.GetMinPage(), "CPrintInfo");
    frame->DestroyWindow();

    if (failures != 0)
        return 1;
    std::puts("vrk07 consumer ok");
    return 0;
}
