// The editor's keys: the global key table, the frame clipboard, the arrow
// keys and Delete; and drawn shapes kept in a line file.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "core/inspect/default_params.h"
#include "core/shapes/line_file.h"
#include "core/shapes/new_shape.h"
#include "core/shapes/shape_editor.h"
#include "editor_fixture.h"

namespace orvanto::shapes {
namespace {

using test::EditorTest;

// Answers every question with `ok` and remembers the text numbers.
struct Answers {
  // Every question gets the same answer, ok. The asked list keeps the text numbers in order, so
  // tests can check which confirmation appeared and how many times.
  bool ok = true;
  std::vector<int> asked;
  AskOkCancel Ask() {
    // The callback captures this, so it is valid only while the Answers object lives; the fixture
    // keeps one as a member.
    return [this](int text) {
      asked.push_back(text);
      return ok;
    };
  }
};

// Key tests on top of EditorTest, whose ed, Draw, Bounds, Pen, Left and showing members they use.
class EditorKeys : public EditorTest {
 protected:
  // A frame at `bounds` with its own texts, selected.
  ShapeRef Frame(int pane, Rect bounds, const std::string& mask, const std::string& params,
                 const std::string& repeat) {
    // Draw treats both points as inclusive, so the far corner is one less than right and bottom.
    // For example, drawing from (10, 20) to (39, 59) gives bounds {10, 20, 30, 40}.
    const ShapeRef f = *Draw(Tool::Frame, pane, {bounds.left, bounds.top},
                             {bounds.right() - 1, bounds.bottom() - 1});
    // The texts are set directly on the stored record, without going through the editor's dialogs.
    TShapeRecord& r = *ed.MutableRecord(f);
    r.Shape.Hint = mask;
    r.Params = params;
    r.RepeatText = repeat;
    return f;
  }
  // Sends the key to the global handler first and then to the main window. Only the main window's
  // outcome is returned; the global one is dropped.
  EditOutcome KeyDown(Key key, unsigned modifiers = 0) {
    ed.GlobalKey(key, modifiers, answers.Ask());
    return ed.MainKey(key, modifiers, answers.Ask());
  }
  // Only the global table sees the key, and its outcome is returned.
  EditOutcome Global(Key key, unsigned modifiers = 0) {
    return ed.GlobalKey(key, modifiers, answers.Ask());
  }
  Answers answers;
};

// Modifiers must match exactly: adding Shift, Ctrl or Alt to a listed combination gives
// KeyCommand::None.
TEST_F(EditorKeys, GlobalKeyTable) {
  using KC = KeyCommand;
  using K = orvanto::shapes::Key;
  struct Case {
    K key;
    unsigned modifiers;
    KC command;
  } cases[] = {
      {K::Digit1, kCtrl, KC::Snapshot1},
      {K::Digit2, kCtrl, KC::Snapshot2},
      {K::Digit1, kShift, KC::Inspection1},
      {K::Digit2, kShift, KC::Inspection2},
      {K::Digit1, kAlt, KC::Simulation1},
      {K::Digit2, kAlt, KC::Simulation2},
      {K::E, kAlt, KC::ExpandMode},
      {K::F, kAlt, KC::Flip1},
      {K::I, kAlt, KC::ToggleInfo},
      {K::M, kAlt, KC::Mirror1},
      {K::S, kAlt, KC::Stretch1},
      {K::T, kAlt, KC::ToggleLiveView},
      {K::S, 0, KC::SwitchPanes},
      {K::T, 0, KC::StepFrame},
      {K::F1, 0, KC::TogglePalette},
      // Combinations are exact.
      {K::Digit1, 0, KC::None},
      {K::Digit1, kCtrl | kShift, KC::None},
      {K::Digit2, kCtrl | kAlt, KC::None},
      {K::E, 0, KC::None},
      {K::F, kAlt | kShift, KC::None},
      {K::S, kShift, KC::None},
      {K::T, kCtrl, KC::None},
      {K::F1, kShift, KC::None},
      {K::Space, 0, KC::None},
      {K::C, kCtrl, KC::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.key) << " " << c.modifiers);
    EXPECT_EQ(Global(c.key, c.modifiers).command, c.command);
  }
  // Flip, mirror and stretch act on the pane of the last press.
  ed.PictureMouseDown(2, Left({0, 0}));
  // After a press on pane 2's picture, Alt+F, Alt+M and Alt+S give the pane-2 commands; before it
  // they gave the pane-1 ones.
  EXPECT_EQ(Global(K::F, kAlt).command, KC::Flip2);
  EXPECT_EQ(Global(K::M, kAlt).command, KC::Mirror2);
  EXPECT_EQ(Global(K::S, kAlt).command, KC::Stretch2);
  // None of the global keys asks a question.
  EXPECT_TRUE(answers.asked.empty());
}

TEST_F(EditorKeys, CopyThenGlobalPasteBeforeAnyPressOnAPicture) {
  // A frame loaded with the set, pressed and copied, then the palette is
  // closed: no picture has been pressed yet.
  TShapeRecord loaded = NewShapeRecord(skFrame, {10, 20, 30, 40}, 0x00AA00);
  loaded.Shape.Hint = "5";
  loaded.Params = "p";
  loaded.RepeatText = "2,1,0,0";
  // LoadList reports the refs of the records it added, and the loaded frame is the first of them.
  const ShapeRef f = ed.LoadList(1, {loaded}).added[0];
  ed.ShapeMouseDown(f, Left({5, 5}));
  // Copying a selected frame clears the modified flag and stores the frame's rectangle and texts
  // for pasting.
  EditOutcome o = KeyDown(Key::C, kCtrl);
  EXPECT_EQ(o.modified, ModifiedChange::Cleared);
  EXPECT_TRUE(ed.Clipboard().pasteReady);
  EXPECT_EQ(ed.Clipboard().rect, (Rect{10, 20, 30, 40}));
  ed.PaletteClosed();
  // 0 means no picture has been pressed since the palette was set up.
  ASSERT_EQ(ed.ClickedCamera(), 0);

  ed.SetDrawSettings({{2, 1}, 0x0000AA});
  // With nothing selected and a clip ready, the global paste asks kTextPasteNewFrame once.
  o = Global(Key::V, kCtrl);
  EXPECT_EQ(answers.asked, std::vector<int>{kTextPasteNewFrame});
  ASSERT_EQ(o.added.size(), 1u);
  const ShapeRef p = o.added[0];
  // Pane 2 and colour 0x0000AA both match the draw settings just set, not the pane or colour the
  // frame was copied from.
  EXPECT_EQ(p.pane, 2);
  EXPECT_EQ(o.modified, ModifiedChange::Set);
  EXPECT_TRUE(o.focusMainWindow);
  const TShapeRecord& r = *ed.Record(p);
  EXPECT_EQ(r.Kind, skFrame);
  EXPECT_EQ(Bounds(p), (Rect{10, 20, 30, 40}));
  EXPECT_EQ(r.Shape.Hint, "5");
  EXPECT_EQ(r.Params, "p");
  EXPECT_EQ(r.RepeatText, "2,1,0,0");
  // Only the rectangle and the three texts come from the clipboard; the colour comes from the draw
  // settings.
  EXPECT_EQ(r.Color, 0x0000AA);
  // The pasted frame is not selected and shows its own colour.
  EXPECT_EQ(ed.Selected(), std::nullopt);
  EXPECT_EQ(r.Shape.PenColor, 0x0000AA);
  // The settings dialog is not showing, so no refresh is requested.
  EXPECT_EQ(o.settings, SettingsRequest::None);

  // After a press on pane 1's picture the paste goes there; with the
  // settings dialog showing it is refreshed for the new frame.
  showing[ToolWindow::Settings] = true;
  // Pressing pane 1's picture redirects later pastes to pane 1.
  ed.PictureMouseDown(1, Left({0, 0}));
  o = Global(Key::V, kCtrl);
  ASSERT_EQ(o.added.size(), 1u);
  EXPECT_EQ(o.added[0].pane, 1);
  EXPECT_EQ(o.settings, SettingsRequest::Inspect);
  EXPECT_EQ(o.inspectFrame, o.added[0]);
}

// A paste needs a clip, no selection and an OK answer. Shift+Ctrl+V is not a paste at all, and
// pane 1 keeps its single frame.
TEST_F(EditorKeys, GlobalPasteNeedsAClipAndNoSelectionAndOk) {
  EXPECT_TRUE(Global(Key::V, kCtrl).added.empty());  // nothing copied
  EXPECT_TRUE(answers.asked.empty());
  Frame(1, {10, 10, 20, 20}, "0", "a", "");
  KeyDown(Key::C, kCtrl);
  EXPECT_TRUE(Global(Key::V, kCtrl).added.empty());  // a shape is selected
  // After this press the next paste gets as far as the question, so the press left nothing
  // selected.
  ed.PictureMouseDown(1, Left({300, 300}));
  answers.ok = false;
  EXPECT_TRUE(Global(Key::V, kCtrl).added.empty());  // Cancel
  EXPECT_EQ(answers.asked, std::vector<int>{kTextPasteNewFrame});
  EXPECT_TRUE(Global(Key::V, kShift | kCtrl).added.empty());
  EXPECT_EQ(ed.List(1).size(), 1u);
}

// A cut puts the frame's texts on the clipboard and resets them on the frame (hint "0", the
// default params, no repeat) while its bounds stay. The clipboard rectangle comes only from the
// last copy.
TEST_F(EditorKeys, CutThenPasteUsesTheLastCopiedRectangle) {
  // Without any copy a cut leaves the clipboard's rectangle all zero.
  const ShapeRef b = Frame(1, {200, 100, 40, 30}, "3", "b", "3,2,40,25");
  EditOutcome o = KeyDown(Key::X, kCtrl);
  EXPECT_EQ(answers.asked, std::vector<int>{kTextCutFrame});
  EXPECT_EQ(o.modified, ModifiedChange::Set);
  EXPECT_EQ(o.changed, std::vector<ShapeRef>{b});
  const TShapeRecord& cut = *ed.Record(b);
  EXPECT_EQ(cut.Shape.Hint, "0");
  EXPECT_EQ(cut.Params, inspect::kDefaultInspectParams);
  EXPECT_EQ(cut.RepeatText, "");
  EXPECT_EQ(Bounds(b), (Rect{200, 100, 40, 30}));
  ed.PictureMouseDown(1, Left({300, 300}));
  o = Global(Key::V, kCtrl);
  ASSERT_EQ(o.added.size(), 1u);
  // No copy has happened yet, so the pasted frame gets the all-zero rectangle and the cut frame's
  // params.
  EXPECT_EQ(Bounds(o.added[0]), (Rect{0, 0, 0, 0}));
  EXPECT_EQ(ed.Record(o.added[0])->Params, "b");

  // Copy frame A, cut frame B: a paste takes A's place and B's texts.
  Frame(1, {10, 20, 30, 40}, "1", "a", "");
  KeyDown(Key::C, kCtrl);
  const ShapeRef b2 = Frame(1, {300, 50, 20, 20}, "2", "b2", "2,1,0,0");
  KeyDown(Key::X, kCtrl);
  EXPECT_EQ(ed.Record(b2)->Params, inspect::kDefaultInspectParams);
  ed.PictureMouseDown(1, Left({400, 400}));
  o = Global(Key::V, kCtrl);
  ASSERT_EQ(o.added.size(), 1u);
  const TShapeRecord& pasted = *ed.Record(o.added[0]);
  // A paste combines two operations: the rectangle from copying frame A and the texts from cutting
  // frame B.
  EXPECT_EQ(Bounds(o.added[0]), (Rect{10, 20, 30, 40}));
  EXPECT_EQ(pasted.Shape.Hint, "2");
  EXPECT_EQ(pasted.Params, "b2");
  EXPECT_EQ(pasted.RepeatText, "2,1,0,0");
}

// Cancelling a cut leaves the frame's texts and the clipboard as they were, and no shape is
// reported as changed.
TEST_F(EditorKeys, CutAskedAndCancelled) {
  const ShapeRef f = Frame(1, {10, 10, 20, 20}, "1", "a", "");
  answers.ok = false;
  const EditOutcome o = KeyDown(Key::X, kCtrl);
  EXPECT_EQ(answers.asked, std::vector<int>{kTextCutFrame});
  EXPECT_FALSE(ed.Clipboard().pasteReady);
  EXPECT_EQ(ed.Record(f)->Params, "a");
  EXPECT_TRUE(o.changed.empty());
  EXPECT_EQ(o.modified, ModifiedChange::Set);  // any key with a selection
}

// With a frame selected, a paste asks kTextOverwriteFrame instead of adding a frame; a cancelled
// answer leaves the frame as it was. Confirming copies the three texts but keeps the frame's own
// bounds, keeps it selected, and asks for the settings dialog to show it because that dialog is
// open.
TEST_F(EditorKeys, PasteOverTheSelectedFrame) {
  Frame(1, {10, 10, 20, 20}, "1", "a", "1,2,3,4");
  KeyDown(Key::C, kCtrl);
  const ShapeRef g = Frame(1, {100, 10, 20, 20}, "2", "g", "");
  showing[ToolWindow::Settings] = true;
  answers.ok = false;
  KeyDown(Key::V, kCtrl);
  EXPECT_EQ(ed.Record(g)->Params, "g");
  answers.ok = true;
  const EditOutcome o = KeyDown(Key::V, kCtrl);
  EXPECT_EQ(answers.asked, (std::vector<int>{kTextOverwriteFrame, kTextOverwriteFrame}));
  EXPECT_TRUE(o.added.empty());
  const TShapeRecord& r = *ed.Record(g);
  EXPECT_EQ(r.Shape.Hint, "1");
  EXPECT_EQ(r.Params, "a");
  EXPECT_EQ(r.RepeatText, "1,2,3,4");
  EXPECT_EQ(Bounds(g), (Rect{100, 10, 20, 20}));
  EXPECT_EQ(o.settings, SettingsRequest::Inspect);
  EXPECT_EQ(o.inspectFrame, g);
  EXPECT_EQ(ed.Selected(), g);
}

// A selected circle is not a frame, so the paste adds a new frame on the circle's pane. The new
// frame takes the selection, and the circle's pen returns to clRed.
TEST_F(EditorKeys, PasteOnAnotherKindAddsAFrameOnItsPane) {
  Frame(1, {10, 20, 30, 40}, "1", "a", "");
  KeyDown(Key::C, kCtrl);
  const ShapeRef c = *Draw(Tool::Circle, 2, {100, 100}, {120, 120});
  const EditOutcome o = KeyDown(Key::V, kCtrl);
  EXPECT_EQ(answers.asked, std::vector<int>{kTextPasteNewFrame});
  ASSERT_EQ(o.added.size(), 1u);
  EXPECT_EQ(o.added[0].pane, 2);
  EXPECT_EQ(Bounds(o.added[0]), (Rect{10, 20, 30, 40}));
  EXPECT_EQ(ed.Selected(), o.added[0]);  // the new frame stays selected
  EXPECT_EQ(Pen(c), clRed);
}

// Ctrl+C, X and V on a selected line copy nothing and ask nothing, although the modified flag is
// still set. Ctrl+Alt+C is no clipboard key, while Ctrl+Shift+C still copies, unlike Ctrl+Shift+V
// at 577. The line keeps its kind.
TEST_F(EditorKeys, ClipboardKeysThatDoNotApply) {
  const ShapeRef v = *Draw(Tool::VerticalLine, 1, {100, 50}, {100, 50});
  EditOutcome o = KeyDown(Key::C, kCtrl);  // Ctrl+C on a line copies nothing
  EXPECT_FALSE(ed.Clipboard().pasteReady);
  EXPECT_EQ(o.modified, ModifiedChange::Set);
  KeyDown(Key::X, kCtrl);
  KeyDown(Key::V, kCtrl);
  EXPECT_TRUE(answers.asked.empty());
  Frame(1, {10, 10, 20, 20}, "1", "a", "");
  o = KeyDown(Key::C, kCtrl | kAlt);  // Ctrl with Alt is no clipboard key
  EXPECT_FALSE(ed.Clipboard().pasteReady);
  o = KeyDown(Key::C, kCtrl | kShift);
  EXPECT_TRUE(ed.Clipboard().pasteReady);
  EXPECT_EQ(o.modified, ModifiedChange::Cleared);
  EXPECT_EQ(ed.Record(v)->Kind, skVerticalLine);
}

// Without a selection, keys leave the modified flag alone. With one, any key sets it, and Space
// gives QuickSnapshot either way.
TEST_F(EditorKeys, KeysNeedASelectionAndThePalette) {
  EditOutcome o = KeyDown(Key::Other);
  EXPECT_EQ(o.modified, ModifiedChange::None);
  EXPECT_EQ(KeyDown(Key::Space).command, KeyCommand::QuickSnapshot);
  const ShapeRef f = Frame(1, {100, 100, 20, 20}, "0", "", "");
  o = KeyDown(Key::Other);
  EXPECT_EQ(o.modified, ModifiedChange::Set);
  o = KeyDown(Key::Space);
  EXPECT_EQ(o.command, KeyCommand::QuickSnapshot);
  EXPECT_EQ(o.modified, ModifiedChange::Set);
  // F1 closes the palette in the window; the arrow keys then do nothing.
  EXPECT_EQ(Global(Key::F1).command, KeyCommand::TogglePalette);
  ed.PaletteClosed();
  ed.PaletteShown();
  ed.ShapeMouseDown(f, Left({1, 1}));
  ed.PaletteClosed();
  // The palette closed after the press, so the arrow key is ignored and the frame does not move.
  o = KeyDown(Key::Right);
  EXPECT_EQ(o.modified, ModifiedChange::None);
  EXPECT_EQ(Bounds(f).left, 100);
}

// Ctrl+Right moves 10 pixels, plain arrows move 1, and Ctrl+Shift also moves 10. The readout shows
// the new left and top at a scale of 1 with three decimals.
TEST_F(EditorKeys, ArrowKeysMoveWithinThePane) {
  const ShapeRef f = Frame(1, {1245, 100, 20, 20}, "0", "", "");
  EditOutcome o = KeyDown(Key::Right, kCtrl);
  EXPECT_EQ(Bounds(f).left, 1255);
  EXPECT_EQ(o.shapeReadout, (Readout{2, "( 1255.000, 100.000 )"}));
  o = KeyDown(Key::Right, kCtrl);  // its right edge 5 inside: no move at all
  EXPECT_EQ(Bounds(f).left, 1255);
  EXPECT_TRUE(o.changed.empty());
  EXPECT_EQ(o.shapeReadout, (Readout{2, "( 1255.000, 100.000 )"}));
  KeyDown(Key::Right);
  EXPECT_EQ(Bounds(f).left, 1256);
  KeyDown(Key::Up, kCtrl);
  // Ctrl+Up also moves 10 pixels: 100 becomes 90.
  EXPECT_EQ(Bounds(f).top, 90);
  KeyDown(Key::Down);
  EXPECT_EQ(Bounds(f).top, 91);
  o = KeyDown(Key::Left, kCtrl | kShift);
  // With Ctrl+Shift+Left, 1256 becomes 1246, so Shift does not change the step.
  EXPECT_EQ(Bounds(f).left, 1246);
  EXPECT_EQ(o.changed, std::vector<ShapeRef>{f});
  // Down stops above the pane's status line (19 rows of 522).
  const ShapeRef low = Frame(1, {10, 480, 20, 20}, "0", "", "");
  KeyDown(Key::Down, kCtrl);
  // Moving 480 by 10 would put the bottom past row 503 (522 - 19), so the move is refused
  // entirely. Plain Down then stops at 483, where 483 + 20 reaches 503.
  EXPECT_EQ(Bounds(low).top, 480);
  for (int i = 0; i < 5; ++i) KeyDown(Key::Down);
  EXPECT_EQ(Bounds(low).top, 483);

  // At a scale of 0.5, the vertical line drawn at x 0 has left -1, and Left cannot go below that.
  // The readout is (left + 1) * 0.5: left 9 gives 5.000. A vertical line only reports its x, and
  // Down gives it no readout.
  ed.SetCoordFormat({0.5f, '.'});
  const ShapeRef v = *Draw(Tool::VerticalLine, 1, {0, 0}, {0, 0});
  ASSERT_EQ(Bounds(v).left, -1);
  o = KeyDown(Key::Left);
  EXPECT_EQ(Bounds(v).left, -1);
  EXPECT_EQ(o.shapeReadout, (Readout{2, "( 0.000,  0 )"}));
  o = KeyDown(Key::Right, kCtrl);
  EXPECT_EQ(Bounds(v).left, 9);
  EXPECT_EQ(o.shapeReadout, (Readout{2, "( 5.000,  0 )"}));
  EXPECT_EQ(KeyDown(Key::Down).shapeReadout, std::nullopt);
  const ShapeRef h = *Draw(Tool::HorizontalLine, 1, {0, 100}, {0, 100});
  o = KeyDown(Key::Down, kCtrl);
  // The horizontal line drawn at y 100 has top 99, and Ctrl+Down gives 109, which reads (109 + 1)
  // * 0.5 = 55.000 with the x part blank.
  EXPECT_EQ(Bounds(h).top, 109);
  EXPECT_EQ(o.shapeReadout, (Readout{2, "(  0, 55.000 )"}));
}

// Delete removes only the selected shape, the circle drawn last. Because the repeat window is
// open, it also asks for that window to be disabled. A second Delete with nothing selected removes
// nothing. A context popup on the frame selects it, so DeleteSelected then removes it.
TEST_F(EditorKeys, DeleteKeyRemovesTheSelection) {
  const ShapeRef a = *Draw(Tool::Frame, 1, {10, 10}, {30, 30});
  const ShapeRef b = *Draw(Tool::Circle, 1, {100, 10}, {130, 30});
  showing[ToolWindow::Repeat] = true;
  const EditOutcome o = KeyDown(Key::Delete);
  EXPECT_EQ(o.removed, std::vector<ShapeRef>{b});
  EXPECT_EQ(o.modified, ModifiedChange::Set);
  EXPECT_EQ(o.repeat, RepeatRequest::Disable);
  EXPECT_EQ(ed.Selected(), std::nullopt);
  EXPECT_TRUE(std::ranges::equal(ed.Ids(1), std::vector<ShapeId>{a.id}));
  EXPECT_TRUE(KeyDown(Key::Delete).removed.empty());
  ed.ShapeContextPopup(a, {1, 1});
  EXPECT_EQ(ed.DeleteSelected().removed, std::vector<ShapeRef>{a});
}

// What the operator drew is what the line file keeps.
TEST_F(EditorKeys, DrawnShapesReadBackFromTheLineFile) {
  // The vertical line ends centred on x 119 (left 119 in the bounds below), spanning from -1 with
  // width 3 and height 1026. The horizontal line follows the same rule on y 59. The free line
  // drawn from (300, 300) to (350, 250) is normalised to {300, 250, 51, 51}.
  Draw(Tool::VerticalLine, 1, {100, 50}, {120, 60});
  Draw(Tool::HorizontalLine, 1, {100, 50}, {120, 60});
  Draw(Tool::Frame, 1, {10, 20}, {39, 59});
  Draw(Tool::Circle, 1, {200, 200}, {180, 150});
  Draw(Tool::FreeLine, 1, {300, 300}, {350, 250});
  ed.SetTool(Tool::Eraser);
  // The eraser removes the circle at index 3, and the free line moves into that index.
  ed.ShapeMouseDown({1, ed.Ids(1)[3]}, Left({1, 1}));
  // A line left selected keeps the selection colour in its stored pen.
  ed.SetTool(Tool::Select);
  ed.ShapeMouseDown({1, ed.Ids(1)[3]}, Left({1, 1}));

  // mkdtemp creates a unique directory. It is removed before the load result is asserted, so a
  // failing load does not leave it behind.
  char tmpl[] = "/tmp/orvanto-test-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl;
  const auto path = dir / "_default_.d1";
  ASSERT_TRUE(SaveLineFile(ed.List(1), path));
  ShapeList back;
  const Status loaded = LoadLineFile(back, path);
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(loaded);

  ASSERT_EQ(back.size(), 4u);
  const int kinds[] = {skVerticalLine, skHorizontalLine, skFrame, skFreeLine};
  const Rect bounds[] = {
      {119, -1, 3, 1026}, {-1, 59, 1282, 3}, {10, 20, 30, 40}, {300, 250, 51, 51}};
  for (size_t i = 0; i < back.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back[i].Kind, kinds[i]);
    const ShapeProperties& s = back[i].Shape;
    EXPECT_EQ((Rect{s.Left, s.Top, s.Width, s.Height}), bounds[i]);
    // Every record colour reads back as the clRed all five shapes were drawn in.
    EXPECT_EQ(back[i].Color, clRed);
    TShapeRecord saved = ed.List(1)[i];
    // The editor's record is compared only after the colour restoring that saving applies.
    RestoreColorForSaving(saved);
    EXPECT_EQ(back[i], saved);
  }
  EXPECT_EQ(back[3].Shape.Shape, TShapeStyle::ssPLine);
  // The free line left selected keeps the lime pen in the file.
  EXPECT_EQ(back[3].Shape.PenColor, clLime);
  // The drawn frame is saved with the default inspection params it was given when drawn.
  EXPECT_EQ(back[2].Params, inspect::kDefaultInspectParams);
}

}  // namespace
}  // namespace orvanto::shapes
