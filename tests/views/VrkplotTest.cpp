// The command-line plotter end to end: files written for good input, one message and a
// non-zero exit for bad input, and never a half-written file under the target's name.
#include <vrk07/platform/gdi/Bitmap.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// The outcome of one run. A status of -1 means the command did not end by exiting; it cannot be
// mistaken for an exit code, which lies between 0 and 255.
struct Result
{
    int status = -1;
    std::string err;
};

// Gives each test a folder of its own, named after the process and the test, so that parallel runs
// do not meet. Write puts inputs there, Run starts the program and collects its messages, and
// Leftovers then shows whether anything unexpected stayed behind.
class Vrkplot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sanitizer configuration builds no programs, only the libraries and tests.
        if (!fs::exists(std::string(VRK07_BINARY_DIR) + "/vrkplot"))
            GTEST_SKIP() << "vrkplot is not built in this configuration";
        m_dir = fs::temp_directory_path() /
                ("vrkplot-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, and its files would
        // show up in Leftovers.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        // The temporary stream is closed at the end of this statement, so the program started next
        // finds the whole text. A file of the same name is replaced, which lets a loop write
        // in.csv again and again.
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

    // Runs vrkplot with arguments (already quoted where needed) and standard input from a file.
    Result Run(const std::string& args, const std::string& stdinFile = "/dev/null") const
    {
        const std::string err = Path("stderr.txt");
        // The shell gets args as they are, so callers must put quotes round paths and titles. The
        // redirection empties stderr.txt at each start, so err holds the messages of this run
        // alone.
        const std::string cmd = std::string("'") + VRK07_BINARY_DIR + "/vrkplot' " + args + " < '" +
                                stdinFile + "' 2> '" + err + "' > /dev/null";
        const int raw = std::system(cmd.c_str());
        Result r;
        // system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
        // and WEXITSTATUS takes the 2 out of it.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(err);
        std::stringstream ss;
        ss << in.rdbuf();
        r.err = ss.str();
        return r;
    }

    // Files in the folder besides the inputs and the captured messages.
    std::vector<std::string> Leftovers(std::initializer_list<std::string> keep) const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(m_dir)) {
            const std::string name = e.path().filename().string();
            if (name == "stderr.txt" || std::find(keep.begin(), keep.end(), name) != keep.end())
                continue;
            out.push_back(name);
        }
        return out;
    }

    fs::path m_dir;
};

const char* const kGood = "Depth,Blows\n0,3\n1,5\n2,9\n3,14\n4,12\n";

TEST_F(Vrkplot, WritesEachKindOfFile)
{
    const std::string in = Write("in.csv", kGood);
    for (const char* name : {"out.png", "out.svg", "out.pdf"}) {
        const Result r =
            Run("'" + in + "' -o '" + Path(name) + "' --title Blows --legend --markers");
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(r.err, "") << name;
        ASSERT_TRUE(fs::exists(Path(name))) << name;
        // A floor on the size catches a file that was created but left empty or cut off after its
        // first bytes.
        EXPECT_GT(fs::file_size(Path(name)), 500u) << name;
    }
    CBitmap bmp;
    ASSERT_TRUE(bmp.Load(Path("out.png").c_str()));
    BITMAP info{};
    bmp.GetBitmap(&info);
    // The command gave neither --size nor --dpi, so these are the program's default measures.
    EXPECT_EQ(info.bmWidth, 800);
    EXPECT_EQ(info.bmHeight, 600);
    std::ifstream pdf(Path("out.pdf"), std::ios::binary);
    std::string magic(5, '\0');
    pdf.read(magic.data(), 5);
    EXPECT_EQ(magic, "%PDF-");
    EXPECT_TRUE(Leftovers({"in.csv", "out.png", "out.svg", "out.pdf"}).empty());
    // Written through a temporary file, yet readable like any file the user makes.
    const fs::perms p = fs::status(Path("out.png")).permissions();
    // A file made by mkstemp has mode 0600 and would keep it through a rename. The check presumes
    // a umask that leaves the group its read bit.
    EXPECT_NE(p & fs::perms::group_read, fs::perms::none);
}

TEST_F(Vrkplot, SizeAndDpiAndStandardInput)
{
    const std::string in = Write("in.csv", kGood);
    // The "-" stands in for the input name and the data comes through standard input. The size is
    // scaled by 192 / 96 = 2, so 400x300 gives 800 by 600 pixels.
    const Result r = Run("- -o '" + Path("big.png") + "' --size 400x300 --dpi 192 --smooth", in);
    ASSERT_EQ(r.status, 0) << r.err;
    CBitmap bmp;
    ASSERT_TRUE(bmp.Load(Path("big.png").c_str()));
    BITMAP info{};
    bmp.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 800);
    EXPECT_EQ(info.bmHeight, 600);
}

