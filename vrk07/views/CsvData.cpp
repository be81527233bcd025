/*
 * Turns comma-separated text into columns of doubles with one name per column. Each reader clears
 * the old table and runs the bytes through a Parser, whole or in chunks, then calls Finish, which
 * closes a last row that has no line end. Bytes gather into fields and fields into a row; the
 * first row fixes the column count and whether it holds names or numbers, and later rows are
 * converted and appended. A fault goes through CCsvData::Fail, which empties the table, and the
 * parser then stops, so a caller gets a whole table or none.
 */
#include <vrk07/views/CsvData.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Returns a view into the caller's text, so it is valid only as long as that text. A text of
// blanks alone comes back empty, which ParseNumber reports as Empty.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A field as shown in a message: at most 40 bytes, on one line.
std::string Shown(std::string_view s)
{
    std::string out;
    for (char c : s.substr(0, 40))
        out += (c == '\n' || c == '\r') ? ' ' : c;
    if (s.size() > 40)
        out += "...";
    return out;
}

// The failures are kept apart so that Number can word a message for each. FirstRow only asks
// whether a field is Ok.
enum class NumberResult
{
    Ok,
    Empty,
    NotNumber,
    NotFinite
};

// Plain decimals of at most 15 significant digits with a power of ten up to 22 either way
// are exact as one multiplication or division of two exactly representable doubles, so the
// result is the correctly rounded one that from_chars would give. False for anything else.
bool FastDecimal(std::string_view s, double& value)
{
    static const double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (negative)
        ++i;
    unsigned long long mantissa = 0;
    int digits = 0;   // significant digits taken
    int exponent = 0; // power of ten applied to the mantissa
    bool any = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        any = true;
        // Leading zeros do not use up the digit limit, but they still set any, so that "0" counts
        // as a number.
        if (mantissa == 0 && s[i] == '0')
            continue;
        // Fifteen digits stay below 2^53, so the mantissa converts to double without rounding. A
        // 16th digit, even a zero, leaves the number to from_chars.
        if (++digits > 15)
            return false;
        mantissa = mantissa * 10 + static_cast<unsigned>(s[i] - '0');
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            any = true;
            // Counted for skipped zeros too: "0.05" ends with mantissa 5 and exponent -2.
            --exponent;
            if (mantissa == 0 && s[i] == '0')
                continue;
            if (++digits > 15)
                return false;
            mantissa = mantissa * 10 + static_cast<unsigned>(s[i] - '0');
        }
    }
    if (!any)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negExp = false;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            negExp = s[i++] == '-';
        int e = 0;
        bool expDigits = false;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            expDigits = true;
            // Keeps e from overflowing on a long run of exponent digits; such a number is left to
            // from_chars.
            if (e > 1000)
                return false;
            e = e * 10 + (s[i] - '0');
        }
        if (!expDigits)
            return false;
        exponent += negExp ? -e : e;
    }
    if (i != s.size() || exponent < -22 || exponent > 22)
        return false;
    double v = static_cast<double>(mantissa);
    // For "1.5e3" the mantissa is 15 and the exponent -1 + 3 = 2, giving 15 * 100 = 1500. For
    // "12.50" it is 1250 / 100 = 12.5. Negative powers divide because 0.01 and the like have no
    // exact double.
    v = exponent >= 0 ? v * kPow10[exponent] : v / kPow10[-exponent];
    value = negative ? -v : v;
    return true;
}

// Tries the fast path first and falls back to from_chars for what it declines, such as a leading
// '+', 16 or more digits, or a large exponent. Blanks around the number are ignored.
NumberResult ParseNumber(std::string_view text, double& value)
{
    std::string_view s = Trim(text);
    if (s.empty())
        return NumberResult::Empty;
    if (FastDecimal(s, value))
        return NumberResult::Ok;
    // from_chars takes no leading '+'; a spreadsheet may write one.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+')
        s.remove_prefix(1);
    const char* end = s.data() + s.size();
    // The whole field must be consumed: "12abc" parses as 12 but stops before end, so it is
    // NotNumber.
    const auto result = std::from_chars(s.data(), end, value);
    if (result.ec == std::errc::result_out_of_range)
        return NumberResult::NotFinite;
    if (result.ec != std::errc() || result.ptr != end)
        return NumberResult::NotNumber;
    // from_chars also accepts "inf" and "nan", which are turned away here.
    return std::isfinite(value) ? NumberResult::Ok : NumberResult::NotFinite;
}

