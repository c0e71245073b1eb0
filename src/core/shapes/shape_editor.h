#pragma once
// The shape editor: the overlay shapes of both camera panes and everything
// the operator does to them with the mouse and the keyboard. It holds the
// two shape lists (pane 1 is Panel1 with camera 1's list, pane 2 is Panel2),
// the one selection of the main window, the palette's tool, the drag in
// progress and the frame clipboard, and it turns the events the main window
// receives into changes of the records.
//
// No window toolkit: every event call returns an EditOutcome saying what
// changed and what the window should do. The window keeps one shape control
// per ShapeId, lays it out from the record (bounds, figure, pen colour) and
// the editor's cursor, stacks the controls as Stacking() says, and paints
// nothing of its own.
//
// Coordinates: "pane" coordinates have their origin at the pane's top left;
// the camera picture sits at an offset inside the pane (EditorLayout), and
// shapes are placed in pane coordinates. Each mouse call takes the position
// in the coordinates of the control that received the event, as the window
// gets it: picture calls relative to the picture, shape calls relative to
// the shape's control.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/base/geometry.h"
#include "core/shapes/coordinates.h"
#include "core/shapes/shape_geometry.h"
#include "core/shapes/shape_record.h"

namespace orvanto::shapes {

// The seven tools of the palette, buttons Btn0 to Btn6 from left to right.
enum class Tool { Select, VerticalLine, HorizontalLine, Frame, Circle, FreeLine, Eraser };
// The shape kind a drawing tool makes; -1 for select and eraser.
int KindOfTool(Tool tool);
// The hint of a tool's button: texts 120 ("Drag & Drop") to 126 ("Eraser").
inline int ToolHintText(Tool tool) { return 120 + static_cast<int>(tool); }
inline constexpr int kTextPaletteCaption = 30;  // " Function Panel"
// Where the palette opens: 10 pixels below the top of the first monitor's
// work area, its left edge 260 pixels left of that area's right edge.
inline Point PalettePlace(const Rect& workArea) {
  return {workArea.right() - 260, workArea.top + 10};
}

// Mouse buttons and keyboard modifiers as bits.
enum MouseButton : unsigned { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum KeyModifier : unsigned { kShift = 1, kCtrl = 2, kAlt = 4 };

struct MouseEvent {
  Point pos;                 // in the coordinates of the control that got the event
  unsigned button = 0;       // the button pressed (presses only)
  unsigned buttons = 0;      // buttons down during the event, the one just pressed included
  unsigned modifiers = 0;    // KeyModifier bits
  bool doubleClick = false;  // a press that is the second of a double click
};

// The keys the editor and the global key table know; the window maps its
// key codes to these (the digit keys by their key, whatever Shift makes of
// them) and passes Other for the rest.
enum class Key {
  Other,
  Digit1,
  Digit2,
  C,
  E,
  F,
  I,
  M,
  S,
  T,
  V,
  X,
  F1,
  Space,
  Delete,
  Left,
  Right,
  Up,
  Down
};

// A shape's identity for as long as it exists; never reused.
using ShapeId = std::uint32_t;
struct ShapeRef {
  int pane = 1;  // 1 or 2
  ShapeId id = 0;
  bool operator==(const ShapeRef&) const = default;
};

// One pane as the layout placed it.
struct PaneLayout {
  Size pane;     // the pane's client size
  Rect picture;  // the camera picture, in pane coordinates
};

// What the editor needs of the window's layout; set again after every
// layout pass.
struct EditorLayout {
  std::array<PaneLayout, 2> panes;  // pane 1, pane 2
  Size client;                      // the main window's client size
  std::vector<int> monitorWidths;   // in the order the system lists the monitors
  bool camera2Bound = false;
  bool singlePanel = false;  // expand mode
};

// The drawing settings of the set.
struct DrawSettings {
  LineWidths widths;        // ClearWidth, LineWidth
  TColor penColor = clRed;  // PenColor: the colour of new shapes
};

// Windows whose showing state some events depend on.
enum class ToolWindow { Color, Repeat, Settings };

// A text for a status pane, on status bar 1 or 2.
struct Readout {
  int bar = 1;
  std::string text;
  bool operator==(const Readout&) const = default;
};

// What becomes of the set's unsaved-changes flag.
enum class ModifiedChange { None, Set, Cleared };

// Commands of the global keys that the window carries out itself.
enum class KeyCommand {
  None,
  Snapshot1,    // Ctrl+1: Menu_Save1
  Snapshot2,    // Ctrl+2: Menu_Save2
  Inspection1,  // Shift+1: Menu_Start1
  Inspection2,  // Shift+2: Menu_Start2
  Simulation1,  // Alt+1: Menu_Sim1
  Simulation2,  // Alt+2: Menu_Sim2
  ExpandMode,   // Alt+E: Menu_SingleClick
  Flip1,        // Alt+F with camera 1 active
  Flip2,        // Alt+F with camera 2 active
  ToggleInfo,   // Alt+I
  Mirror1,      // Alt+M
  Mirror2,
  Stretch1,  // Alt+S
  Stretch2,
  ToggleLiveView,  // Alt+T
  SwitchPanes,     // S: Menu_SwitchClick
  StepFrame,       // T: one new frame, only while live view is off
  TogglePalette,   // F1: show the palette, or close it when it is showing
  QuickSnapshot,   // Space in the main window
};

// The repeat pattern window: FormEnable or FormDisable.
enum class RepeatRequest { None, Enable, Disable };
// The inspection settings dialog: Menu_InspectClick for `EditOutcome::inspectFrame`
// (opening or refreshing it for that frame) or FormDisable.
enum class SettingsRequest { None, Inspect, Disable };
// The menu to pop up: the shape menu PopupMenu3, or the pane's own menu
// (PopupMenu1 or PopupMenu2) while the palette is hidden.
enum class MenuRequest { None, ShapeMenu, PaneMenu };

// What an event changed and what the window does about it, in this order:
// remove the controls of `removed`, create those of `added`, update those of
// `changed` from their records and cursors, restack if `restacked`, move the
// palette's button if `toolChanged`, show the read-outs, apply `modified`,
// then the requests.
struct EditOutcome {
  std::vector<ShapeRef> removed;
  std::vector<ShapeRef> added;
  // Shapes whose bounds, figure, pen, brush, hint or cursor changed.
  std::vector<ShapeRef> changed;
  // Panes (1, 2) whose stacking order changed: a shape came to the front.
  std::vector<int> restacked;
  bool toolChanged = false;             // the palette's down button is CurrentTool()
  std::optional<Readout> mouseReadout;  // for the bar's mouse position pane
  std::optional<Readout> shapeReadout;  // for the bar's shape position pane
  ModifiedChange modified = ModifiedChange::None;
  std::vector<int> asked;  // text numbers of the questions asked, in order
  KeyCommand command = KeyCommand::None;

