// DCSaver: saves a device context's state and restores it when it goes out
// of scope, so that code which selects objects and changes modes cannot
// forget to put them back (the classic SaveDC/RestoreDC pair, made safe).
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/gdi/DC.h>

namespace vrk::gdi {

class VRK07_API DCSaver
{
public:
    explicit DCSaver(CDC* pDC) : m_pDC(pDC), m_level(pDC != nullptr ? pDC->SaveDC() : 0) {}
    ~DCSaver() { Restore(); }
    DCSaver(const DCSaver&) = delete;
    DCSaver& operator=(const DCSaver&) = delete;

    // Restores now (once); later calls and the destructor do nothing.
    void Restore()
    {
        if (m_pDC != nullptr && m_level > 0)
            m_pDC->RestoreDC(m_level);
        m_level = 0;
    }
    int Level() const { return m_level; }

private:
    CDC* m_pDC;
    int m_level;
};

// Selects `object` into `dc` and returns what to select again afterwards. An
// object that was never made (or could not be) selects nothing and hands back
// no previous one; the object in use before (`current`) is then the one to put
// back, so that nothing selected in between stays behind or is deleted while
// still selected.
template <class T> T* SelectRemembering(CDC& dc, T& object, T* current)
{
    T* previous = dc.SelectObject(&object);
    return previous != nullptr ? previous : current;
}

} // namespace vrk::gdi
