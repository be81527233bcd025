// The CSV reader: what it accepts, and the line and field it names for each fault.
#include <vrk07/views/CsvData.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The quoted third name holds a comma, so a count of three columns proves the comma did not split
// it. The second row mixes a fraction, a negative and an exponent: 4e2 must come back as 400.
TEST(CsvData, ReadsHeaderAndColumns)
{
    CCsvData data;
    ASSERT_TRUE(data.ReadText("depth,blows,\"load, kN\"\n0,1,2.5\n1.5,-3,4e2\n", "t.csv"))
        << data.GetError();
    ASSERT_EQ(data.GetColumnCount(), 3);
    ASSERT_EQ(data.GetRowCount(), 2);
    EXPECT_TRUE(data.HasHeader());
    EXPECT_EQ(data.GetNames()[2], "load, kN");
    EXPECT_DOUBLE_EQ(data.GetColumn(0)[1], 1.5);
    EXPECT_DOUBLE_EQ(data.GetColumn(1)[1], -3.0);
    EXPECT_DOUBLE_EQ(data.GetColumn(2)[1], 400.0);
    EXPECT_EQ(data.GetError(), "");
}

TEST(CsvData, AcceptedSpellings)
{
    struct Case
    {
        const char* what;
        std::string text;
        int rows;
        // Checked against the last value of column 1, so the reader must have reached the final
        // row, not merely counted it.
        double lastY;
    };
    // In the byte-order mark case the \xBF escape ends only because x is no hex digit; a header
    // starting with a letter from a to f would be drawn into it.
    const Case cases[] = {
        {"CRLF line ends", "x,y\r\n1,2\r\n3,4\r\n", 2, 4},
        {"no final line end", "x,y\n1,2\n3,4", 2, 4},
        {"byte-order mark", "\xEF\xBB\xBFx,y\n1,2\n", 1, 2},
        {"blank lines skipped", "x,y\n\n1,2\n\n3,5\n\n", 2, 5},
        {"blanks around numbers", "x,y\n 1 ,\t2 \n", 1, 2},
        {"leading plus", "x,y\n+1,+2.5\n", 1, 2.5},
        {"quoted number", "x,y\n\"1\",\"7\"\n", 1, 7},
        {"quote doubled in a name", "\"a \"\"b\"\"\",y\n1,2\n", 1, 2},
        {"line break inside a quoted name", "\"a\nb\",y\n1,3\n", 1, 3},
        {"no header: every row is data", "1,2\n3,4\n", 2, 4},
        {"lone CR line ends", "x,y\r1,2\r3,6\r", 2, 6},
    };
    for (const Case& c : cases) {
        CCsvData data;
        ASSERT_TRUE(data.ReadText(c.text)) << c.what << ": " << data.GetError();
        EXPECT_EQ(data.GetRowCount(), c.rows) << c.what;
        EXPECT_DOUBLE_EQ(data.GetColumn(1).back(), c.lastY) << c.what;
    }
    // The table checks counts and last values, so names are checked here: "a ""b""" becomes a "b".
    // The second read reuses the object and has no header, so the header flag must drop and the
    // names must be made up.
    CCsvData data;
    ASSERT_TRUE(data.ReadText("\"a \"\"b\"\"\",y\n1,2\n"));
    EXPECT_EQ(data.GetNames()[0], "a \"b\"");
    ASSERT_TRUE(data.ReadText("1,2\n3,4\n"));
    EXPECT_FALSE(data.HasHeader());
    EXPECT_EQ(data.GetNames()[1], "Y1");
}

TEST(CsvData, FaultsNameLineAndField)
{
    struct Case
    {
        const char* what;
        std::string text;
        int line;
        // Counted from 1; 0 means the fault belongs to no single field.
        int field;
        const char* message; // a part of the message
    };
    const Case cases[] = {
        {"empty input", "", 1, 0, "empty"},
        {"blank lines only", "\n\n\r\n", 1, 0, "empty"},
        {"header only", "x,y\n", 1, 0, "no data rows"},
        {"one column", "x\n1\n", 1, 0, "at least one series"},
        {"too few fields", "x,y,z\n1,2,3\n4,5\n", 3, 3, "2 fields"},
        {"too many fields", "x,y\n1,2\n4,5,6\n", 3, 3, "3 fields"},
        {"not a number", "x,y\n1,2\n3,abc\n", 3, 2, "'abc' is not a number"},
        {"number with junk", "x,y\n1,2x\n", 2, 2, "not a number"},
        {"NaN", "x,y\n1,nan\n", 2, 2, "not a finite number"},
        {"infinity", "x,y\ninf,1\n", 2, 1, "not a finite number"},
        {"overflow", "x,y\n1,1e999\n", 2, 2, "not a finite number"},
        {"empty field", "x,y\n1,\n", 2, 2, "empty"},
        {"unclosed quote", "x,y\n1,\"2\n", 2, 2, "no closing quote"},
        {"text after a closing quote", "x,y\n\"1\"2,3\n", 2, 1, "after the closing quote"},
        {"line numbers count quoted line breaks", "\"a\nb\",y\n1,2\nq,3\n", 4, 1, "not a number"},
    };
    for (const Case& c : cases) {
        CCsvData data;
        EXPECT_FALSE(data.ReadText(c.text, "in.csv")) << c.what;
        EXPECT_EQ(data.GetErrorLine(), c.line) << c.what << ": " << data.GetError();
        EXPECT_EQ(data.GetErrorField(), c.field) << c.what << ": " << data.GetError();
        EXPECT_NE(data.GetError().find(c.message), std::string::npos)
            << c.what << ": " << data.GetError();
        // rfind from position 0 can match only at the start, so the message has to begin with the
        // name passed to ReadText.
        EXPECT_EQ(data.GetError().rfind("in.csv", 0), 0u) << data.GetError();
        EXPECT_EQ(data.GetColumnCount(), 0) << c.what << ": a failed read keeps nothing";
    }
}

