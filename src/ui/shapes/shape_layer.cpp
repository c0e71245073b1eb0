/*
 * Converts Qt mouse and key events into the editor's own event values, hands them to a single
 * shapes::ShapeEditor, and carries out the EditOutcome each call returns through Apply. In this
 * file, Apply is the only place where TKrShape controls are created or deleted. controls_ maps
 * each (pane, shape id) pair to its control, and a control's signals come back here carrying the
 * control, whose ref() leads to the editor's record. Relayout runs before each press on a picture
 * or shape, so the editor works on the current window geometry. asking_ blocks key handling while
 * a confirmation dialog opened from RunKeys is open.
 */
#include "ui/shapes/shape_layer.h"

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "core/lang/text_ids.h"
#include "core/shapes/line_file.h"
#include "ui/app/later_windows.h"
#include "ui/app/led_display.h"
#include "ui/app/main_form.h"
#include "ui/app/message_box.h"
#include "ui/app/pane_image.h"
#include "ui/app/qt_geometry.h"
#include "ui/app/status_bar.h"
#include "ui/inspect/setup_form.h"
#include "ui/shapes/color_form.h"
#include "ui/shapes/figure_painter.h"
#include "ui/shapes/fov_form.h"
#include "ui/shapes/kr_shape.h"
#include "ui/shapes/repeat_form.h"

namespace orvanto::ui {

using shapes::EditOutcome;
using shapes::ShapeRef;

// Each of Shift, Control and Alt sets its own editor bit, so Shift+Control gives kShift | kCtrl;
// any other modifier, such as Meta, is dropped.
unsigned EditorModifiers(Qt::KeyboardModifiers modifiers) {
  unsigned m = 0;
  if (modifiers & Qt::ShiftModifier) m |= shapes::kShift;
  if (modifiers & Qt::ControlModifier) m |= shapes::kCtrl;
  if (modifiers & Qt::AltModifier) m |= shapes::kAlt;
  return m;
}

namespace {

// Maps the left, right and middle buttons one by one; any other mouse button adds no bit, so an
// event from such a button alone gives 0.
unsigned EditorButtons(Qt::MouseButtons buttons) {
  unsigned b = 0;
  if (buttons & Qt::LeftButton) b |= shapes::kLeftButton;
  if (buttons & Qt::RightButton) b |= shapes::kRightButton;
  if (buttons & Qt::MiddleButton) b |= shapes::kMiddleButton;
  return b;
}

}  // namespace

// The position is rounded to whole pixels and is relative to the widget that got the event.
// `button` is the button that caused the event (none on a move), while `buttons` is every button
// held at that moment.
shapes::MouseEvent EditorMouse(const QMouseEvent* event, bool doubleClick) {
  shapes::MouseEvent e;
  const QPoint at = event->position().toPoint();
  e.pos = {at.x(), at.y()};
  e.button = EditorButtons(event->button());
  e.buttons = EditorButtons(event->buttons());
  e.modifiers = EditorModifiers(event->modifiers());
  e.doubleClick = doubleClick;
  return e;
}

shapes::Key EditorKey(const QKeyEvent* event) {
  using shapes::Key;
  // X11 names the digit row by its scan codes 10 and 11; with Shift the key
  // code is the shifted character, which differs between keyboard layouts.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    if (event->nativeScanCode() == 10) return Key::Digit1;
    if (event->nativeScanCode() == 11) return Key::Digit2;
  }
  // Letters match by key code, which Qt gives in upper case with or without Shift, so Shift+C
  // still gives Key::C. Any key not listed becomes Key::Other.
  switch (event->key()) {
    case Qt::Key_1:
    case Qt::Key_Exclam:
      return Key::Digit1;
    // Away from xcb, Shift+2 is matched by the character it produced, '@' or '"', so both layouts
    // give Digit2.
    case Qt::Key_2:
    case Qt::Key_At:
    case Qt::Key_QuoteDbl:
      return Key::Digit2;
    case Qt::Key_C:
      return Key::C;
    case Qt::Key_E:
      return Key::E;
    case Qt::Key_F:
      return Key::F;
    case Qt::Key_I:
      return Key::I;
    case Qt::Key_M:
      return Key::M;
    case Qt::Key_S:
      return Key::S;
    case Qt::Key_T:
      return Key::T;
    case Qt::Key_V:
      return Key::V;
    case Qt::Key_X:
      return Key::X;
    case Qt::Key_F1:
      return Key::F1;
    case Qt::Key_Space:
      return Key::Space;
    case Qt::Key_Delete:
      return Key::Delete;
    case Qt::Key_Left:
      return Key::Left;
    case Qt::Key_Right:
      return Key::Right;
    case Qt::Key_Up:
      return Key::Up;
    case Qt::Key_Down:
      return Key::Down;
    default:
      return Key::Other;
  }
}

