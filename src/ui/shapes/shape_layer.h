#pragma once
// The shape layer of the main window: one shape editor for both panes and
// one TKrShape per shape, laid over the pane's picture. It turns the mouse
// events of the pictures and shapes and the keys into editor calls and
// applies what each call says to the controls, the status lines, the set's
// modified flag and the other windows.

#include <QObject>
#include <QPoint>
#include <filesystem>
#include <map>
#include <optional>

#include "core/app/pane_numbers.h"
#include "core/base/status.h"
#include "core/shapes/shape_editor.h"

class QImage;
class QKeyEvent;
class QMouseEvent;

namespace orvanto::ui {

class TFOVForm;
class TKrShape;
class TMainForm;

class ShapeLayer : public QObject {
  Q_OBJECT
 public:
  explicit ShapeLayer(TMainForm& main);
  ~ShapeLayer() override;

  shapes::ShapeEditor& Editor() { return editor_; }
  const shapes::ShapeEditor& Editor() const { return editor_; }
  // The control of a shape, or null.
  TKrShape* Control(shapes::ShapeRef ref) const;
  // Editor pane numbers are the main window's pane digits.
  static int EditorPane(PaneNumber pane) { return pane.value(); }

  // Carries out what an editor call changed and asked for.
  void Apply(const shapes::EditOutcome& out);

  // The window's layout and the set's drawing settings, after every change.
  void Relayout();
  void ReadDrawSettings();

  // The palette: its tool buttons, showing and closing.
  void AttachPalette(TFOVForm* palette);
  void ShowPalette();
  void ClosePalette();

  // Mouse on a pane's picture (positions relative to the picture).
  void PictureMouseDown(PaneNumber pane, QMouseEvent* event);
  void PictureMouseMove(PaneNumber pane, QMouseEvent* event);

  // FormKeyDown of the main window: the global keys, then the main window's
  // own. GlobeKeyDown: the global keys of the other windows.
  void FormKeyDown(QKeyEvent* event);
  void GlobeKeyDown(QKeyEvent* event);

  // Menu_DeleteShapeClick.
  void DeleteShape();
  // A pane switching its picture source deselects (the settings and repeat
  // windows are disabled, not closed).
  void ClearSelection();
  // Menu_ClearAll: asks, then empties the pane's list.
  void ClearAll(PaneNumber pane);

  // The set's line files (".d1" for pane 1, ".d2" for pane 2) beside the
  // set file. Loading shows a message for a damaged file and keeps what was
  // read before the damage.
  std::filesystem::path LineFile(PaneNumber pane) const;
  void LoadLineFiles();
  Status SaveLineFiles() const;

  // PaintShapes: the pane's shapes over a snapshot of its picture, whose
  // top left lies at `offset` in the pane.
  void PaintShapes(QImage& picture, PaneNumber pane, QPoint offset) const;

 private:
  shapes::EditOutcome RunKeys(QKeyEvent* event, bool mainWindow);
  void ShapePressed(TKrShape* shape, QMouseEvent* event, bool doubleClick);
  void ShapeMoved(TKrShape* shape, QMouseEvent* event);
  void ShapeReleased(TKrShape* shape, QMouseEvent* event);
  void ShapeContext(TKrShape* shape, QPoint at);
  void Restack(int pane);
  QWidget* PanelOf(int pane) const;

  TMainForm& main_;
  shapes::ShapeEditor editor_;
  std::map<std::pair<int, shapes::ShapeId>, TKrShape*> controls_;
  TFOVForm* palette_ = nullptr;
  bool asking_ = false;  // a question is open: keys are ignored
};

// Editor events from Qt's.
unsigned EditorModifiers(Qt::KeyboardModifiers modifiers);
shapes::MouseEvent EditorMouse(const QMouseEvent* event, bool doubleClick = false);
// The editor's key of a key event; the digit keys by their key, whatever
// Shift makes of them.
shapes::Key EditorKey(const QKeyEvent* event);

}  // namespace orvanto::ui