  // Requests to other windows.
  std::optional<TColor> pickerColor;  // the colour window's default and selected colour
  RepeatRequest repeat = RepeatRequest::None;
  SettingsRequest settings = SettingsRequest::None;
  ShapeRef inspectFrame;         // the frame of SettingsRequest::Inspect
  bool focusMainWindow = false;  // give the main window the keyboard focus
  MenuRequest menu = MenuRequest::None;
  int menuPane = 1;
  // Where the menu opens: pane coordinates of the click; the window adds the
  // pane's own Left and Top and takes the sum as screen coordinates.
  Point menuAt;
  bool inspectItemVisible = false;  // Menu_Inspect of the shape menu: only for frames
};

// The copied check mask, parameter string and repeat pattern of a frame, and
// the bounds of the last frame copied. Lives as long as the program runs.
struct FrameClipboard {
  std::string mask;
  std::string params;
  std::string repeat;
  Rect rect;                // all zero until the first copy
  bool pasteReady = false;  // something was copied or cut
};

// Asks an OK/Cancel warning with the text of this number; true for OK.
using AskOkCancel = std::function<bool(int textNumber)>;
// Whether a tool window is showing now.
using ToolWindowShowing = std::function<bool(ToolWindow)>;

// Text numbers of the clipboard questions.
inline constexpr int kTextPasteNewFrame = 93;   // add the inspection setting as a new frame?
inline constexpr int kTextOverwriteFrame = 94;  // "Overwrite selected parameter?"
inline constexpr int kTextCutFrame = 95;        // "Cut selected parameter?"

class ShapeEditor {
 public:
  // --- Settings from the window -------------------------------------------
  void SetLayout(const EditorLayout& layout) { layout_ = layout; }
  void SetDrawSettings(const DrawSettings& settings) { draw_ = settings; }
  // The read-outs' rate and decimal separator (from the coordinate system).
  void SetCoordFormat(const CoordFormat& format) { format_ = format; }
  // How the editor learns which tool windows are showing; none until set.
  void SetToolWindowShowing(ToolWindowShowing showing) { showing_ = std::move(showing); }

