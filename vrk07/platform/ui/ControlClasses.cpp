// The built-in control classes. Each control adds its line here; the registry runs this once,
// on its first use.
#include <vrk07/platform/ui/Button.h>
#include <vrk07/platform/ui/ComboBox.h>
#include <vrk07/platform/ui/ControlClass.h>
#include <vrk07/platform/ui/Edit.h>
#include <vrk07/platform/ui/ListBox.h>
#include <vrk07/platform/ui/ScrollBar.h>
#include <vrk07/platform/ui/SpinButtonCtrl.h>
#include <vrk07/platform/ui/Static.h>
#include <vrk07/platform/ui/TabCtrl.h>

namespace vrk::ui {

void RegisterBuiltInControls()
{
    ControlClassRegistry::Register("Edit", &MakeControl<CEdit>, CS_DBLCLKS);
    // A quick second press on a scroll bar is a press like the first.
    ControlClassRegistry::Register("ScrollBar", &MakeControl<CScrollBar>, CS_DBLCLKS);
    ControlClassRegistry::Register("Button", &MakeControl<CButton>, CS_DBLCLKS);
    ControlClassRegistry::Register("Static", &MakeControl<CStatic>, CS_DBLCLKS);
    ControlClassRegistry::Register("ComboBox", &MakeControl<CComboBox>, CS_DBLCLKS);
    ControlClassRegistry::Register("ListBox", &MakeControl<CListBox>, CS_DBLCLKS);
    ControlClassRegistry::Register(UPDOWN_CLASS, &MakeControl<CSpinButtonCtrl>, CS_DBLCLKS);
    ControlClassRegistry::Register(WC_TABCONTROL, &MakeControl<CTabCtrl>, CS_DBLCLKS);
}

} // namespace vrk::ui