// The main window is the QObject parent, so the layer is destroyed with it. The callback lets the
// editor ask whether a tool window is open; a form that does not exist yet counts as not showing.
ShapeLayer::ShapeLayer(TMainForm& main) : QObject(&main), main_(main) {
  editor_.SetToolWindowShowing([](shapes::ToolWindow w) {
    switch (w) {
      case shapes::ToolWindow::Color:
        return ColorForm != nullptr && ColorForm->isVisible();
      case shapes::ToolWindow::Repeat:
        return RepeatForm != nullptr && RepeatForm->isVisible();
      case shapes::ToolWindow::Settings:
        return SetupForm != nullptr && SetupForm->isVisible();
    }
    return false;
  });
}

// controls_ holds plain pointers that this destructor leaves alone; each control was built with
// its pane's panel passed to its constructor.
ShapeLayer::~ShapeLayer() = default;

// Every pane number other than 2 selects Panel1.
QWidget* ShapeLayer::PanelOf(int pane) const { return pane == 2 ? main_.Panel2 : main_.Panel1; }

// Returns null for a ref that has no control, for example one already erased in Apply.
TKrShape* ShapeLayer::Control(ShapeRef ref) const {
  auto it = controls_.find({ref.pane, ref.id});
  return it == controls_.end() ? nullptr : it->second;
}