  // --- Palette --------------------------------------------------------------
  // The palette was shown; editing works only while it is showing.
  void PaletteShown() { paletteShowing_ = true; }
  // The palette was closed (hidden): deselects and gives every shape the
  // default cursor. The window also closes the settings dialog and the
  // repeat pattern window.
  EditOutcome PaletteClosed();
  bool PaletteShowing() const { return paletteShowing_; }
  // The operator pressed a palette button.
  void SetTool(Tool tool) { tool_ = tool; }
  Tool CurrentTool() const { return tool_; }

  // --- The lists ------------------------------------------------------------
  // A pane's records in drawing order (creation order), as the line file,
  // the inspection and the snapshots use them.
  const ShapeList& List(int pane) const { return Pane(pane).records; }
  // The shapes' ids, parallel to List().
  std::span<const ShapeId> Ids(int pane) const { return Pane(pane).ids; }
  // The pane's controls from bottom to top.
  std::span<const ShapeId> Stacking(int pane) const { return Pane(pane).stacking; }
  // The record of a shape, or null when it no longer exists. The mutable
  // form is for the colour, repeat and settings windows (Color, RepeatText,
  // Params, Hint); bounds and figure change only through the editor.
  const TShapeRecord* Record(ShapeRef ref) const;
  TShapeRecord* MutableRecord(ShapeRef ref);
  ShapeCursor CursorOf(ShapeRef ref) const;
  // The topmost shape whose control covers `at` (pane coordinates).
  std::optional<ShapeRef> ShapeAt(int pane, Point at) const;

  // ClearShapeList: empties a pane's list. A selected shape (on either
  // pane) first gets its record colour back, into the brush of a line and
  // the pen of a frame or circle, and the selection is cleared. The caller
  // marks the set modified where the command does so (Menu_ClearAll).
  EditOutcome ClearList(int pane);
  // Puts the records of a line file into a pane's list, replacing what was
  // there. Every shape has the default cursor and the list's order is its
  // stacking order.
  EditOutcome LoadList(int pane, ShapeList records);

  // --- Selection ------------------------------------------------------------
  std::optional<ShapeRef> Selected() const { return selected_; }
  const TShapeRecord* SelectedRecord() const;
  // Menu_DeleteShapeClick, the Delete key, the eraser: removes the selected
  // shape and marks the set modified; nothing without a selection.
  EditOutcome DeleteSelected();
  // A pane switching its picture source: a selected shape gets its record
  // colour back and the selection is cleared; the repeat and settings
  // windows are then disabled. Nothing without a selection.
  EditOutcome ClearSelection();

  // --- Mouse ----------------------------------------------------------------
  // CCDMouseDown: a press on pane 1's or 2's picture (position relative to
  // the picture). Deselects; with the left button and the palette showing
  // the tool's new shape is added and selected.
  EditOutcome PictureMouseDown(int pane, const MouseEvent& e);
  // CCDMouseMove: every move over a picture shows the mouse position; with
  // the left button held and a shape selected, the rubber band shapes it.
  // Unless Ctrl is held the palette goes back to the select tool.
  EditOutcome PictureMouseMove(int pane, const MouseEvent& e);
  // ShapeMouseDown: a press on a shape (position relative to the shape).
  EditOutcome ShapeMouseDown(ShapeRef shape, const MouseEvent& e);
  // ShapeMouseMove: cursor, mouse read-out and the drag of the last press.
  EditOutcome ShapeMouseMove(ShapeRef shape, const MouseEvent& e);
  // ShapeMouseUp: ends the drag.
  EditOutcome ShapeMouseUp(ShapeRef shape, const MouseEvent& e);
  // ShapeContextPopup: a right click on a shape at `at` (shape coordinates).
  EditOutcome ShapeContextPopup(ShapeRef shape, Point at);