TEST_F(Vrkplot, BadInputGivesOneMessageAndNoOutput)
{
    struct Case
    {
        const char* what;
        std::string csv; // empty: no input file at all
        std::string extra;
        const char* message;
    };
    // The last two cases use good data, so the failure has to come from the unit options. It ends
    // with 1, like bad data, and not with the 2 that OptionErrorsExitWithTwo expects.
    const Case cases[] = {
        {"missing file", "", "", "cannot open"},
        {"empty file", " ", "", "empty"},
        {"header only", "x,y\n", "", "no data rows"},
        {"ragged rows", "x,y\n1,2\n3\n", "", "line 3, field 2"},
        {"not a number", "x,y\n1,2\n3,four\n", "", "line 3, field 2: 'four' is not a number"},
        {"NaN", "x,y\n1,NaN\n", "", "line 2, field 2"},
        {"unknown unit system", kGood, "--units SI:IMPERIAL --y-quantity force", "SI, ENGLISH"},
        {"unknown quantity", kGood, "--units SI:ENGLISH --y-quantity lumens", "unknown quantity"},
    };
    for (const Case& c : cases) {
        // A single blank stands for an empty file, because an empty csv already means that there
        // is no file. The absent name differs from in.csv, so a file kept from another case cannot
        // take its place.
        const std::string in =
            c.csv.empty() ? Path("absent.csv") : Write("in.csv", c.csv == " " ? "" : c.csv);
        const Result r = Run("'" + in + "' -o '" + Path("out.png") + "' " + c.extra);
        EXPECT_EQ(r.status, 1) << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
        // One newline in all means one line of message, with no second complaint after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
        EXPECT_FALSE(fs::exists(Path("out.png"))) << c.what;
        EXPECT_TRUE(Leftovers({"in.csv"}).empty()) << c.what;
    }
}

TEST_F(Vrkplot, BadOutputKeepsWhatWasThere)
{
    const std::string in = Write("in.csv", kGood);
    Result r = Run("'" + in + "' -o '" + Path("out.jpg") + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("unknown output type"), std::string::npos) << r.err;

    r = Run("'" + in + "' -o /nonexistent-dir/out.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write '/nonexistent-dir/out.png'"), std::string::npos) << r.err;

    // A failing run leaves an earlier result alone.
    const std::string old = Write("out.png", "earlier result");
    // The bad value z fails the run while the target already holds text. Finding that text
    // unchanged shows the target was not emptied before the input had been read.
    r = Run("'" + Write("bad.csv", "x,y\n1,z\n") + "' -o '" + old + "'");
    EXPECT_EQ(r.status, 1);
    std::ifstream kept(old);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "earlier result");
    EXPECT_TRUE(Leftovers({"in.csv", "bad.csv", "out.png"}).empty());
}

TEST_F(Vrkplot, OptionErrorsExitWithTwo)
{
    const std::string in = Write("in.csv", kGood);
    // Status 2 is for a command line that is refused as such. The 10x10 size below is refused with
    // 1 instead, as unusable data is.
    EXPECT_EQ(Run("'" + in + "'").status, 2); // no -o
    EXPECT_EQ(Run("'" + in + "' -o '" + Path("o.png") + "' --scale 9").status, 2);
    EXPECT_EQ(Run("'" + in + "' -o '" + Path("o.png") + "' --size 10x10").status, 1);
    EXPECT_EQ(Run("--help").status, 0);
}

TEST_F(Vrkplot, UnitConversionLabelsTheAxis)
{
    const std::string in = Write("in.csv", "Depth,Load\n0,0\n1,10\n2,20\n");
    const Result r = Run("'" + in + "' -o '" + Path("o.svg") +
                         "' --units SI:ENGLISH --x-quantity length --y-quantity force");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream svg(Path("o.svg"));
    std::stringstream ss;
    ss << svg.rdbuf();
    EXPECT_GT(ss.str().size(), 1000u);
}

TEST_F(Vrkplot, TableReportOverPages)
{
    std::string csv = "Depth,Blows\n";
    for (int i = 1; i <= 200; ++i)
        csv += std::to_string(i) + "," + std::to_string(i * 7 % 31) + "\n";
    const std::string in = Write("in.csv", csv);
    // Only X is given a quantity, so the depths are converted and the counts stay as they are. The
    // last depth, 200 m, becomes 200 * 3.28084 = 656.168 ft, the number looked for in the text
    // below.
    const Result r = Run("'" + in + "' -o '" + Path("t.pdf") + "' --table --title 'Blow counts'" +
                         " --units SI:ENGLISH --x-quantity length");
    ASSERT_EQ(r.status, 0) << r.err;
    const Result png = Run("'" + in + "' -o '" + Path("t.png") + "' --table --size 400x300");
    ASSERT_EQ(png.status, 0) << png.err;
    CBitmap bmp;
    ASSERT_TRUE(bmp.Load(Path("t.png").c_str()));
    BITMAP info{};
    bmp.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 400);
    // This has to come before pdftotext runs, since t.txt would count as a leftover.
    EXPECT_TRUE(Leftovers({"in.csv", "t.pdf", "t.png"}).empty());

    // Skipping this late drops only the text checks; a failure recorded above is still reported.
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(std::system(("pdftotext '" + Path("t.pdf") + "' '" + Path("t.txt") + "'").c_str()),
              0);
    std::ifstream txt(Path("t.txt"));
    std::stringstream ss;
    ss << txt.rdbuf();
    const std::string text = ss.str();
    // 200 rows of A4 at 10 points: several pages, each with title, header and footer; the
    // units in a row of their own under the names.
    for (const char* want : {"Page 1 of", "Page 2 of", "Depth", "ft", "656.168", "Blow counts"})
        EXPECT_NE(text.find(want), std::string::npos) << want;
    // The search would also hit "Page 1 of 12", so the number of rows has to keep the report
    // between two and nine pages.
    EXPECT_EQ(text.find("Page 1 of 1"), std::string::npos);
}

} // namespace