// The steps run in a fixed order: removals first, then new controls, then contents and cursors for
// added and changed shapes, then stacking, and last the status, flags and windows. Because removal
// comes first, a ref that is both removed and added ends up with one fresh control.
void ShapeLayer::Apply(const EditOutcome& out) {
  for (const ShapeRef& ref : out.removed) {
    auto it = controls_.find({ref.pane, ref.id});
    // A ref with no control is skipped, so removing it a second time does nothing.
    if (it == controls_.end()) continue;
    // A control may be the one whose event is being handled.
    it->second->hide();
    // hide() makes the control vanish at once, while the deletion waits for the event loop.
    it->second->deleteLater();
    controls_.erase(it);
  }
  for (const ShapeRef& ref : out.added) {
    // Each new control sits on its pane's panel, and its four signals lead to the Shape* handlers.
    auto* control = new TKrShape(PanelOf(ref.pane));
    control->setRef(ref);
    connect(control, &TKrShape::mousePressed, this, &ShapeLayer::ShapePressed);
    connect(control, &TKrShape::mouseMoved, this, &ShapeLayer::ShapeMoved);
    connect(control, &TKrShape::mouseReleased, this, &ShapeLayer::ShapeReleased);
    connect(control, &TKrShape::contextRequested, this, &ShapeLayer::ShapeContext);
    controls_[{ref.pane, ref.id}] = control;
  }
  // Each pane that got new shapes is added once to the editor's list of panes to restack. For
  // example, restacked {1} plus shapes added in panes 1, 2 and 2 gives {1, 2}, so each pane is
  // restacked only once.
  std::vector<int> restack = out.restacked;
  for (const std::vector<ShapeRef>* list : {&out.added, &out.changed}) {
    for (const ShapeRef& ref : *list) {
      TKrShape* control = Control(ref);
      const shapes::TShapeRecord* r = editor_.Record(ref);
      // Skipped when the control is missing or the editor no longer has a record for the ref.
      if (control == nullptr || r == nullptr) continue;
      control->ShowRecord(*r);
      ApplyShapeCursor(control, editor_.CursorOf(ref));
      control->show();
    }
  }
  for (const ShapeRef& ref : out.added)
    if (std::find(restack.begin(), restack.end(), ref.pane) == restack.end())
      restack.push_back(ref.pane);
  // Restacking runs after the new controls are shown, so they take their place in the editor's
  // order.
  for (int pane : restack) Restack(pane);

  if (out.toolChanged && palette_) palette_->PressTool(editor_.CurrentTool());
  // A mouse readout goes to the MousePos label and a shape readout to the C1Rate label of the pane
  // named by readout->bar. A missing readout leaves its label as it was.
  auto show = [this](const std::optional<shapes::Readout>& readout, bool mouse) {
    if (!readout) return;
    StatusPanes& s = main_.PaneAt(PaneNumber(readout->bar)).status;
    (mouse ? s.MousePos : s.C1Rate)->setText(QString::fromStdString(readout->text));
  };
  show(out.mouseReadout, true);
  show(out.shapeReadout, false);
  // Any other ModifiedChange value leaves the flag unchanged.
  if (out.modified == shapes::ModifiedChange::Set) main_.FSetModified = true;
  if (out.modified == shapes::ModifiedChange::Cleared) main_.FSetModified = false;

  // The colour, repeat and settings windows come with their own contents;
  // until then they are shown and hidden as asked.
  if (out.pickerColor && ColorForm) ColorForm->SetColors(*out.pickerColor);
  if (out.repeat == shapes::RepeatRequest::Enable && RepeatForm) RepeatForm->FormEnable();
  if (out.repeat == shapes::RepeatRequest::Disable && RepeatForm) RepeatForm->FormDisable();
  if (out.settings == shapes::SettingsRequest::Disable && SetupForm) SetupForm->FormDisable();
  if (out.settings == shapes::SettingsRequest::Inspect) main_.Menu_InspectClick();
  if (out.focusMainWindow) {
    main_.activateWindow();
    main_.setFocus();
  }
  // The popup point is menuAt moved by the panel's position: menuAt (5, 7) on a panel at (100, 20)
  // gives (105, 27).
  if (out.menu != shapes::MenuRequest::None) {
    QWidget* panel = PanelOf(out.menuPane);
    const QPoint at(panel->x() + out.menuAt.x, panel->y() + out.menuAt.y);
    if (out.menu == shapes::MenuRequest::ShapeMenu) {
      // Only the shape menu shows or hides its Inspect item first; other requests open the pane's
      // own popup menu.
      main_.Menu_Inspect->setVisible(out.inspectItemVisible);
      main_.PopupMenu3->popup(at);
    } else {
      main_.PaneAt(PaneNumber(out.menuPane)).PopupMenu->popup(at);
    }
  }
}

// raise() puts a control above its siblings, so raising in the editor's stacking order leaves the
// last id listed on top. Ids without a control are skipped.
void ShapeLayer::Restack(int pane) {
  for (shapes::ShapeId id : editor_.Stacking(pane))
    if (TKrShape* c = Control({pane, id})) c->raise();
  // The status line and the LED are windows of their own in the pane and
  // stay above every shape.
  PaneView& view = main_.PaneAt(PaneNumber(pane));
  view.RzStatusBar->raise();
  view.Led_Status->raise();
}

// The editor gets everything in one SetLayout call: each pane's panel size and CCD rectangle, the
// window size, the width of each screen in Qt's screen order, whether camera 2 is bound, and
// single-panel mode.
void ShapeLayer::Relayout() {
  shapes::EditorLayout layout;
  for (PaneNumber pane : kPanes) {
    const PaneView& view = main_.PaneAt(pane);
    layout.panes[pane.index()] = {{view.Panel->width(), view.Panel->height()},
                                  FromQRect(view.CCD->geometry())};
  }
  layout.client = {main_.width(), main_.height()};
  for (QScreen* s : QGuiApplication::screens()) layout.monitorWidths.push_back(s->size().width());
  layout.camera2Bound = main_.IsCameraBound(kCamera2);
  layout.singlePanel = main_.FSinglePanel;
  editor_.SetLayout(layout);
}