// Joins the parts into one string (GCC 12 at -O3 warns falsely on literal + std::string).
template <class... T> std::string Join(const T&... parts)
{
    // Each part has to be something append takes by itself, so callers pass numbers through
    // std::to_string first.
    std::string out;
    (out.append(parts), ...);
    return out;
}

} // namespace

// The RFC 4180 state machine, fed in chunks so that standard input and huge files are read
// in bounded memory besides the table itself.
class CCsvData::Parser
{
public:
    // Only a reference to name is kept, so the string must outlive the parser.
    Parser(CCsvData& data, const std::string& name) : m_data(data), m_name(name) {}

    // False once a fault was reported.
    bool Feed(const char* p, std::size_t n)
    {
        // All parsing state lives in members, so a chunk may end anywhere: inside a field, between
        // CR and LF, or between the two quotes of "".
        std::size_t i = 0;
        while (i < n && !m_failed) {
            if (m_bomCheck < 3) {
                Bom(p[i++]);
                continue;
            }
            // The common case, a plain field: take the bytes up to the next delimiter at once.
            if (!m_pendingCR &&
                (m_state == State::Unquoted || (m_state == State::FieldStart && p[i] != '"'))) {
                std::size_t j = i;
                while (j < n && p[j] != ',' && p[j] != '\n' && p[j] != '\r')
                    ++j;
                const std::size_t len = j - i;
                // Tested before the append, so an overlong line is refused without growing m_field
                // first. The field number in messages counts from 1, hence m_count + 1.
                if (m_lineBytes + len > kMaxLineBytes) {
                    Fail(m_rowLine, static_cast<int>(m_count) + 1, TooLong());
                    break;
                }
                // Also runs for an empty field, where len is 0. The state becomes Unquoted before
                // Char sees the delimiter, and EndLine relies on that to recognise a blank line.
                if (m_state == State::FieldStart) {
                    m_fieldLine = m_line;
                    m_state = State::Unquoted;
                }
                m_field.append(p + i, len);
                m_lineBytes += len;
                i = j;
                // The chunk ended inside the field; m_field keeps the part read and the next Feed
                // continues it.
                if (i == n)
                    break;
            }
            Char(p[i++]);
        }
        return !m_failed;
    }

    // Call once, after the last Feed. An open quote is reported at the line where its field began,
    // since the field may have swallowed everything up to the end of the input.
    bool Finish()
    {
        if (m_failed)
            return false;
        if (m_state == State::Quoted) {
            return Fail(m_fieldLine, static_cast<int>(m_count) + 1,
                        "the quoted field has no closing quote");
        }
        // Bytes or fields since the last line end mean an unterminated row. After a final line end
        // both are zero, so no extra row is made.
        if (m_lineBytes > 0 || m_count > 0)
            EndRow();
        // EndRow may have failed and emptied the table. Going on would replace its message with
        // the one about missing data rows.
        if (m_failed)
            return false;
        if (m_rows == 0)
            return Fail(1, 0, "the input is empty");
        if (m_data.GetRowCount() == 0)
            return Fail(m_headerLine, 0, "the header has no data rows under it");
        return true;
    }

private:
    // Skips a UTF-8 byte-order mark at the very start; a partial one is text after all.
    void Bom(char c)
    {
        static const char bom[3] = {'\xEF', '\xBB', '\xBF'};
        if (c == bom[m_bomCheck]) {
            ++m_bomCheck;
            return;
        }
        const int taken = m_bomCheck;
        // Set before the replay, so that later bytes take the normal path in Feed. The bytes held
        // back go first and c last, which keeps the input order.
        m_bomCheck = 3;
        for (int k = 0; k < taken && !m_failed; ++k)
            Char(bom[k]);
        if (!m_failed)
            Char(c);
    }

    static std::string TooLong()
    {
        return Join("the line is longer than ", std::to_string(kMaxLineBytes >> 20), " MiB");
    }

    enum class State
    {
        FieldStart,
        Unquoted,
        Quoted,
        QuoteInQuoted, // a quote inside a quoted field: "" or the closing quote
        AfterQuoted
    };

