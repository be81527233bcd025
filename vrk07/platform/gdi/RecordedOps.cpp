/*
 * Turns the recording behind a DC into a list of RecordedOp values, one per recorded item and in
 * the same order. A DC without a recording gives an empty list, just as an empty recording does.
 */
#include <vrk07/platform/gdi/DC.h>
#include <vrk07/platform/gdi/RecordedOps.h>
#include <vrk07/platform/gdi/detail/RecordingSurface.h>

#include <cmath>

namespace vrk::gdi {

std::vector<RecordedOp> GetRecordedOps(const CDC& dc)
{
    std::vector<RecordedOp> ops;
    const RecordingSurface* recording = dc.GetRecording();
    if (recording == nullptr)
        return ops;
    ops.reserve(recording->Items().size());
    for (const RecordedItem& item : recording->Items()) {
        RecordedOp& op = ops.emplace_back();
        // Kinds are matched by name, so the two enums need not share numbering. There is no
        // default: a kind added to RecordedItem needs its own case, or op.kind keeps its initial
        // value.
        switch (item.kind) {
        case RecordedItem::Kind::Path:
            op.kind = RecordedOp::Kind::Path;
            break;
        case RecordedItem::Kind::FillRect:
            op.kind = RecordedOp::Kind::FillRect;
            break;
        case RecordedItem::Kind::Text:
            op.kind = RecordedOp::Kind::Text;
            break;
        case RecordedItem::Kind::Blit:
            op.kind = RecordedOp::Kind::Blit;
            break;
        case RecordedItem::Kind::Pixel:
            op.kind = RecordedOp::Kind::Pixel;
            break;
        }
        op.op = item.op;
        op.logical = item.logical;
        op.hasLogPen = item.hasLogPen;
        op.logPen = item.logPen;
        op.hasLogBrush = item.hasLogBrush;
        op.logBrush = item.logBrush;
        op.hasLogFont = item.hasLogFont;
        op.logFont = item.logFont;
        op.textColor = item.textColor;
        op.bkColor = item.bkColor;
        op.bkMode = item.bkMode;
        op.rop2 = item.rop2;
        op.mapMode = item.mapMode;
        op.hasClip = item.hasClip;
        // Only the bounds are passed on, so a clip that is not a rectangle loses its shape; read
        // clipBox only when hasClip is set.
        if (item.hasClip)
            op.clipBox = item.clip.Bounds();
        op.points = item.points;
        op.counts = item.counts;
        op.rect = item.rect;
        op.text = item.text;
        // Rounds to the nearest integer with halves away from zero: 2.5 gives 3 and -2.5 gives -3,
        // where a bare cast would give 2 and -2.
        op.x = static_cast<int>(std::lround(item.x));
        op.y = static_cast<int>(std::lround(item.y));
        op.color = item.color;
    }
    return ops;
}

} // namespace vrk::gdi
