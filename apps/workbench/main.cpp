// vrk07-workbench: the bundled engineering data sets (or a saved .vrk document, or a CSV
// file) as a chart, a grid and a report that change together, with a unit-system switch.
//
//     vrk07-workbench                      a window (on a display), or --render . without one
//     vrk07-workbench --render out/        every view of every data set as PNG, SVG and PDF
//     vrk07-workbench --units ENGLISH data.csv
//
// Keys in the window: Ctrl+1..4 unit system, Ctrl+Tab next data set, Ctrl+N new row; in the
// chart: drag to zoom, wheel, middle drag to pan, Home to reset.
#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/display/Screen.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/ui/Msg.h>
#include <vrk07/units/UnitSystem.h>
#include <vrk07/views/WorkbenchFrame.h>

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

int SystemIndex(const std::string& name)
{
    for (int i = 0; i < 4; ++i)
        if (name == static_cast<const char*>(CUnitSystem::UnitName[i]))
            return i;
    return -1;
}

bool HaveDisplay()
{
    const char* screen = std::getenv("VRK07_SCREEN");
    if (screen != nullptr && std::string(screen) == "headless")
        return false;
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"vrk07-workbench: engineering data as chart, grid and report"};
    std::string render;
    std::string units = "SI";
    std::string input;
    bool echo = false;
    std::string shots;
    app.add_flag("--echo", echo,
                 "print \"ready\" when shown and one line per thing done (for drivers)");
    app.add_option("--shots", shots,
                   "with --echo: a PNG of the window into this folder after each line");
    app.add_option("--render", render,
                   "write every view to PNG, SVG and PDF into this folder and exit");
    app.add_option("--units", units, "unit system shown: SI, ENGLISH, METRIC or MKS");
    app.add_option("input", input,
                   "a .vrk document or a CSV file (default: the bundled data sets)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
    const int system = SystemIndex(units);
    if (system < 0) {
        std::fprintf(stderr,
                     "vrk07-workbench: --units: the systems are SI, ENGLISH, METRIC and MKS\n");
        return 2;
    }

    CWorkbenchDoc doc;
    std::string error;
    if (input.empty()) {
        doc.LoadSamples();
    } else if (input.size() > 4 && input.substr(input.size() - 4) == ".vrk") {
        if (!doc.Open(input, error)) {
            std::fprintf(stderr, "vrk07-workbench: %s\n", error.c_str());
            return 1;
        }
    } else if (!doc.ImportCsv(input, error)) {
        std::fprintf(stderr, "vrk07-workbench: %s\n", error.c_str());
        return 1;
    }
    doc.m_nUnitSystem = system;

    if (!render.empty() || !HaveDisplay()) {
        if (render.empty())
            render = ".";
        std::vector<std::string> written;
        bool ok = CWorkbenchFrame::RenderAll(doc, render, written, error);
        if (ok) {
            // And the whole window as it opens, drawn on a screen of our own.
            vrk::display::Screen::Install(std::make_unique<vrk::display::HeadlessScreen>(false));
            CWorkbenchFrame frame;
            frame.m_Doc.m_Sets.swap(doc.m_Sets);
            frame.m_Doc.m_nUnitSystem = doc.m_nUnitSystem;
            frame.m_Doc.m_nCurrent = doc.m_nCurrent;
            const std::string path = render + "/workbench.png";
            CDC dc;
            ok = frame.CreateWorkbench(1200, 760) && dc.CreateImageDC(1200, 760);
            if (ok) {
                frame.UpdateWindow();
                ok = frame.PrintWindow(&dc) && dc.SaveImage(path.c_str());
            }
            frame.DestroyWindow();
            if (ok)
                written.push_back(path);
            else
                error = "cannot write '" + path + "'";
        }
        for (const std::string& path : written)
            std::printf("%s\n", path.c_str());
        if (!ok) {
            std::fprintf(stderr, "vrk07-workbench: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    CWorkbenchFrame frame;
    frame.m_Doc.m_Sets.swap(doc.m_Sets);
    frame.m_Doc.m_nUnitSystem = doc.m_nUnitSystem;
    frame.m_Doc.m_nCurrent = doc.m_nCurrent;
    if (!frame.CreateWorkbench(1200, 760)) {
        std::fprintf(stderr, "vrk07-workbench: cannot open a window\n");
        return 1;
    }
    AfxSetMainWnd(&frame);
    // Pictures taken so far; the event handler below outlives this block and counts on it.
    int shot = 0;
    if (echo) {
        // Each line goes out after the window has repainted what changed (and, with --shots,
        // after its picture is written), so a driver that waits for it sees the result.
        auto say = [&frame, &shots, &shot](const std::string& what) {
            frame.UpdateWindow();
            frame.GetChartView().UpdateWindow();
            frame.GetGrid().UpdateWindow();
            frame.GetReportView().UpdateWindow();
            if (!shots.empty()) {
                CRect rc;
                frame.GetWindowRect(&rc);
                CDC dc;
                if (dc.CreateImageDC(rc.Width(), rc.Height()) && frame.PrintWindow(&dc)) {
                    const std::string path =
                        shots + "/workbench-" + std::to_string(++shot) + ".png";
                    dc.SaveImage(path.c_str());
                    std::printf("shot %s\n", path.c_str());
                }
            }
            std::printf("%s\n", what.c_str());
            std::fflush(stdout);
        };
        frame.m_onEvent = say;
        CRect cell = frame.GetGrid().GetCell(2, 1)->m_rcCell; // row 3, column 2: a value
        frame.GetGrid().DocToClient(cell);
        CPoint at = cell.CenterPoint();
        frame.GetGrid().ClientToScreen(&at);
        // Relative to the frame's native window, which includes the menu bar.
        CRect window;
        frame.GetWindowRect(&window);
        at.Offset(-window.left, -window.top);
        say("ready cell=" + std::to_string(at.x) + "," + std::to_string(at.y));
    }
    return vrk::display::RunMessageLoop();
}