    void Char(char c)
    {
        // m_lineBytes is reset in EndLine but not at a line break inside quotes, so the limit
        // covers a whole row, however many lines it spans.
        if (++m_lineBytes > kMaxLineBytes) {
            Fail(m_rowLine, static_cast<int>(m_count) + 1, TooLong());
            return;
        }
        if (m_pendingCR) {
            m_pendingCR = false;
            if (c == '\n') {
                // The LF of a CRLF belongs to the line already closed. Left counted, it would make
                // Finish see an unterminated row after the last line.
                --m_lineBytes;
                return;
            }
        }
        switch (m_state) {
        case State::FieldStart:
            m_fieldLine = m_line;
            if (c == '"') {
                m_state = State::Quoted;
                return;
            }
            m_state = State::Unquoted;
            [[fallthrough]];
        case State::Unquoted:
            if (c == ',')
                EndField();
            else if (c == '\n' || c == '\r')
                EndLine(c);
            else
                m_field += c;
            return;
        case State::Quoted:
            if (c == '"')
                m_state = State::QuoteInQuoted;
            else {
                // Moves the line count on while m_rowLine stays at the row's start, so messages
                // about the row name its first line.
                if (c == '\n')
                    ++m_line;
                m_field += c;
            }
            return;
        case State::QuoteInQuoted:
            if (c == '"') {
                m_field += '"';
                m_state = State::Quoted;
                return;
            }
            m_state = State::AfterQuoted;
            [[fallthrough]];
        case State::AfterQuoted:
            if (c == ',')
                EndField();
            else if (c == '\n' || c == '\r')
                EndLine(c);
            else if (!IsBlank(c))
                Fail(m_fieldLine, static_cast<int>(m_count) + 1,
                     "text after the closing quote of a field");
            return;
        }
    }

    // Swapping hands the text over without a copy and gives m_field an old buffer to reuse.
    // m_fields does not shrink between rows, so only its first m_count entries belong to the
    // current row.
    void EndField()
    {
        if (m_count == m_fields.size())
            m_fields.emplace_back();
        m_fields[m_count].swap(m_field);
        m_field.clear();
        ++m_count;
        m_state = State::FieldStart;
    }

    void EndLine(char c)
    {
        // Only a line with no bytes at all is skipped. A line holding "" or a single space is a
        // row of one field.
        const bool blank = m_count == 0 && m_field.empty() && m_state == State::Unquoted;
        // The row is closed before m_line and m_rowLine move on, so that its errors carry its own
        // line number.
        if (!blank)
            EndRow();
        else
            m_state = State::FieldStart;
        if (c == '\r')
            m_pendingCR = true;
        ++m_line;
        m_rowLine = m_line;
        m_lineBytes = 0;
    }

    void EndRow()
    {
        // The last field has no comma after it, so it is stored here.
        EndField();
        const std::size_t n = m_count;
        m_count = 0;
        ++m_rows;
        if (m_rows == 1) {
            FirstRow(n);
            return;
        }
        if (n != m_data.m_columns.size()) {
            // The field named is the first one missing or the first one too many.
            Fail(m_rowLine, static_cast<int>(std::min(n, m_data.m_columns.size()) + 1),
                 Join("the row has ", std::to_string(n), " fields, the first row ",
                      std::to_string(m_data.m_columns.size())));
            return;
        }
        for (std::size_t k = 0; k < n; ++k) {
            double v = 0.0;
            // Values of earlier fields may already be in their columns; the failure clears all
            // columns, so none is left longer than another.
            if (!Number(m_fields[k], static_cast<int>(k) + 1, v))
                return;
            m_data.m_columns[k].push_back(v);
        }
        // Reports once every 65536 rows, the first row included. The count passed is what the
        // reader has fetched, including the chunk still being parsed.
        if (m_data.m_progress && (m_rows & 0xFFFF) == 0)
            m_data.m_progress(m_bytesSeen);
    }