// The conversion rate is narrowed to float and paired with '.' as the decimal separator.
void ShapeLayer::ReadDrawSettings() {
  editor_.SetDrawSettings({{main_.FClearWidth, main_.FLineWidth}, main_.FPenColor});
  editor_.SetCoordFormat({static_cast<float>(main_.FConvRate), '.'});
}

// The palette's signals use this layer as their context, so they are cut when the layer goes. Keys
// pressed in the palette reach only the global keys. The final PressTool makes the palette show
// the editor's current tool.
void ShapeLayer::AttachPalette(TFOVForm* palette) {
  palette_ = palette;
  connect(palette, &TFOVForm::toolChosen, this,
          [this](shapes::Tool tool) { editor_.SetTool(tool); });
  connect(palette, &TFOVForm::shown, this, [this] { editor_.PaletteShown(); });
  // The editor's outcome for the closing is applied before the settings and repeat windows are
  // closed.
  connect(palette, &TFOVForm::closed, this, [this] {
    Apply(editor_.PaletteClosed());
    if (SetupForm) SetupForm->close();
    if (RepeatForm) RepeatForm->close();
  });
  connect(palette, &TFOVForm::keyPressed, this, &ShapeLayer::GlobeKeyDown);
  palette->PressTool(editor_.CurrentTool());
}

// Does nothing if no palette is attached or it is already in the requested state; the same holds
// for ClosePalette.
void ShapeLayer::ShowPalette() {
  if (palette_ && !palette_->isVisible()) palette_->show();
}

void ShapeLayer::ClosePalette() {
  if (palette_ && palette_->isVisible()) palette_->close();
}

void ShapeLayer::PictureMouseDown(PaneNumber pane, QMouseEvent* event) {
  Relayout();
  Apply(editor_.PictureMouseDown(EditorPane(pane), EditorMouse(event)));
}

// A move does not call Relayout; it uses the layout from the last press.
void ShapeLayer::PictureMouseMove(PaneNumber pane, QMouseEvent* event) {
  Apply(editor_.PictureMouseMove(EditorPane(pane), EditorMouse(event)));
}

void ShapeLayer::ShapePressed(TKrShape* shape, QMouseEvent* event, bool doubleClick) {
  const ShapeRef ref = shape->ref();
  // Pressing a shape makes the camera of the shape's pane the active one before the editor sees
  // the press.
  main_.FActiveCamera = main_.CameraOfPane(PaneNumber(ref.pane)).value();
  Relayout();
  Apply(editor_.ShapeMouseDown(ref, EditorMouse(event, doubleClick)));
}

void ShapeLayer::ShapeMoved(TKrShape* shape, QMouseEvent* event) {
  Apply(editor_.ShapeMouseMove(shape->ref(), EditorMouse(event)));
}

void ShapeLayer::ShapeReleased(TKrShape* shape, QMouseEvent* event) {
  Apply(editor_.ShapeMouseUp(shape->ref(), EditorMouse(event)));
}

void ShapeLayer::ShapeContext(TKrShape* shape, QPoint at) {
  Apply(editor_.ShapeContextPopup(shape->ref(), {at.x(), at.y()}));
}

// The global keys run first, and their outcome is applied and its command run. For the main
// window, the same key then goes through MainKey, and that outcome is returned; otherwise the
// global outcome is returned. asking_ stays set while the dialog is open, so keys that arrive
// during it are dropped by FormKeyDown and GlobeKeyDown.
EditOutcome ShapeLayer::RunKeys(QKeyEvent* event, bool mainWindow) {
  const shapes::Key key = EditorKey(event);
  const unsigned mods = EditorModifiers(event->modifiers());
  auto ask = [this](int text) {
    asking_ = true;
    const bool ok = AskOkCancel(&main_, main_.Text(text));
    asking_ = false;
    return ok;
  };
  EditOutcome out = editor_.GlobalKey(key, mods, ask);
  Apply(out);
  main_.RunKeyCommand(out.command);
  if (!mainWindow) return out;
  EditOutcome own = editor_.MainKey(key, mods, ask);
  Apply(own);
  main_.RunKeyCommand(own.command);
  return own;
}

