// CDumpContext: where CObject::Dump writes diagnostic text. Collects the text in memory.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/Types.h>

// Turns strings and numbers into text and appends them to one string, which callers read directly
// from m_strText. Insertions return the context, so they chain, and they add no separators or line
// ends.
class VRK07_API CDumpContext
{
public:
    CDumpContext& operator<<(LPCTSTR lpsz)
    {
        m_strText += lpsz;
        return *this;
    }
    CDumpContext& operator<<(const CString& str)
    {
        m_strText += str;
        return *this;
    }
    CDumpContext& operator<<(int n)
    {
        CString s;
        s.Format("%d", n);
        m_strText += s;
        return *this;
    }
    CDumpContext& operator<<(double d)
    {
        CString s;
        // Six significant digits at most: 1234567.0 is written as 1.23457e+06.
        s.Format("%g", d);
        m_strText += s;
        return *this;
    }
    void Flush() {}
    // The depth is only stored for callers; the insertions do not indent by it.
    int GetDepth() const { return m_nDepth; }
    void SetDepth(int nNewDepth) { m_nDepth = nNewDepth; }

    CString m_strText;

private:
    int m_nDepth = 0;
};