    void FirstRow(std::size_t n)
    {
        m_headerLine = m_rowLine;
        if (n < 2) {
            Fail(m_rowLine, 0,
                 "the first row has 1 field; a table needs X and at least one series");
            return;
        }
        // One field that is not a finite number makes the whole row a header: "1,load" gives the
        // names "1" and "load". "0,2.5" is data, with the names "X" and "Y1".
        bool numeric = true;
        std::vector<double> values(n);
        for (std::size_t k = 0; k < n && numeric; ++k)
            numeric = ParseNumber(m_fields[k], values[k]) == NumberResult::Ok;
        m_data.m_columns.assign(n, {});
        m_data.m_bHeader = !numeric;
        for (std::size_t k = 0; k < n; ++k) {
            if (numeric) {
                m_data.m_names.push_back(k == 0 ? std::string("X") : Join("Y", std::to_string(k)));
                m_data.m_columns[k].push_back(values[k]);
            } else {
                m_data.m_names.emplace_back(Trim(m_fields[k]));
            }
        }
    }

    // Fail returns false, so each failing case both records the message and gives the caller its
    // result.
    bool Number(const std::string& text, int field, double& v)
    {
        switch (ParseNumber(text, v)) {
        case NumberResult::Ok:
            return true;
        case NumberResult::Empty:
            return Fail(m_rowLine, field, "the field is empty");
        case NumberResult::NotFinite:
            return Fail(m_rowLine, field, Join("'", Shown(text), "' is not a finite number"));
        case NumberResult::NotNumber:
            break;
        }
        return Fail(m_rowLine, field, Join("'", Shown(text), "' is not a number"));
    }

    bool Fail(int line, int field, const std::string& message)
    {
        m_failed = true;
        return m_data.Fail(m_name, line, field, message);
    }

public:
    std::size_t m_bytesSeen = 0;

private:
    CCsvData& m_data;
    const std::string& m_name;
    State m_state = State::FieldStart;
    std::string m_field;
    std::vector<std::string> m_fields; // reused from row to row
    std::size_t m_count = 0;           // fields of the current row
    std::size_t m_rows = 0;            // rows seen, blank lines not counted
    std::size_t m_lineBytes = 0;
    int m_line = 1;      // line of the next byte
    int m_rowLine = 1;   // line where the current row began
    int m_fieldLine = 1; // line where the current field began
    int m_headerLine = 1;
    int m_bomCheck = 0;
    bool m_pendingCR = false;
    bool m_failed = false;
};

void CCsvData::Clear()
{
    m_names.clear();
    m_columns.clear();
    m_bHeader = false;
    m_error.clear();
    m_errorLine = 0;
    m_errorField = 0;
}

bool CCsvData::Fail(const std::string& name, int line, int field, const std::string& message)
{
    m_names.clear();
    m_columns.clear();
    m_bHeader = false;
    m_errorLine = line;
    m_errorField = field;
    m_error = name;
    if (line > 0)
        m_error += Join(": line ", std::to_string(line));
    if (field > 0)
        m_error += Join(", field ", std::to_string(field));
    m_error += Join(": ", message);
    return false;
}

bool CCsvData::ReadText(std::string_view text, const std::string& name)
{
    Clear();
    Parser parser(*this, name);
    // The whole text is there at once, so progress calls report its full size.
    parser.m_bytesSeen = text.size();
    return parser.Feed(text.data(), text.size()) && parser.Finish();
}

bool CCsvData::ReadStream(std::FILE* stream, const std::string& name)
{
    Clear();
    Parser parser(*this, name);
    const std::size_t kChunk = 1u << 20;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    for (;;) {
        const std::size_t n = std::fread(buffer.get(), 1, kChunk, stream);
        parser.m_bytesSeen += n;
        if (n > 0 && !parser.Feed(buffer.get(), n))
            return false;
        // A short read means the end of the stream or an error, and ferror tells which. The bytes
        // that did arrive have been parsed by then.
        if (n < kChunk) {
            if (std::ferror(stream))
                return Fail(name, 0, 0, std::string("read error: ") + std::strerror(errno));
            break;
        }
    }
    return parser.Finish();
}

bool CCsvData::ReadFile(const std::string& path)
{
    if (path == "-")
        return ReadStream(stdin, "standard input");
    Clear();
    // Binary mode, so that CR and LF reach the parser unchanged on platforms that translate line
    // ends.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return Fail(path, 0, 0, std::string("cannot open: ") + std::strerror(errno));
    const bool ok = ReadStream(f, path);
    std::fclose(f);
    return ok;
}
