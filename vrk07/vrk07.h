// Every public class of the library, for hosts that want them all at once.
#pragma once

#include <vrk07/platform/core/Api.h>
#include <vrk07/platform/core/Archive.h>
#include <vrk07/platform/core/Array.h>
#include <vrk07/platform/core/DWordArray.h>
#include <vrk07/platform/core/DumpContext.h>
#include <vrk07/platform/core/Exception.h>
#include <vrk07/platform/core/File.h>
#include <vrk07/platform/core/FixedAllocator.h>
#include <vrk07/platform/core/GraphicsTypes.h>
#include <vrk07/platform/core/MemFile.h>
#include <vrk07/platform/core/Memory.h>
#include <vrk07/platform/core/MessageBox.h>
#include <vrk07/platform/core/MulDiv.h>
#include <vrk07/platform/core/ObList.h>
#include <vrk07/platform/core/Object.h>
#include <vrk07/platform/core/Point.h>
#include <vrk07/platform/core/PtrArray.h>
#include <vrk07/platform/core/Rect.h>
#include <vrk07/platform/core/Size.h>
#include <vrk07/platform/core/String.h>
#include <vrk07/platform/core/StringArray.h>
#include <vrk07/platform/core/StringTable.h>
#include <vrk07/platform/core/Types.h>
#include <vrk07/platform/core/Utf8.h>
#include <vrk07/platform/core/Version.h>

#include <vrk07/platform/gdi/Bitmap.h>
#include <vrk07/platform/gdi/Brush.h>
#include <vrk07/platform/gdi/ClientDC.h>
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/DCSaver.h>
#include <vrk07/platform/gdi/DeviceColumns.h>
#include <vrk07/platform/gdi/Font.h>
#include <vrk07/platform/gdi/GdiApi.h>
#include <vrk07/platform/gdi/GdiObject.h>
#include <vrk07/platform/gdi/GdiTypes.h>
#include <vrk07/platform/gdi/PaintDC.h>
#include <vrk07/platform/gdi/Pen.h>
#include <vrk07/platform/gdi/PolylinePieces.h>
#include <vrk07/platform/gdi/RecordedOps.h>
#include <vrk07/platform/gdi/Rgn.h>
#include <vrk07/platform/gdi/SelectedObject.h>
#include <vrk07/platform/gdi/SyntheticFonts.h>
#include <vrk07/platform/gdi/WindowHooks.h>

#include <vrk07/platform/ui/Button.h>
#include <vrk07/platform/ui/ClassicLook.h>
#include <vrk07/platform/ui/Clipboard.h>
#include <vrk07/platform/ui/ClipboardApi.h>
#include <vrk07/platform/ui/ComboBox.h>
#include <vrk07/platform/ui/ControlClass.h>
#include <vrk07/platform/ui/ControlTypes.h>
#include <vrk07/platform/ui/DataExchange.h>
#include <vrk07/platform/ui/Dialog.h>
#include <vrk07/platform/ui/DialogTemplate.h>
#include <vrk07/platform/ui/Edit.h>
#include <vrk07/platform/ui/FileDialog.h>
#include <vrk07/platform/ui/FrameWnd.h>
#include <vrk07/platform/ui/ListBox.h>
#include <vrk07/platform/ui/Menu.h>
#include <vrk07/platform/ui/MessageBoxWnd.h>
#include <vrk07/platform/ui/MessageMapMacros.h>
#include <vrk07/platform/ui/Msg.h>
#include <vrk07/platform/ui/PrintInfo.h>
#include <vrk07/platform/ui/PropertyPage.h>
#include <vrk07/platform/ui/PropertySheet.h>
#include <vrk07/platform/ui/ScrollBar.h>
#include <vrk07/platform/ui/ScrollBarModel.h>
#include <vrk07/platform/ui/SpinButtonCtrl.h>
#include <vrk07/platform/ui/Static.h>
#include <vrk07/platform/ui/TabCtrl.h>
#include <vrk07/platform/ui/TextEditModel.h>
#include <vrk07/platform/ui/UserException.h>
#include <vrk07/platform/ui/Wnd.h>

#include <vrk07/platform/display/HeadlessScreen.h>
#include <vrk07/platform/display/Screen.h>
#include <vrk07/platform/display/SdlScreen.h>

#include <vrk07/numeric/DoubleArray.h>
#include <vrk07/numeric/DoublePoint.h>
#include <vrk07/numeric/Spline.h>

#include <vrk07/series/CustomDataSerialDrawing.h>
#include <vrk07/series/DataSerial.h>

#include <vrk07/units/Unit.h>
#include <vrk07/units/UnitConversion.h>
#include <vrk07/units/UnitF.h>
#include <vrk07/units/UnitSystem.h>

#include <vrk07/chart/AxisType.h>
#include <vrk07/chart/Chart.h>
#include <vrk07/chart/ChartRY.h>
#include <vrk07/chart/LegendType.h>
#include <vrk07/chart/ScaleType.h>
#include <vrk07/chart/TitleType.h>
#include <vrk07/chart/WindowType.h>

#include <vrk07/grid/CellObj.h>
#include <vrk07/grid/GridCtrl.h>
#include <vrk07/grid/GridOptions.h>

#include <vrk07/table/Table.h>
#include <vrk07/table/TableGrids.h>
#include <vrk07/table/TableReport.h>

#include <vrk07/editors/ChartScalePG.h>
#include <vrk07/editors/ColorComboBox.h>
#include <vrk07/editors/CustomPropertySh.h>
#include <vrk07/editors/IntegerListBox.h>
#include <vrk07/editors/LineStyleComboBox.h>
#include <vrk07/editors/LineWeightComboBox.h>
#include <vrk07/editors/MarkerStyleComboBox.h>
#include <vrk07/editors/SerialPatternPg.h>

#include <vrk07/resources/LibraryResources.h>

#include <vrk07/views/ChartFile.h>
#include <vrk07/views/ChartWnd.h>
#include <vrk07/views/CsvData.h>
#include <vrk07/views/DataSet.h>
#include <vrk07/views/ReportFile.h>
#include <vrk07/views/WorkbenchFrame.h>
