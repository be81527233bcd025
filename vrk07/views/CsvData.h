// A numeric table read from comma-separated text (RFC 4180): an optional header row that
// names the columns, then rows of numbers. The first column is X; each further column is
// one series over it. Used by the command-line plotter and the workbench's "Open CSV...".
//
//     CCsvData data;
//     if (!data.ReadFile("loads.csv"))
//         std::fprintf(stderr, "%s\n", data.GetError().c_str()); // "loads.csv:4:2: ..."
//
// Accepted: a UTF-8 byte-order mark, LF or CRLF line ends (a last line without one too),
// quoted fields with commas, quotes ("") and line breaks, surrounding blanks around a
// number. Refused with the line and field of the first fault: an empty input, a header
// without data rows, rows with fewer or more fields than the first row, a field that is
// not a finite number, a field or line longer than kMaxLineBytes.
#pragma once

#include <vrk07/platform/core/Api.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class VRK07_API CCsvData
{
public:
    // One line may hold at most this many bytes (a larger one is an error, not an
    // allocation).
    static constexpr std::size_t kMaxLineBytes = 16u << 20;

    // Replaces the contents with the table of a file ("-" reads standard input).
    // False with GetError() set on any fault; the contents are then empty.
    bool ReadFile(const std::string& path);
    // The same from a stream (not closed); name is used in messages.
    bool ReadStream(std::FILE* stream, const std::string& name);
    // The same from text in memory.
    bool ReadText(std::string_view text, const std::string& name = "input");

    // Called now and then while a stream is read, with the bytes read so far.
    void SetProgress(std::function<void(std::size_t)> progress)
    {
        m_progress = std::move(progress);
    }

    void Clear();
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    int GetRowCount() const
    {
        return m_columns.empty() ? 0 : static_cast<int>(m_columns[0].size());
    }
    // Column names: the header's texts, or "X", "Y1", "Y2"... when the first row held
    // numbers only.
    const std::vector<std::string>& GetNames() const { return m_names; }
    const std::vector<double>& GetColumn(int index) const { return m_columns.at(index); }
    // The column itself, for converting its values in place.
    std::vector<double>& GetColumn(int index) { return m_columns.at(index); }
    bool HasHeader() const { return m_bHeader; }

    // "name:line:field: message" of the last failure, "" after a success.
    const std::string& GetError() const { return m_error; }
    int GetErrorLine() const { return m_errorLine; }
    int GetErrorField() const { return m_errorField; }

private:
    class Parser;
    friend class Parser;

    bool Fail(const std::string& name, int line, int field, const std::string& message);

    std::vector<std::string> m_names;
    std::vector<std::vector<double>> m_columns;
    bool m_bHeader = false;
    std::string m_error;
    int m_errorLine = 0;
    int m_errorField = 0;
    std::function<void(std::size_t)> m_progress;
};
