// The shape editor's lists, selection and mouse handling; the keys are in
// shape_editor_keys.cpp.

#include "core/shapes/shape_editor.h"

#include <algorithm>

#include "core/shapes/new_shape.h"

namespace orvanto::shapes {

namespace {

// Appends x unless it is already present, so an outcome names each shape or pane once however many
// steps touched it.
template <typename T>
void AddOnce(std::vector<T>& v, const T& x) {
  if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}

// The shape's control rectangle in pane coordinates, as SetGeometry compares it and ShapeAt
// hit-tests it.
Rect BoundsOf(const TShapeRecord& r) {
  return {r.Shape.Left, r.Shape.Top, r.Shape.Width, r.Shape.Height};
}

bool IsLine(int kind) { return kind == skVerticalLine || kind == skHorizontalLine; }

}  // namespace

// Select, Eraser and any other value give -1, which PictureMouseDown takes as "add no shape".
int KindOfTool(Tool tool) {
  switch (tool) {
    case Tool::VerticalLine:
      return skVerticalLine;
    case Tool::HorizontalLine:
      return skHorizontalLine;
    case Tool::Frame:
      return skFrame;
    case Tool::Circle:
      return skCircle;
    case Tool::FreeLine:
      return skFreeLine;
    default:
      return -1;
  }
}

// --- Lists ------------------------------------------------------------------

std::optional<size_t> ShapeEditor::IndexOf(ShapeRef ref) const {
  // Linear search over the ids; the index found is valid for records, ids and cursors, which every
  // add and remove keeps parallel.
  const PaneShapes& p = Pane(ref.pane);
  auto it = std::find(p.ids.begin(), p.ids.end(), ref.id);
  if (it == p.ids.end()) return std::nullopt;
  return static_cast<size_t>(it - p.ids.begin());
}

const TShapeRecord* ShapeEditor::Record(ShapeRef ref) const {
  std::optional<size_t> i = IndexOf(ref);
  // The pointer points into the records vector, so it must not be held across an add or a remove
  // on that pane.
  return i ? &Pane(ref.pane).records[*i] : nullptr;
}

TShapeRecord* ShapeEditor::MutableRecord(ShapeRef ref) {
  std::optional<size_t> i = IndexOf(ref);
  return i ? &Pane(ref.pane).records[*i] : nullptr;
}

ShapeCursor ShapeEditor::CursorOf(ShapeRef ref) const {
  std::optional<size_t> i = IndexOf(ref);
  return i ? Pane(ref.pane).cursors[*i] : ShapeCursor::Default;
}

std::optional<ShapeRef> ShapeEditor::ShapeAt(int pane, Point at) const {
  const PaneShapes& p = Pane(pane);
  // Walks the stacking order from top to bottom, so the topmost covering shape wins; every id in
  // stacking is also in ids, so Record finds it.
  for (auto it = p.stacking.rbegin(); it != p.stacking.rend(); ++it) {
    // The pane is normalised the same way Pane() does it, so any value other than 2 means pane 1.
    const ShapeRef ref{pane == 2 ? 2 : 1, *it};
    if (BoundsOf(*Record(ref)).Contains(at)) return ref;
  }
  return std::nullopt;
}

const TShapeRecord* ShapeEditor::SelectedRecord() const {
  return selected_ ? Record(*selected_) : nullptr;
}

EditOutcome ShapeEditor::ClearList(int pane) {
  EditOutcome out;
  // The selection may lie on the other pane; it is restored and cleared anyway, while only the
  // given pane is emptied.
  if (selected_) {
    if (TShapeRecord* r = MutableRecord(*selected_)) {
      // A selected line gets its colour back into its brush only; its pen
      // keeps the selection colour until it is selected again.
      RestoreColorForSaving(*r);
      AddOnce(out.changed, *selected_);
    }
    selected_.reset();
  }
  PaneShapes& p = Pane(pane);
  while (!p.ids.empty()) RemoveShape({pane == 2 ? 2 : 1, p.ids.front()}, out);
  return out;
}

EditOutcome ShapeEditor::LoadList(int pane, ShapeList records) {
  EditOutcome out;
  pane = pane == 2 ? 2 : 1;
  // Unlike ClearList, this keeps a selection on the other pane and restores no colour.
  if (selected_ && selected_->pane == pane) selected_.reset();
  PaneShapes& p = Pane(pane);
  while (!p.ids.empty()) RemoveShape({pane, p.ids.front()}, out);
  // Records keep their stored pen colours, and each gets a fresh id, so ids held from before the
  // load never match again.
  for (TShapeRecord& r : records) {
    const ShapeRef ref = NewRef(pane);
    p.records.push_back(std::move(r));
    p.ids.push_back(ref.id);
    p.cursors.push_back(ShapeCursor::Default);
    p.stacking.push_back(ref.id);
    out.added.push_back(ref);
  }
  return out;
}

// --- Steps shared by the handlers --------------------------------------------

int ShapeEditor::Bar(int pane) const {
  return ReadoutBar(pane, MonitorCount(), layout_.camera2Bound, layout_.singlePanel);
}

ShapeRef ShapeEditor::AddShape(int kind, int pane, const Rect& bounds, EditOutcome& out) {
  PaneShapes& p = Pane(pane);
  const ShapeRef ref = NewRef(pane);
  // The new shape takes the current drawing pen colour.
  p.records.push_back(NewShapeRecord(kind, bounds, draw_.penColor));
  p.ids.push_back(ref.id);
  p.cursors.push_back(ShapeCursor::Default);
  p.stacking.push_back(ref.id);
  out.added.push_back(ref);
  out.modified = ModifiedChange::Set;
  // Selecting at once paints the new shape lime; SetPen keeps it out of changed because it is
  // already in added.
  SelectShape(ref, out);
  return ref;
}

void ShapeEditor::SetPen(ShapeRef ref, TColor color, EditOutcome& out) {
  TShapeRecord* r = MutableRecord(ref);
  // An unchanged pen adds nothing, so selecting the same shape again reports no change.
  if (r == nullptr || r->Shape.PenColor == color) return;
  r->Shape.PenColor = color;
  // The window lays out shapes created in this outcome from scratch, so they are kept out of
  // changed.
  if (std::find(out.added.begin(), out.added.end(), ref) == out.added.end()) {
    AddOnce(out.changed, ref);
  }
}

void ShapeEditor::SelectShape(ShapeRef ref, EditOutcome& out) {
  // A reference to a shape that no longer exists is ignored, and the old selection stays as it
  // was.
  if (IndexOf(ref) == std::nullopt) return;
  // Only one shape shows the selection colour: the one selected before,
  // also on the other pane, gets its own colour back.
  if (selected_ && *selected_ != ref) SetPen(*selected_, Record(*selected_)->Color, out);
  PaneShapes& p = Pane(ref.pane);
  // Every shape of the pane has its pen reset, lime for ref and its record Color for the rest,
  // which also clears any leftover lime pen.
  for (size_t i = 0; i < p.ids.size(); ++i) {
    SetPen({ref.pane, p.ids[i]}, p.ids[i] == ref.id ? clLime : p.records[i].Color, out);
  }
  selected_ = ref;
}

void ShapeEditor::Deselect(EditOutcome& out) {
  if (!selected_) return;
  // The record may already be gone; the selection is cleared either way.
  if (const TShapeRecord* r = Record(*selected_)) SetPen(*selected_, r->Color, out);
  selected_.reset();
}

EditOutcome ShapeEditor::ClearSelection() {
  EditOutcome out;
  // Without a selection the outcome stays empty, with no repeat or settings request.
  if (!selected_) return out;
  Deselect(out);
  FollowUp(out);
  return out;
}

void ShapeEditor::SetGeometry(ShapeRef ref, const ShapeGeometry& g, EditOutcome& out) {
  TShapeRecord* r = MutableRecord(ref);
  if (r == nullptr) return;
  ShapeProperties& s = r->Shape;
  // When both bounds and figure already match, nothing is written, so moves that change nothing
  // add no entry to changed.
  if (BoundsOf(*r) == g.bounds && s.Shape == g.style) return;
  s.Left = g.bounds.left;
  s.Top = g.bounds.top;
  s.Width = g.bounds.width;
  s.Height = g.bounds.height;
  s.Shape = g.style;
  AddOnce(out.changed, ref);
}

void ShapeEditor::SetCursor(ShapeRef ref, ShapeCursor cursor, EditOutcome& out) {
  std::optional<size_t> i = IndexOf(ref);
  if (!i || Pane(ref.pane).cursors[*i] == cursor) return;
  Pane(ref.pane).cursors[*i] = cursor;
  AddOnce(out.changed, ref);
}

void ShapeEditor::BringToFront(ShapeRef ref, EditOutcome& out) {
  std::vector<ShapeId>& s = Pane(ref.pane).stacking;
  auto it = std::find(s.begin(), s.end(), ref.id);
  // An unknown shape, or one already on top, leaves the stacking order and restacked untouched.
  if (it == s.end() || it + 1 == s.end()) return;
  s.erase(it);
  s.push_back(ref.id);
  AddOnce(out.restacked, ref.pane);
}

void ShapeEditor::RemoveShape(ShapeRef ref, EditOutcome& out) {
  std::optional<size_t> i = IndexOf(ref);
  if (!i) return;
  PaneShapes& p = Pane(ref.pane);
  // The three parallel vectors are erased at the same index and stacking is erased by id, which
  // keeps all four in step.
  p.records.erase(p.records.begin() + *i);
  p.ids.erase(p.ids.begin() + *i);
  p.cursors.erase(p.cursors.begin() + *i);
  p.stacking.erase(std::find(p.stacking.begin(), p.stacking.end(), ref.id));
  // A removed shape is dropped from changed, because the window has no control left to update for
  // it.
  std::erase(out.changed, ref);
  out.removed.push_back(ref);
  // Ends a drag on the removed shape, so later moves find no grabbed shape.
  if (grabbed_ == ref) grabbed_.reset();
}

void ShapeEditor::FollowUp(EditOutcome& out) const {
  const TShapeRecord* r = SelectedRecord();
  // Both requests are set, either to Enable/Inspect or to Disable, so every outcome passed here
  // tells those windows what to do.
  out.repeat = (r != nullptr && Showing(ToolWindow::Repeat)) ? RepeatRequest::Enable
                                                             : RepeatRequest::Disable;
  // Only a selected frame with the settings dialog showing is inspected; no selection, any other
  // kind or a hidden dialog disables the dialog.
  if (r != nullptr && r->Kind == skFrame && Showing(ToolWindow::Settings)) {
    out.settings = SettingsRequest::Inspect;
    out.inspectFrame = *selected_;
  } else {
    out.settings = SettingsRequest::Disable;
  }
}

void ShapeEditor::DeleteSelectedInto(EditOutcome& out) {
  if (!selected_) return;
  RemoveShape(*selected_, out);
  selected_.reset();
  out.modified = ModifiedChange::Set;
  // The repeat and settings windows work on the selection: with none left
  // they are disabled.
  FollowUp(out);
}

EditOutcome ShapeEditor::DeleteSelected() {
  EditOutcome out;
  DeleteSelectedInto(out);
  return out;
}

EditOutcome ShapeEditor::PaletteClosed() {
  EditOutcome out;
  paletteShowing_ = false;
  Deselect(out);
  // Cursors are reset on both panes, not only the active one.
  for (int pane : {1, 2}) {
    for (ShapeId id : Pane(pane).ids) SetCursor({pane, id}, ShapeCursor::Default, out);
  }
  return out;
}

// --- Mouse ------------------------------------------------------------------

EditOutcome ShapeEditor::PictureMouseDown(int pane, const MouseEvent& e) {
  EditOutcome out;
  pane = pane == 2 ? 2 : 1;
  // Both camera fields record this pane before anything else, also for right clicks and when no
  // shape is added.
  clickedCamera_ = activeCamera_ = pane;
  Deselect(out);
  const int kind = KindOfTool(tool_);
  // A right click, a hidden palette, or the select or eraser tool only deselects.
  if (e.button == kLeftButton && paletteShowing_ && kind >= 0) {
    const Rect& picture = LayoutOf(pane).picture;
    // Adding the picture's offset turns the picture position into pane coordinates: a press at
    // (5,7) on a picture placed at (20,30) gives (25,37).
    const Point press{e.pos.x + picture.left, e.pos.y + picture.top};
    // newRect_ keeps where the shape started; the following PictureMouseMove calls use its corner
    // as the rubber band's anchor.
    newRect_ = NewShapeRect(kind, press, draw_.widths, layout_.client);
    AddShape(kind, pane, newRect_, out);
  }
  FollowUp(out);
  return out;
}

EditOutcome ShapeEditor::PictureMouseMove(int pane, const MouseEvent& e) {
  EditOutcome out;
  pane = pane == 2 ? 2 : 1;
  const PaneLayout& layout = LayoutOf(pane);
  out.mouseReadout = Readout{Bar(pane), MouseReadout(e.pos, layout.picture.height, format_)};
  // The read-out above is set on every move; reshaping needs the left button held and a selection,
  // normally the shape the press has just added.
  if (!(e.buttons & kLeftButton) || !selected_) return out;
  const ShapeRef ref = *selected_;
  const TShapeRecord* r = Record(ref);
  if (r == nullptr) return out;

  const Point mouse{e.pos.x + layout.picture.left, e.pos.y + layout.picture.top};
  const ShapeGeometry g =
      RubberBand(r->Kind, {BoundsOf(*r), r->Shape.Shape}, {newRect_.left, newRect_.top}, mouse,
                 layout.pane, draw_.widths, (e.modifiers & kShift) != 0);
  SetGeometry(ref, g, out);
  const int lineWidth = draw_.widths.lineWidth;
  if (r->Kind == skVerticalLine) {
    // The read-out adds the line width to the line's edge: a left edge of 100 with width 2 reads
    // out 102.
    out.shapeReadout = Readout{Bar(pane), VerticalLineReadout(g.bounds.left + lineWidth, format_)};
  } else if (r->Kind == skHorizontalLine) {
    out.shapeReadout = Readout{Bar(pane), HorizontalLineReadout(g.bounds.top + lineWidth, format_)};
  }
  // Bringing the shape to the front and reselecting it on each move keep it on top and lime.
  BringToFront(ref, out);
  SelectShape(ref, out);
  // One drawn shape puts the select tool back; Ctrl keeps the drawing tool.
  if (!(e.modifiers & kCtrl) && tool_ != Tool::Select) {
    tool_ = Tool::Select;
    out.toolChanged = true;
  }
  return out;
}

EditOutcome ShapeEditor::ShapeMouseDown(ShapeRef shape, const MouseEvent& e) {
  EditOutcome out;
  if (!IndexOf(shape)) return out;
  activeCamera_ = shape.pane;
  // activeCamera_ is set before this check, so a right click, or a press with the palette hidden,
  // still makes this pane the active camera.
  if (!(e.buttons & kLeftButton) || (e.buttons & kRightButton) || !paletteShowing_) return out;

  BringToFront(shape, out);
  SelectShape(shape, out);
  const TShapeRecord& r = *Record(shape);
  // The colour window takes the record's colour, not the lime selection pen.
  if (Showing(ToolWindow::Color)) out.pickerColor = r.Color;
  FollowUp(out);
  out.focusMainWindow = true;

  // The eraser deletes on the press, after the selection steps above, and starts no drag.
  if (tool_ == Tool::Eraser) {
    DeleteSelectedInto(out);
    return out;
  }

  // The press position and the bounds at the press are what ShapeMouseMove measures every drag
  // step from.
  grab_ = e.pos;
  grabBounds_ = BoundsOf(r);
  const int mode =
      EditModeAt(r.Kind, CursorOf(shape), e.pos, {grabBounds_.width, grabBounds_.height});
  // A press outside a line's edit zone selects the line but starts no drag, so editMode_ and
  // grabbed_ keep their previous values.
  if (IsLine(r.Kind) && mode == edit_mode::kNone) return out;
  editMode_ = mode;
  grabbed_ = shape;

  // A double click on a frame asks for the settings dialog even when FollowUp above disabled it
  // because the dialog was hidden.
  if (e.doubleClick) {
    if (r.Kind == skFrame) {
      out.settings = SettingsRequest::Inspect;  // opens the dialog for the frame
      out.inspectFrame = shape;
    } else {
      out.settings = SettingsRequest::Disable;
    }
  }
  return out;
}

EditOutcome ShapeEditor::ShapeMouseMove(ShapeRef shape, const MouseEvent& e) {
  EditOutcome out;
  if (!IndexOf(shape)) return out;
  // Every move over a shape brings it to the front, whether or not a drag is in progress.
  BringToFront(shape, out);
  const TShapeRecord& r = *Record(shape);
  const Rect bounds = BoundsOf(r);
  const PaneLayout& layout = LayoutOf(shape.pane);
  // e.pos is relative to the shape; adding the shape's pane position and subtracting the picture's
  // offset gives picture coordinates for the read-out.
  const Point onPicture{e.pos.x + bounds.left - layout.picture.left,
                        e.pos.y + bounds.top - layout.picture.top};
  out.mouseReadout =
      Readout{Bar(shape.pane), MouseReadout(onPicture, layout.picture.height, format_)};
  const Point mouse = DragMouse(e.pos, bounds, layout.pane);
  // Any move while a drag mode is set marks the set modified, even when the geometry does not
  // change.
  if (editMode_ != edit_mode::kNone) out.modified = ModifiedChange::Set;
  if (!paletteShowing_) return out;

  SetCursor(
      shape,
      ShapeCursorAt(r.Kind, r.Shape.Shape, e.pos, {bounds.width, bounds.height}, CursorOf(shape)),
      out);
  // Only the shape of the last press is dragged; moves over other shapes only update their cursor.
  if (editMode_ == edit_mode::kNone || grabbed_ != shape) return out;

  const int c = draw_.widths.margin();
  ShapeGeometry g{bounds, r.Shape.Shape};
  if (IsLine(r.Kind)) {
    const std::vector<int>& monitors = layout_.monitorWidths;
    // The modes are bit flags: a vertical line moves with the kRight bit and a horizontal line
    // with kTop, and both are checked in the same move.
    if (editMode_ & edit_mode::kRight) {  // a vertical line moving sideways
      // A monitor width that is not listed is passed as 0, so with one monitor the second width is
      // 0.
      const auto limit = VerticalLineLimit(shape.pane, MonitorCount(), layout_.client.width,
                                           monitors.size() > 0 ? monitors[0] : 0,
                                           monitors.size() > 1 ? monitors[1] : 0, c);
      // DragLine gets the offset from the press, e.g. a press at x 3 and the mouse at x 13 give
      // 10; an empty result leaves the line where it is.
      if (auto d = DragLine(bounds.left, e.pos.x - grab_.x, grabBounds_.width, c, limit)) {
        g.bounds.left = d->position;
        if (d->readOut) {
          out.shapeReadout =
              Readout{Bar(shape.pane),
                      VerticalLineReadout(d->position + c + draw_.widths.lineWidth - 1, format_)};
        }
      }
    }
    if (editMode_ & edit_mode::kTop) {  // a horizontal line moving up and down
      const auto limit =
          HorizontalLineLimit(MonitorCount(), layout_.panes[0].pane.height, layout.pane.height, c);
      if (auto d = DragLine(bounds.top, e.pos.y - grab_.y, grabBounds_.height, c, limit)) {
        g.bounds.top = d->position;
        if (d->readOut) {
          out.shapeReadout =
              Readout{Bar(shape.pane), HorizontalLineReadout(d->position + c, format_)};
        }
      }
    }
  } else if (editMode_ == edit_mode::kMove) {
    g.bounds = MoveShape(bounds, mouse, grab_, layout.pane);
  } else {
    g.bounds = ResizeShape(bounds, editMode_, mouse, grabBounds_);
    // Only a free line may change its figure after a resize.
    if (r.Kind == skFreeLine) g.style = FreeLineStyleAfterResize(mouse, grabBounds_, g.bounds);
  }
  SetGeometry(shape, g, out);
  return out;
}

EditOutcome ShapeEditor::ShapeMouseUp(ShapeRef, const MouseEvent&) {
  // Ends the drag whatever shape or event is passed, and reports nothing to the window.
  editMode_ = edit_mode::kNone;
  grabbed_.reset();
  return {};
}

EditOutcome ShapeEditor::ShapeContextPopup(ShapeRef shape, Point at) {
  EditOutcome out;
  const TShapeRecord* r = Record(shape);
  if (r == nullptr) return out;
  out.menuPane = shape.pane;
  // at is in shape coordinates; adding the shape's Left and Top gives pane coordinates, e.g. (4,5)
  // on a shape at (100,50) gives (104,55).
  out.menuAt = {r->Shape.Left + at.x, r->Shape.Top + at.y};
  // With the palette hidden the pane's own menu opens and the selection stays as it was.
  if (!paletteShowing_) {
    out.menu = MenuRequest::PaneMenu;
    return out;
  }
  out.inspectItemVisible = r->Kind == skFrame;
  SelectShape(shape, out);
  FollowUp(out);
  out.menu = MenuRequest::ShapeMenu;
  return out;
}

}  // namespace orvanto::shapes