void ShapeLayer::FormKeyDown(QKeyEvent* event) {
  if (asking_) return;
  RunKeys(event, true);
}

void ShapeLayer::GlobeKeyDown(QKeyEvent* event) {
  if (asking_) return;
  RunKeys(event, false);
}

void ShapeLayer::DeleteShape() { Apply(editor_.DeleteSelected()); }
void ShapeLayer::ClearSelection() { Apply(editor_.ClearSelection()); }

void ShapeLayer::ClearAll(PaneNumber pane) {
  // Cancel leaves everything untouched. On OK the modified flag is set here, whatever the outcome
  // says.
  if (!AskOkCancel(&main_, main_.Text(lang::text::kClearAllQuestion))) return;
  Apply(editor_.ClearList(EditorPane(pane)));
  main_.FSetModified = true;
}

// The set file's extension is replaced: "/sets/a.ini" gives "/sets/a.d1" for the upper pane, and
// any other pane gets "/sets/a.d2".
std::filesystem::path ShapeLayer::LineFile(PaneNumber pane) const {
  std::filesystem::path file = main_.FSetIni.FileName();
  return file.replace_extension(pane == kUpperPane ? ".d1" : ".d2");
}

void ShapeLayer::LoadLineFiles() {
  for (PaneNumber pane : kPanes) {
    const std::filesystem::path file = LineFile(pane);
    shapes::ShapeList list;
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, loads an empty list, which still
    // replaces the pane's shapes.
    if (std::filesystem::exists(file, ec)) {
      if (Status st = shapes::LoadLineFile(list, file); !st)
        ShowMessage(&main_, main_.OwnText(lang::ProgramText::kLineFileUnreadable)
                                .arg(QString::fromStdString(file.string()),
                                     QString::fromStdString(st.Describe())));
    }
    // Each pane is loaded even if the other one's file failed.
    Apply(editor_.LoadList(EditorPane(pane), std::move(list)));
  }
}

// Tries to save both panes, shows a message for each failure, and returns the first failure, or Ok
// if both succeed.
Status ShapeLayer::SaveLineFiles() const {
  Status result = Status::Ok();
  for (PaneNumber pane : kPanes) {
    const std::filesystem::path file = LineFile(pane);
    if (Status st = shapes::SaveLineFile(editor_.List(EditorPane(pane)), file); !st) {
      ShowMessage(&main_, main_.OwnText(lang::ProgramText::kLineFileNotSaved)
                              .arg(QString::fromStdString(file.string()),
                                   QString::fromStdString(st.Describe())));
      if (result) result = st;  // the other pane's file is still saved
    }
  }
  return result;
}

void ShapeLayer::PaintShapes(QImage& picture, PaneNumber pane, QPoint offset) const {
  if (picture.isNull()) return;
  // Any other format is first converted to RGB32, which replaces the caller's image.
  if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
    picture = picture.convertToFormat(QImage::Format_RGB32);
  QPainter p(&picture);
  // Shapes are drawn in list order, so later ones cover earlier ones. A shape with no snapshot is
  // skipped, and the fill is drawn before the outline so the outline stays visible.
  for (const shapes::TShapeRecord& r : editor_.List(EditorPane(pane))) {
    const auto s =
        shapes::SnapshotShapeOf(r, {offset.x(), offset.y()}, {picture.width(), picture.height()});
    if (!s) continue;
    const QColor color = ToQColor(s->color);
    if (s->fill) {
      const Rect& b = s->figure.box;
      p.fillRect(QRect(b.left, b.top, b.width, b.height), color);
    }
    if (s->outline) PaintFigure(p, s->figure, color, Qt::NoBrush);
  }
}

}  // namespace orvanto::ui
