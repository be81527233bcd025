// Test support for dialogs: templates built in a line, and a modal dialog or sheet that runs
// scripted steps whenever its loop waits for input (with no step left it ends as cancelled).
#pragma once

#include "UiTesting.h"

#include <vrk07/platform/ui/Dialog.h>
#include <vrk07/platform/ui/DialogTemplate.h>
#include <vrk07/platform/ui/PropertySheet.h>

#include <deque>
#include <functional>

namespace uitest {

inline vrk::ui::DialogItemTemplate Item(UINT id, const char* cls, const char* text, DWORD style,
                                        short x, short y, short cx, short cy)
{
    vrk::ui::DialogItemTemplate it;
    it.nID = id;
    it.strClass = cls;
    it.strText = text;
    it.dwStyle = style;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    return it;
}

inline vrk::ui::DialogTemplate Template(const char* caption, short cx, short cy,
                                        std::vector<vrk::ui::DialogItemTemplate> items)
{
    vrk::ui::DialogTemplate t;
    t.dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.strCaption = caption;
    t.cx = cx;
    t.cy = cy;
    t.items = std::move(items);
    return t;
}

// Steps for a modal loop: each runs when the loop finds nothing to do.
class Script
{
public:
    void Add(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    // True when a step ran; false when none is left.
    bool RunNext()
    {
        if (m_steps.empty())
            return false;
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
        return true;
    }
    size_t Left() const { return m_steps.size(); }

private:
    std::deque<std::function<void()>> m_steps;
};

template <class Base> class Scripted : public Base
{
public:
    using Base::Base;
    Script script;

protected:
    void OnModalNoInput() override
    {
        if (!script.RunNext())
            Base::OnModalNoInput();
    }
};

} // namespace uitest
