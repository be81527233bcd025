// vrkplot: a chart (or a report table) of a CSV file, written to PNG, SVG or PDF.
//
//     vrkplot data.csv -o chart.png --title "Load test" --xtitle "Settlement" --legend
//     some-program | vrkplot - -o chart.pdf --markers --smooth
//
// The first row names the series (it may be left out: then every row is data), the first
// column is X, every further column one series. Exit status 0 on success, 1 on bad input or
// a file that cannot be written (one message on standard error), 2 on bad options.
#include <vrk07/chart/ChartRY.h>
#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/table/Table.h>
#include <vrk07/units/UnitSystem.h>
#include <vrk07/views/ChartFile.h>
#include <vrk07/views/CsvData.h>
#include <vrk07/views/DataSet.h>
#include <vrk07/views/ReportFile.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Gives the position of a unit system in CUnitSystem::UnitName, the number that Convert passes on
// as from and to. The match is exact, case included; a name not in the table gives -1, which Run
// reports.
int SystemIndex(const std::string& name)
{
    for (int i = 0; i < 4; ++i)
        if (name == static_cast<const char*>(CUnitSystem::UnitName[i]))
            return i;
    return -1;
}

// Filled by the parser in main and only read from then on. The initial values are what holds when
// an option is left out.
struct Options
{
    std::string input;
    std::string output;
    std::string title;
    std::string xTitle;
    std::string yTitle;
    int scale = 3;
    bool smooth = false;
    bool markers = false;
    bool legend = false;
    bool antialias = false;
    bool topDown = false;
    bool table = false;
    // Needed because size has a default, so its text can't tell whether the user typed it. Typing
    // --size 800x600 still moves a PDF table off A4.
    bool sizeGiven = false; // --size on the command line
    std::string size = "800x600";
    int dpi = 96;
    std::string units;     // FROM:TO
    std::string xQuantity; // with units
    std::string yQuantity;
};

// Returns the exit status for failure, so a caller can report and leave in one statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "vrkplot: %s\n", message.c_str());
    return 1;
}

