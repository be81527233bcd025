// The built-in control classes. Each control adds its line here; the registry runs this once,
// on its first use.
#include <vrk07/platform/ui/ControlClass.h>
#include <vrk07/platform/ui/Edit.h>
#include <vrk07/platform/ui/ScrollBar.h>

namespace vrk::ui {

void RegisterBuiltInControls()
{
    ControlClassRegistry::Register("Edit", &MakeControl<CEdit>, CS_DBLCLKS);
    // A quick second press on a scroll bar is a press like the first.
    ControlClassRegistry::Register("ScrollBar", &MakeControl<CScrollBar>, CS_DBLCLKS);
}

} // namespace vrk::ui