  // --- Keys -----------------------------------------------------------------
  // GlobeKeyDown: the global keys of every window that has them. Modifier
  // combinations are exact (Ctrl is Ctrl alone). Ctrl+V with nothing
  // selected pastes the clipboard as a new frame after question 93; the
  // other keys come back as `command`.
  EditOutcome GlobalKey(Key key, unsigned modifiers, const AskOkCancel& ask);
  // FormKeyDown of the main window, after GlobalKey (whose command the
  // window has carried out first): Space, then with a shape selected and the
  // palette showing the clipboard keys, the arrow keys and Delete. Every
  // such key marks the set modified, Ctrl+C clears the mark. The window
  // ignores further key presses while a question is open.
  EditOutcome MainKey(Key key, unsigned modifiers, const AskOkCancel& ask);

  // --- State the window reads -----------------------------------------------
  int ActiveCamera() const { return activeCamera_; }    // pane of the last press: 1 or 2
  int ClickedCamera() const { return clickedCamera_; }  // of the last press on a picture; 0 before
  int EditMode() const { return editMode_; }            // the drag in progress (edit_mode)
  const FrameClipboard& Clipboard() const { return clip_; }
  const DrawSettings& Drawing() const { return draw_; }

 private:
  struct PaneShapes {
    ShapeList records;
    std::vector<ShapeId> ids;
    std::vector<ShapeCursor> cursors;
    std::vector<ShapeId> stacking;  // bottom to top
  };
  PaneShapes& Pane(int pane) { return panes_[pane == 2 ? 1 : 0]; }
  const PaneShapes& Pane(int pane) const { return panes_[pane == 2 ? 1 : 0]; }
  const PaneLayout& LayoutOf(int pane) const { return layout_.panes[pane == 2 ? 1 : 0]; }
  std::optional<size_t> IndexOf(ShapeRef ref) const;
  int MonitorCount() const { return static_cast<int>(layout_.monitorWidths.size()); }
  int Bar(int pane) const;
  bool Showing(ToolWindow w) const { return showing_ && showing_(w); }

  // Steps shared by the handlers.
  ShapeRef AddShape(int kind, int pane, const Rect& bounds, EditOutcome& out);
  void SelectShape(ShapeRef ref, EditOutcome& out);
  void Deselect(EditOutcome& out);
  void SetPen(ShapeRef ref, TColor color, EditOutcome& out);
  void SetGeometry(ShapeRef ref, const ShapeGeometry& g, EditOutcome& out);
  void SetCursor(ShapeRef ref, ShapeCursor cursor, EditOutcome& out);
  void BringToFront(ShapeRef ref, EditOutcome& out);
  void RemoveShape(ShapeRef ref, EditOutcome& out);
  void FollowUp(EditOutcome& out) const;
  ShapeRef PasteNewFrame(int pane, EditOutcome& out);
  void DeleteSelectedInto(EditOutcome& out);
  void ArrowKeyMove(ArrowKey key, int step, EditOutcome& out);
  ShapeRef NewRef(int pane) { return {pane == 2 ? 2 : 1, nextId_++}; }

  std::array<PaneShapes, 2> panes_;
  EditorLayout layout_;
  DrawSettings draw_;
  CoordFormat format_;
  ToolWindowShowing showing_;
  bool paletteShowing_ = false;
  Tool tool_ = Tool::Select;
  std::optional<ShapeRef> selected_;
  Rect newRect_;     // where the last new shape started
  Point grab_;       // press position in the shape
  Rect grabBounds_;  // the shape's bounds at the press
  int editMode_ = edit_mode::kNone;
  std::optional<ShapeRef> grabbed_;  // the shape of the drag in progress
  FrameClipboard clip_;
  int activeCamera_ = 1;
  int clickedCamera_ = 0;
  ShapeId nextId_ = 1;
};

}  // namespace orvanto::shapes