// Leaves w and h untouched on failure; WriteTable counts on that for its fallback.
bool ParseSize(const std::string& text, int& w, int& h)
{
    unsigned a = 0, b = 0;
    char x = 0, extra = 0;
    // Exactly three conversions means number, letter, number and nothing after them: "800x600"
    // gives 3, "800x" gives 2 and "800x600px" gives 4.
    if (std::sscanf(text.c_str(), "%u%c%u%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    // The upper bound also catches a minus sign, which %u accepts and wraps: -5 becomes
    // 4294967291. It keeps the casts to int below exact.
    if (a < 16 || b < 16 || a > 16000 || b > 16000)
        return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Multiplies every value of a column by the factor that takes it from one system to another
// and returns the target unit's label.
std::string Convert(std::vector<double>& values, int quantity, int from, int to)
{
    CUnitSystem units;
    // One factor serves the whole column, so it is looked up once, before the loop. The values
    // change in place, so a second call on the same column would convert twice.
    const double factor = QuantityUnit(units.GetUnitFromTo(from, to), quantity).m_dFactor;
    for (double& v : values)
        v *= factor;
    return static_cast<const char*>(QuantityLabel(quantity, to));
}

// "Load" with "kN" gives "Load [kN]", and an empty title gives "[kN]". An empty label means
// nothing was converted, and the title stays as it is.
std::string WithUnit(const std::string& title, const std::string& label)
{
    if (label.empty())
        return title;
    return title.empty() ? "[" + label + "]" : title + " [" + label + "]";
}

// The data as a report table: PDF pages, or the first page as PNG or SVG.
int WriteTable(const Options& o, CCsvData& data, const std::string& xLabel,
               const std::string& yLabel)
{
    // One unit per column, in column order: X first, then the same label for all series, since
    // they share one quantity. The data must have at least one column.
    std::vector<std::string> units(data.GetColumnCount());
    units[0] = xLabel;
    for (std::size_t c = 1; c < units.size(); ++c)
        units[c] = yLabel;
    // Pointers into data, not copies, so data has to stay alive and unchanged until the table is
    // filled.
    std::vector<const std::vector<double>*> columns;
    for (int c = 0; c < data.GetColumnCount(); ++c)
        columns.push_back(&data.GetColumn(c));
    std::string title = o.title;
    // "runs/load.csv" becomes "load.csv". Without a slash the search gives npos, and npos + 1
    // wraps to 0, so the whole name is kept.
    if (title.empty())
        title = o.input == "-" ? "Data" : o.input.substr(o.input.find_last_of('/') + 1);
    CTable table;
    CReportFile::FillTable(table, title, data.GetNames(), units, columns);
    // Pictures show the first page at the picture's size; a PDF is A4 unless a size is given.
    int pageWidth = 0;
    int pageHeight = 0;
    if (o.sizeGiven || CChartFile::KindOf(o.output) != CChartFile::KindPdf) {
        int w = 800, h = 600;
        // The result needs no test: Run has already refused a size that does not parse.
        ParseSize(o.size, w, h);
        // 800x600 pixels become 600x450 points; the integer division rounds down, so 801 also
        // gives 600.
        pageWidth = w * 3 / 4; // pixels at 96 dpi to points
        pageHeight = h * 3 / 4;
    }
    std::string error;
    if (CReportFile::Write(table, CReportFile::HeaderRows(units), o.output, error, pageWidth,
                           pageHeight) == 0)
        return Fail(error);
    return 0;
}

// Checks the options before it opens the input, so a mistake is reported without waiting for a
// long read. Conversion then comes before the split into table and chart, so both show converted
// values.
int Run(const Options& o)
{
    CChartFile file;
    if (!ParseSize(o.size, file.m_nWidth, file.m_nHeight))
        return Fail("--size must be WIDTHxHEIGHT in pixels, each 16 to 16000 (got '" + o.size +
                    "')");
    file.m_nDpi = o.dpi;
    file.m_bAntialias = o.antialias;
    if (CChartFile::KindOf(o.output) == CChartFile::KindUnknown)
        return Fail("'" + o.output + "': unknown output type (use .png, .svg or .pdf)");

    // -1 stands for not given. xq and yq can only change inside the block below, so without
    // --units both conversions further down are skipped.
    int from = -1, to = -1;
    int xq = -1;
    int yq = -1;
    if (!o.units.empty()) {
        const std::size_t colon = o.units.find(':');
        if (colon == std::string::npos)
            return Fail("--units must be FROM:TO, for example SI:ENGLISH");
        // Splits at the first colon: "SI:ENGLISH" gives "SI" and "ENGLISH". A second colon stays
        // in the target name, which then matches no system.
        from = SystemIndex(o.units.substr(0, colon));
        to = SystemIndex(o.units.substr(colon + 1));
        if (from < 0 || to < 0)
            return Fail("--units: the systems are SI, ENGLISH, METRIC and MKS (got '" + o.units +
                        "')");
        // The lookup runs only if a quantity was named, so xq below 0 inside the branch means an
        // unknown name, not a missing one.
        if (!o.xQuantity.empty() && (xq = FindQuantity(o.xQuantity)) < 0)
            return Fail("--x-quantity: unknown quantity '" + o.xQuantity + "'");
        if (!o.yQuantity.empty() && (yq = FindQuantity(o.yQuantity)) < 0)
            return Fail("--y-quantity: unknown quantity '" + o.yQuantity + "'");
        if (xq < 0 && yq < 0)
            return Fail("--units needs --x-quantity or --y-quantity to know what to convert");
    }

    CCsvData data;
    // A progress line for big inputs, only where somebody watches it.
    struct stat st
    {
    };
    // The order matters: st is read only after stat has succeeded. The limit is 67,108,864 bytes,
    // so total below is never zero.
    const bool watch = ::isatty(2) && o.input != "-" && ::stat(o.input.c_str(), &st) == 0 &&
                       st.st_size > (64 << 20);
    if (watch) {
        const double total = static_cast<double>(st.st_size);
        data.SetProgress([total](std::size_t done) {
            std::fprintf(stderr, "\rvrkplot: reading %3.0f %%",
                         100.0 * static_cast<double>(done) / total);
        });
    }
    const bool read = data.ReadFile(o.input);
    // Blanks out the progress line, at most 22 characters at 100 %, before a message or the shell
    // prompt lands on it.
    if (watch)
        std::fprintf(stderr, "\r%*s\r", 24, "");
    if (!read)
        return Fail(data.GetError());

    std::string xLabel, yLabel;
    if (xq >= 0)
        xLabel = Convert(data.GetColumn(0), xq, from, to);
    // Each pass returns the same label, so keeping the last one is enough.
    if (yq >= 0)
        for (int c = 1; c < data.GetColumnCount(); ++c)
            yLabel = Convert(data.GetColumn(c), yq, from, to);

    const std::vector<std::string>& names = data.GetNames();
    const std::string xTitle =
        WithUnit(o.xTitle.empty() && data.HasHeader() ? names[0] : o.xTitle, xLabel);
    std::string yTitle = o.yTitle;
    // Two names mean X and a single series, whose name fits the axis. With more series no one name
    // would, so the title stays empty or shows just the unit.
    if (yTitle.empty() && data.HasHeader() && names.size() == 2)
        yTitle = names[1];
    yTitle = WithUnit(yTitle, yLabel);

    if (o.table)
        return WriteTable(o, data, xLabel, yLabel);

    const int series = data.GetColumnCount() - 1;
    CChartRY chart;
    chart.m_nFontScale = 1;
    chart.m_nFontSize = file.GetFontSize();
    chart.m_bTopDown = o.topDown ? 1 : 0;
    chart.CreateChart(file.GetChartRect(), file.GetPlotRect(o.legend), CString(o.title.c_str()),
                      CString(xTitle.c_str()), CString(yTitle.c_str()));
    const int rows = data.GetRowCount();
    CDoubleArray x;
    x.SetSize(rows);
    // std::copy writes into existing elements and does not grow the array, hence SetSize first.
    std::copy(data.GetColumn(0).begin(), data.GetColumn(0).end(), x.GetData());
    for (int s = 0; s < series; ++s) {
        CDoubleArray y;
        y.SetSize(rows);
        std::copy(data.GetColumn(s + 1).begin(), data.GetColumn(s + 1).end(), y.GetData());
        // Pen number 0 lets the chart pick the pens. Series are added in column order, so series s
        // is column s + 1, and the marker calls below rely on that index.
        chart.AddData(x, y, 0, CString(names[s + 1].c_str()), o.smooth ? 1 : 0);
        if (o.markers) {
            CDataSerial* serial = chart.GetDataSerialAt(s);
            // Asks for the colour after AddData, because the pen belongs to the series just added;
            // black is the fallback.
            const COLORREF color = serial ? serial->GetLinePenColor() : 0;
            // The marker number runs from 0 to 6 and starts over, so series 7 looks like series 0
            // but for its colour.
            chart.SetMarkerStyle(s, 1, static_cast<unsigned>(s % 7), nullptr, CSize(4, 4), 0,
                                 color);
        }
    }
    chart.SetGridPen(0, PS_DOT, 0);
    chart.SetGridPen(0, PS_DOT, 1);
    chart.SetShowSubGrid(false, 0);
    chart.SetShowSubGrid(false, 1);
    if (o.legend) {
        const CRect legend = file.GetLegendRect(series);
        chart.SetLegend(1, 0, legend, 1);
        chart.GetLegendType().m_Window.m_Rect = legend;
    }
    // Comes after the last AddData, since the scaling works from the series in the chart.
    chart.ScaleChart(o.scale);

    std::string error;
    const bool ok = file.Write(
        o.output,
        [&](CDC& dc) {
            // Has to come first: it hands the chart the DC that the two calls after it draw on
            // without being given one.
            chart.ShowChart(&dc);
            chart.DrawDataSerials();
            if (o.legend)
                chart.DrawLegend();
        },
        error);
    if (!ok)
        return Fail(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"vrkplot: a chart of a CSV file as PNG, SVG or PDF"};
    Options o;
    // The parser keeps references to the fields of o and writes through them during parse, so o
    // must outlive that call.
    app.add_option("input", o.input, "CSV file, or - for standard input")->required();
    app.add_option("-o,--output", o.output, "output file: .png, .svg or .pdf")->required();
    app.add_option("--title", o.title, "chart title");
    app.add_option("--xtitle", o.xTitle, "X axis title (default: the first header name)");
    app.add_option("--ytitle", o.yTitle, "Y axis title (default: the series name if only one)");
    app.add_option("--scale", o.scale,
                   "scaling mode 0-7 of the chart (default 3: round ends on the grid)")
        ->check(CLI::Range(0, 7));
    app.add_flag("--smooth", o.smooth, "draw the series as cubic splines through their points");
    app.add_flag("--markers", o.markers, "a marker at every point");
    app.add_flag("--legend", o.legend, "a legend beside the plot");
    app.add_flag("--antialias", o.antialias, "antialiased lines in PNG output");
    app.add_flag("--top-down", o.topDown, "Y grows downward (depth profiles)");
    app.add_flag("--table", o.table,
                 "a report table of the data instead of a chart (PDF: every page)");
    app.add_option("--size", o.size, "picture size in pixels at 96 dpi (default 800x600)");
    app.add_option("--dpi", o.dpi, "PNG resolution (default 96)")->check(CLI::Range(24, 2400));
    app.add_option("--units", o.units,
                   "convert between unit systems, FROM:TO (SI, ENGLISH, METRIC, MKS)");
    app.add_option("--x-quantity", o.xQuantity,
                   "what X holds for --units (length, force, stress, ...)");
    app.add_option("--y-quantity", o.yQuantity, "what the series hold for --units");
    try {
        app.parse(argc, argv);
        // The count is known only once parse has returned.
        o.sizeGiven = app.count("--size") > 0;
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help; exit prints the text and returns 0 for it. Its various
        // error codes all become 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    return Run(o);
}
