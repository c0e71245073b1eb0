// The shape editor's keys: the global key table and the main window's keys
// (frame clipboard, arrow keys, Delete).

#include <string>

#include "core/inspect/default_params.h"
#include "core/shapes/shape_editor.h"

namespace orvanto::shapes {

namespace {

// Other bits in `modifiers` are dropped. GlobalKey then needs an exact match, so Ctrl+Shift+1
// leaves m as kCtrl | kShift and gives no command.
constexpr unsigned kModifierBits = kShift | kCtrl | kAlt;
// ArrowKeyMove takes these rows off the pane height, so arrow moves stay above the status line.
constexpr int kStatusRows = 19;  // the pane's status line

// Records `text` in out.asked before asking. When `ask` tests false, the answer counts as Cancel.
// Callers test it last in their conditions, so only questions actually reached are asked and
// recorded.
bool Confirm(const AskOkCancel& ask, int text, EditOutcome& out) {
  out.asked.push_back(text);
  return ask && ask(text);
}

std::optional<ArrowKey> ArrowOf(Key key) {
  switch (key) {
    case Key::Left:
      return ArrowKey::Left;
    case Key::Right:
      return ArrowKey::Right;
    case Key::Up:
      return ArrowKey::Up;
    case Key::Down:
      return ArrowKey::Down;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The frame is added at the clipboard's rectangle, which is kept in newRect_ for AddShape. It then
// takes the clipboard's check mask, parameters and repeat text.
ShapeRef ShapeEditor::PasteNewFrame(int pane, EditOutcome& out) {
  newRect_ = clip_.rect;
  const ShapeRef ref = AddShape(skFrame, pane, newRect_, out);
  TShapeRecord& r = *MutableRecord(ref);
  r.Shape.Hint = clip_.mask;
  r.Params = clip_.params;
  r.RepeatText = clip_.repeat;
  return ref;
}

// Keys or modifier sets not listed leave out.command as EditOutcome sets it. Only Ctrl+V touches
// shapes here, and only with nothing selected.
EditOutcome ShapeEditor::GlobalKey(Key key, unsigned modifiers, const AskOkCancel& ask) {
  EditOutcome out;
  const unsigned m = modifiers & kModifierBits;
  const bool plain = m == 0, ctrl = m == kCtrl, shift = m == kShift, alt = m == kAlt;
  // Any active camera other than 2 picks the camera-1 variant of Flip, Mirror and Stretch.
  const bool camera2 = activeCamera_ == 2;
  KeyCommand& c = out.command;
  switch (key) {
    case Key::Digit1:
      c = ctrl    ? KeyCommand::Snapshot1
          : shift ? KeyCommand::Inspection1
          : alt   ? KeyCommand::Simulation1
                  : KeyCommand::None;
      break;
    case Key::Digit2:
      c = ctrl    ? KeyCommand::Snapshot2
          : shift ? KeyCommand::Inspection2
          : alt   ? KeyCommand::Simulation2
                  : KeyCommand::None;
      break;
    case Key::V:
      if (ctrl && !selected_ && clip_.pasteReady && Confirm(ask, kTextPasteNewFrame, out)) {
        // Into the pane of the last press on a picture; pane 2 before any.
        const ShapeRef ref = PasteNewFrame(clickedCamera_ == 1 ? 1 : 2, out);
        if (Showing(ToolWindow::Settings)) {
          out.settings = SettingsRequest::Inspect;
          out.inspectFrame = ref;
        }
        // Unlike MainKey's paste onto a non-frame, the new frame does not stay selected.
        Deselect(out);
        out.focusMainWindow = true;
      }
      break;
    case Key::E:
      if (alt) c = KeyCommand::ExpandMode;
      break;
    case Key::F:
      if (alt) c = camera2 ? KeyCommand::Flip2 : KeyCommand::Flip1;
      break;
    case Key::I:
      if (alt) c = KeyCommand::ToggleInfo;
      break;
    case Key::M:
      if (alt) c = camera2 ? KeyCommand::Mirror2 : KeyCommand::Mirror1;
      break;
    case Key::S:
      if (alt) c = camera2 ? KeyCommand::Stretch2 : KeyCommand::Stretch1;
      if (plain) c = KeyCommand::SwitchPanes;
      break;
    case Key::T:
      if (alt) c = KeyCommand::ToggleLiveView;
      if (plain) c = KeyCommand::StepFrame;
      break;
    case Key::F1:
      if (plain) c = KeyCommand::TogglePalette;
      break;
    default:
      break;
  }
  return out;
}

// Space asks for a quick snapshot with or without a selection. Editing needs a selected shape with
// a record and the palette showing. Past that check, any key reports the shapes modified, even one
// that changes nothing; only a copy reports Cleared instead.
EditOutcome ShapeEditor::MainKey(Key key, unsigned modifiers, const AskOkCancel& ask) {
  EditOutcome out;
  if (key == Key::Space) out.command = KeyCommand::QuickSnapshot;
  if (!selected_ || !paletteShowing_ || SelectedRecord() == nullptr) return out;
  out.modified = ModifiedChange::Set;
  const ShapeRef sel = *selected_;
  TShapeRecord& r = *MutableRecord(sel);
  const bool frame = r.Kind == skFrame;

  // Ctrl without Alt; Shift may be held too, unlike the exact matches of GlobalKey.
  if ((modifiers & kCtrl) && !(modifiers & kAlt)) {
    if (key == Key::C && frame) {
      clip_.pasteReady = true;
      // A copy also keeps the rectangle, which only a paste as a new frame uses; overwriting keeps
      // the target's own rectangle.
      clip_.rect = {r.Shape.Left, r.Shape.Top, r.Shape.Width, r.Shape.Height};
      clip_.mask = r.Shape.Hint;
      clip_.params = r.Params;
      clip_.repeat = r.RepeatText;
      out.modified = ModifiedChange::Cleared;
    } else if (key == Key::V && clip_.pasteReady) {
      if (frame) {
        if (Confirm(ask, kTextOverwriteFrame, out)) {
          r.Shape.Hint = clip_.mask;
          r.Params = clip_.params;
          r.RepeatText = clip_.repeat;
          out.changed.push_back(sel);
          if (Showing(ToolWindow::Settings)) {
            out.settings = SettingsRequest::Inspect;
            out.inspectFrame = sel;
          }
          out.focusMainWindow = true;
        }
      } else if (Confirm(ask, kTextPasteNewFrame, out)) {
        // A new frame on the selected shape's pane; it stays selected.
        const ShapeRef ref = PasteNewFrame(sel.pane, out);
        if (Showing(ToolWindow::Settings)) {
          out.settings = SettingsRequest::Inspect;
          out.inspectFrame = ref;
        }
        out.focusMainWindow = true;
      }
    } else if (key == Key::X && frame) {
      if (Confirm(ask, kTextCutFrame, out)) {
        // The clipboard keeps the rectangle of the last copy.
        clip_.pasteReady = true;
        clip_.mask = r.Shape.Hint;
        clip_.params = r.Params;
        clip_.repeat = r.RepeatText;
        // The cut frame stays in place, with the default check mask and parameters and no repeat
        // text.
        r.Shape.Hint = std::string(inspect::kDefaultCheckMask);
        r.Params = std::string(inspect::kDefaultInspectParams);
        r.RepeatText.clear();
        out.changed.push_back(sel);
        if (Showing(ToolWindow::Settings)) {
          out.settings = SettingsRequest::Inspect;
          out.inspectFrame = sel;
        }
        out.focusMainWindow = true;
      }
    }
  }

  // Handled after the Ctrl block: an arrow with Ctrl held, whatever else is held, moves 10 pixels,
  // and any other arrow press moves 1.
  if (std::optional<ArrowKey> arrow = ArrowOf(key)) {
    ArrowKeyMove(*arrow, (modifiers & kCtrl) ? 10 : 1, out);
  }
  if (key == Key::Delete) DeleteSelectedInto(out);
  return out;
}

// Needs selected_ to hold a shape with a record, which MainKey checks first. The move is bounded
// by the pane's width and its height less the status line, and the shape's style is kept.
void ShapeEditor::ArrowKeyMove(ArrowKey key, int step, EditOutcome& out) {
  const ShapeRef sel = *selected_;
  const TShapeRecord& r = *Record(sel);
  const Size pane = LayoutOf(sel.pane).pane;
  const ArrowMove m =
      MoveByArrow(r.Kind, key, step, {r.Shape.Left, r.Shape.Top, r.Shape.Width, r.Shape.Height},
                  {pane.width, pane.height - kStatusRows}, draw_.widths);
  SetGeometry(sel, {m.bounds, r.Shape.Shape}, out);
  if (!m.readOut) return;
  // A vertical line reads out its Left plus the line width, so Left 99 with line width 1 shows
  // 100. A horizontal line reads out its Top likewise, and other kinds their top left corner.
  const int l = draw_.widths.lineWidth;
  std::string text;
  switch (r.Kind) {
    case skVerticalLine:
      text = VerticalLineReadout(m.bounds.left + l, format_);
      break;
    case skHorizontalLine:
      text = HorizontalLineReadout(m.bounds.top + l, format_);
      break;
    default:
      text = CornerReadout({m.bounds.left, m.bounds.top}, format_);
      break;
  }
  out.shapeReadout = Readout{Bar(sel.pane), text};
}

}  // namespace orvanto::shapes
