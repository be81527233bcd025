// vrk07-workbench: the bundled engineering data sets (or a saved .vrk document, or a CSV
// file) as a chart, a grid and a report that change together, with a unit-system switch.
//
//     vrk07-workbench                      a window (on a display), or --render . without one
//     vrk07-workbench --render out/        every view of every data set as PNG, SVG and PDF
//     vrk07-workbench --units ENGLISH data.csv
//
// Keys in the window: Ctrl+1..4 unit system, Ctrl+Tab next data set, Ctrl+N new row; in the
// chart: drag to zoom, wheel, middle drag to pan, Home to reset.
#include <vrk07/platform/display/Screen.h>
#include <vrk07/platform/ui/Msg.h>
#include <vrk07/units/UnitSystem.h>
#include <vrk07/views/WorkbenchFrame.h>

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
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
        const bool ok = CWorkbenchFrame::RenderAll(doc, render, written, error);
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
    return vrk::display::RunMessageLoop();
}