TEST(CsvData, OverlongLineIsRefusedWithoutHoldingIt)
{
    std::string text = "x,y\n1,";
    text.append(CCsvData::kMaxLineBytes + 10, '7');
    text += "\n";
    CCsvData data;
    EXPECT_FALSE(data.ReadText(text));
    EXPECT_EQ(data.GetErrorLine(), 2);
    EXPECT_NE(data.GetError().find("longer than"), std::string::npos) << data.GetError();
}

TEST(CsvData, StreamsAcrossChunkBoundaries)
{
    // More than one read chunk, with a quoted field and a CRLF across the boundaries.
    std::string text = "x,\"y\"\r\n";
    int rows = 0;
    while (text.size() < (3u << 20)) {
        // to_string writes six decimals, which hold a multiple of 0.5 exactly: row 3 is
        // "3,1.500000". The last value can therefore be compared without loss.
        text += std::to_string(rows) + "," + std::to_string(rows * 0.5) + "\r\n";
        ++rows;
    }
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    // The position is at the end after writing, and C requires repositioning between a write and a
    // read on the same stream.
    std::rewind(f);
    CCsvData data;
    std::size_t progressCalls = 0;
    data.SetProgress([&](std::size_t) { ++progressCalls; });
    ASSERT_TRUE(data.ReadStream(f, "big")) << data.GetError();
    std::fclose(f);
    EXPECT_EQ(data.GetRowCount(), rows);
    EXPECT_DOUBLE_EQ(data.GetColumn(1).back(), (rows - 1) * 0.5);
    EXPECT_GT(progressCalls, 0u);
}

TEST(CsvData, MissingFileAndDirectory)
{
    CCsvData data;
    EXPECT_FALSE(data.ReadFile("/nonexistent/file.csv"));
    EXPECT_NE(data.GetError().find("cannot open"), std::string::npos) << data.GetError();
    // Only the path is expected in the message, because on Linux a directory may open for reading
    // and fail at the first read.
    EXPECT_FALSE(data.ReadFile("/tmp"));
    EXPECT_NE(data.GetError().find("/tmp"), std::string::npos) << data.GetError();
}

} // namespace

namespace {

// Numbers read by the reader's own decimal path must equal from_chars' correctly rounded
// values bit for bit, and the forms it does not take must still be read.
TEST(CsvData, NumbersMatchTheStandardConversion)
{
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and rounds to the even one,
    // 9007199254740992. 1e22 is the largest power of ten a double holds exactly; 1e23 must be
    // rounded.
    const char* const texts[] = {
        "0",
        "-0",
        "0.1",
        "0.3",
        "1.7976931348623157e308",
        "123456789012345",
        "1234567890123456",
        "9007199254740993",
        "0.000001234",
        "1e22",
        "1e23",
        "1e-22",
        "4.9e-324",
        "-2.5E+3",
        ".5",
        "5.",
        "00012.5000",
        "3.14159265358979",
        "2.2250738585072014e-308",
    };
    for (const char* t : texts) {
        CCsvData data;
        ASSERT_TRUE(data.ReadText(std::string("x,y\n0,") + t + "\n"))
            << t << ": " << data.GetError();
        double expected = 0;
        std::string_view sv(t);
        std::from_chars(sv.data(), sv.data() + sv.size(), expected);
        const double got = data.GetColumn(1)[0];
        // Comparing bytes tells -0 from 0, which == would call equal.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
            << t << ": " << got << " vs " << expected;
    }
    CCsvData data;
    // The header line comes first, so each malformed number stands in a data row and cannot pass
    // as a column name.
    EXPECT_FALSE(data.ReadText("x,y\n0,1e\n"));
    EXPECT_FALSE(data.ReadText("x,y\n0,-\n"));
    EXPECT_FALSE(data.ReadText("x,y\n0,.\n"));
    EXPECT_FALSE(data.ReadText("x,y\n0,1.2.3\n"));
}

} // namespace
