// Drawing and editing shapes on the panes as the operator does: the palette
// with F1, presses, moves and releases on the pictures and the shapes, the
// keys, the line files written with the set, snapshots with the shapes.

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include "core/shapes/shape_editor.h"
#include "program_fixture.h"
#include "ui/app/pane_image.h"
#include "ui/app/status_bar.h"
#include "ui/shapes/fov_form.h"
#include "ui/shapes/kr_shape.h"
#include "ui/shapes/shape_layer.h"

using orvanto::PaneNumber;
using orvanto::test::Item;
using orvanto::test::ProgramFixture;
using orvanto::ui::TKrShape;
using orvanto::ui::TMainForm;
namespace shapes = orvanto::shapes;
using shapes::ShapeRef;
using shapes::Tool;

namespace {

// QRect(x, y, w, h) has right() = x + w - 1, so the record's Width and Height count the pixels
// between both edges inclusive.
QRect RecordBounds(const shapes::TShapeRecord& r) {
  return QRect(r.Shape.Left, r.Shape.Top, r.Shape.Width, r.Shape.Height);
}

// The operator's hand: mouse events in pane coordinates, sent to the widget
// that has them in Qt (the picture, or the shape pressed while the button is
// held), at that widget's own coordinates.
class Hand {
 public:
  // Keeps a reference to the form, so after Stop and Start a new Hand is built on the new form, as
  // lineFilesGoWithTheSetAndComeBack does.
  explicit Hand(TMainForm& m) : m_(m) {}

  shapes::ShapeEditor& ed() { return m_.Shapes().Editor(); }
  orvanto::ui::PaneImage* picture(int pane) { return m_.PaneAt(PaneNumber(pane)).CCD; }

  // pos() is relative to the parent, so pane points become widget-local only for a direct child of
  // the pane. For example, pane point CCD2->pos() + (15,25) reaches the picture as (15,25).
  void Send(QWidget* w, QEvent::Type type, QPoint paneAt, Qt::MouseButton button,
            Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {}) {
    const QPoint local = paneAt - w->pos();
    QMouseEvent e(type, local, w->mapToGlobal(local), button, buttons, mods);
    QApplication::sendEvent(w, &e);
  }
  void PressPicture(int pane, QPoint at, Qt::KeyboardModifiers mods = {}) {
    Send(picture(pane), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, mods);
  }
  // The default held button makes this a drag; the read-out tests pass NoButton to hover.
  void MovePicture(int pane, QPoint at, Qt::KeyboardModifiers mods = {},
                   Qt::MouseButtons buttons = Qt::LeftButton) {
    Send(picture(pane), QEvent::MouseMove, at, Qt::NoButton, buttons, mods);
  }
  void ReleasePicture(int pane, QPoint at) {
    Send(picture(pane), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  // Draws with a tool: press, one move, release. The new shape.
  ShapeRef Draw(Tool tool, int pane, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
    // Press, an optional move, then release. The move is skipped only when the mouse does not move
    // and no modifier is held, which gives the press-without-move case; with a modifier it is sent
    // even at the same point so the modifier is seen.
    Choose(tool);
    const size_t before = ed().List(pane).size();
    PressPicture(pane, from, mods);
    if (to != from || mods) MovePicture(pane, to, mods);
    ReleasePicture(pane, to);
    // An empty ShapeRef, with id 0, tells the caller that no shape was added. Otherwise the new
    // shape is taken to be the last id of the pane.
    if (ed().List(pane).size() != before + 1) return {};
    return {pane, ed().Ids(pane).back()};
  }
  void Choose(Tool tool) { QTest::mouseClick(orvanto::ui::FOVForm->Button(tool), Qt::LeftButton); }

  TKrShape* Control(ShapeRef ref) { return m_.Shapes().Control(ref); }
  // A drag on a shape from one pane point to another, the shape keeping the
  // mouse as Qt's implicit grab does.
  void DragShape(ShapeRef ref, QPoint from, QPoint to) {
    // All three events go to the control pressed first, even when `to` lies outside it. Send reads
    // the control's position at each call, so after the move has shifted the shape, the release is
    // made local against the new position.
    TKrShape* c = Control(ref);
    Send(c, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(c, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(c, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }
  void ClickShape(ShapeRef ref, QPoint at) {
    TKrShape* c = Control(ref);
    Send(c, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Send(c, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  // Dereferences the record, so `ref` must still exist in the editor.
  QRect Bounds(ShapeRef ref) { return RecordBounds(*ed().Record(ref)); }
  // Every shape's control lies where its record says.
  bool ControlsMatchRecords() {
    for (int pane : {1, 2}) {
      for (shapes::ShapeId id : ed().Ids(pane)) {
        TKrShape* c = Control({pane, id});
        if (c == nullptr || c->geometry() != Bounds({pane, id})) return false;
        if (c->parentWidget() != m_.PaneAt(PaneNumber(pane)).Panel) return false;
      }
    }
    return true;
  }

 private:
  TMainForm& m_;
};

// True only if the program starts and F1 leaves both the palette window visible and the editor
// reporting the palette as showing.
bool StartWithPalette(ProgramFixture& f) {
  f.writeSet("[Set]\r\nLanguage=3\r\n");
  if (!f.Start()) return false;
  QTest::keyClick(&f.main(), Qt::Key_F1);
  return orvanto::ui::FOVForm->isVisible() && f.main().Shapes().Editor().PaletteShowing();
}

}  // namespace

class ShapeEditingTest : public QObject {
  Q_OBJECT

 private slots:
  void f1ShowsAndClosesThePalette() {
    ProgramFixture f;
    QVERIFY(StartWithPalette(f));
    TMainForm& m = f.main();
    Hand h(m);
    // Drawing leaves the new frame selected and switches the palette back to the Select tool.
    const ShapeRef frame = h.Draw(Tool::Frame, 1, {200, 200}, {240, 230});
    QVERIFY(h.ed().Selected().has_value());
    QCOMPARE(orvanto::ui::FOVForm->Button(Tool::Select)->isChecked(), true);
    QCOMPARE(orvanto::ui::FOVForm->windowTitle(), QStringLiteral(" Function Panel"));
    QCOMPARE(orvanto::ui::FOVForm->Button(Tool::Eraser)->toolTip(), QStringLiteral("Eraser"));
    QCOMPARE(orvanto::ui::FOVForm->Button(Tool::Circle)->toolTip(),
             QStringLiteral("Circle\nPress [Shift] for multi-add"));
    // 10 pixels below the first monitor's work area, 260 left of its right edge.
    const QRect work = QGuiApplication::screens().first()->availableGeometry();
    // QRect::right() is one less than x + width, hence the + 1 before subtracting 260.
    QCOMPARE(orvanto::ui::FOVForm->pos(), QPoint(work.right() + 1 - 260, work.top() + 10));
    QTest::keyClick(&m, Qt::Key_F1);
    QVERIFY(!orvanto::ui::FOVForm->isVisible());
    // Closing deselects: the frame has its own colour again.
    QVERIFY(!h.ed().Selected().has_value());
    // With the selection gone, the pen goes from the selection's lime (checked in
    // drawsEachKindWithTheMouse) back to the frame's red.
    QCOMPARE(h.Control(frame)->PenColor(), QColor(Qt::red));
    // Without the palette a press on a picture draws nothing.
    QCOMPARE(h.Draw(Tool::Frame, 1, {300, 300}, {320, 320}).id, 0u);
  }

  void escClosesThePaletteAndCtrlKeepsTheTool() {
    ProgramFixture f;
    QVERIFY(StartWithPalette(f));
    TMainForm& m = f.main();
    Hand h(m);
    // Ctrl keeps the drawing tool for the next shape.
    h.Draw(Tool::Circle, 1, {100, 100}, {120, 120}, Qt::ControlModifier);
    // With Ctrl held while drawing, the circle tool stays chosen after the shape is made.
    QCOMPARE(h.ed().CurrentTool(), Tool::Circle);
    QVERIFY(orvanto::ui::FOVForm->Button(Tool::Circle)->isChecked());
    // A press and a move without Ctrl draw the second circle, and the tool is back to Select
    // already after the move, before any release.
    h.PressPicture(1, {200, 100});
    h.MovePicture(1, {220, 120});
    QCOMPARE(h.ed().CurrentTool(), Tool::Select);
    QVERIFY(orvanto::ui::FOVForm->Button(Tool::Select)->isChecked());
    QCOMPARE(h.ed().List(1).size(), size_t{2});
    // Esc is sent to the palette window itself, not to the main form.
    QTest::keyClick(orvanto::ui::FOVForm, Qt::Key_Escape);
    QVERIFY(!orvanto::ui::FOVForm->isVisible());
    QVERIFY(!h.ed().PaletteShowing());
    // F1 in the palette itself toggles it too.
    QTest::keyClick(&m, Qt::Key_F1);
    QVERIFY(orvanto::ui::FOVForm->isVisible());
    QTest::keyClick(orvanto::ui::FOVForm, Qt::Key_F1);
    QVERIFY(!orvanto::ui::FOVForm->isVisible());
  }

  void rightClickOpensTheShapeMenuOrThePanesMenu() {
    ProgramFixture f;
    QVERIFY(StartWithPalette(f));
    TMainForm& m = f.main();
    Hand h(m);
    const ShapeRef frame = h.Draw(Tool::Frame, 1, {100, 100}, {150, 140});
    const ShapeRef circle = h.Draw(Tool::Circle, 1, {300, 100}, {350, 140});
    // A mouse-reason context menu event at (5,5) inside the shape's control.
    auto rightClick = [&](ShapeRef ref) {
      TKrShape* c = h.Control(ref);
      QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), c->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(c, &e);
    };
    // inspectItem is whether Menu_Inspect is expected to show: yes for the frame, no for the
    // circle.
    struct Case {
      ShapeRef ref;
      bool inspectItem;
    };
    for (const Case& c : {Case{frame, true}, Case{circle, false}}) {
      rightClick(c.ref);
      QVERIFY(m.PopupMenu3->isVisible());
      QCOMPARE(m.Menu_Inspect->isVisible(), c.inspectItem);
      // A right-click also selects the shape it lands on.
      QCOMPARE(h.ed().Selected(), std::optional<ShapeRef>(c.ref));
      m.PopupMenu3->close();
    }
    // The shape menu deletes the selected shape.
    m.Menu_DeleteShape->trigger();
    // The circle was right-clicked last, so it is the selected shape that the menu deletes.
    QVERIFY(h.ed().Record(circle) == nullptr);
    // Without the palette the pane's own menu opens.
    QTest::keyClick(&m, Qt::Key_F1);
    // The palette was closed by the F1 just before, so the same right-click now opens the pane's
    // menu.
    rightClick(frame);
    QVERIFY(!m.PopupMenu3->isVisible());
    QVERIFY(m.PopupMenu1->isVisible());
    m.PopupMenu1->close();
  }

  // For lines only one axis of `bounds` is checked; the other axis spans the whole window.
  void drawsEachKindWithTheMouse_data() {
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("pane");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRect>("bounds");  // for lines: left or top and the thickness
    auto add = [](const char* name, Tool t, int pane, QPoint from, QPoint to, bool shift, int kind,
                  QRect bounds) {
      QTest::newRow(name) << static_cast<int>(t) << pane << from << to << shift << kind << bounds;
    };
    // Both end points count: 130 - 100 + 1 = 31 wide and 140 - 100 + 1 = 41 high.
    add("frame", Tool::Frame, 1, {100, 100}, {130, 140}, false, 2, {100, 100, 31, 41});
    add("0 x 0 frame of a press without a move", Tool::Frame, 1, {100, 100}, {100, 100}, false, 2,
        {100, 100, 0, 0});
    // A one-pixel drag would give 2 x 1, yet the frame comes out 2 x 2.
    add("smallest dragged frame", Tool::Frame, 2, {100, 100}, {101, 100}, false, 2,
        {100, 100, 2, 2});
    // A drag up and to the left is normalised: the left edge is 90 and the top 95, with 100 - 90 +
    // 1 = 11 and 100 - 95 + 1 = 6.
    add("circle up and left", Tool::Circle, 2, {100, 100}, {90, 95}, false, 4, {90, 95, 11, 6});
    // Shift turns the 40 x 10 drag into a horizontal line: 41 wide and 1 high.
    add("free line snapped by Shift", Tool::FreeLine, 1, {100, 100}, {140, 110}, true, 8,
        {100, 100, 41, 1});
    // Rising from (100,100) to (140,60), so the top is 60 and the box is 41 x 41.
    add("free line rising", Tool::FreeLine, 2, {100, 100}, {140, 60}, false, 8, {100, 60, 41, 41});
    // Three pixels wide and centred on the mouse's x: 120 - 1 = 119.
    add("vertical line", Tool::VerticalLine, 1, {100, 50}, {120, 60}, false, 0, {119, 0, 3, 0});
    // Three pixels high and centred on the mouse's y: 60 - 1 = 59.
    add("horizontal line", Tool::HorizontalLine, 2, {100, 50}, {120, 60}, false, 1, {0, 59, 0, 3});
  }
  void drawsEachKindWithTheMouse() {
    QFETCH(int, tool);
    QFETCH(int, pane);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, shift);
    QFETCH(int, kind);
    QFETCH(QRect, bounds);
    ProgramFixture f;
    QVERIFY(StartWithPalette(f));
    TMainForm& m = f.main();
    Hand h(m);
    QVERIFY(!m.FSetModified);
    const ShapeRef ref =
        h.Draw(static_cast<Tool>(tool), pane, from, to, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(ref.id != 0);
    const shapes::TShapeRecord& r = *h.ed().Record(ref);
    QCOMPARE(r.Kind, kind);
    QVERIFY(m.FSetModified);
    const QRect got = h.Bounds(ref);
    // Kind 0 is the vertical line and kind 1 the horizontal one. Each reaches one pixel past both
    // window edges: -1 on one side, and size + 2 overall.
    if (kind == 0) {
      QCOMPARE(got.left(), bounds.left());
      QCOMPARE(got.width(), bounds.width());
      QCOMPARE(got.top(), -1);
      QCOMPARE(got.height(), m.height() + 2);  // across the whole window
    } else if (kind == 1) {
      QCOMPARE(got.top(), bounds.top());
      QCOMPARE(got.height(), bounds.height());
      QCOMPARE(got.left(), -1);
      QCOMPARE(got.width(), m.width() + 2);
    } else {
      QCOMPARE(got, bounds);
    }
    QVERIFY(h.ControlsMatchRecords());
    // The new shape is selected: lime, and in front of the picture.
    QCOMPARE(h.Control(ref)->PenColor(), QColor(0, 255, 0));
    QVERIFY(h.Control(ref)->isVisible());
  }

  void movesResizesAndFlipsWithTheMouse() {
    ProgramFixture f;
    QVERIFY(StartWithPalette(f));
    TMainForm& m = f.main();
    Hand h(m);
    const ShapeRef a = h.Draw(Tool::Frame, 1, {100, 100}, {150, 140});
    // Drawn from (100,100) to (150,140): 51 x 41, both end points included.
    QCOMPARE(h.Bounds(a), QRect(100, 100, 51, 41));
    // Inside: move by 30, 20.
    h.DragShape(a, {125, 120}, {155, 140});
    QCOMPARE(h.Bounds(a), QRect(130, 120, 51, 41));
    QVERIFY(h.ControlsMatchRecords());
    // The left edge dragged past the right one: the frame flips over it.
    TKrShape* c = h.Control(a);
    // Hovering at x 131, just inside the left edge at 130, shows the edge cursor, so a press there
    // grabs that edge.
    h.Send(c, QEvent::MouseMove, {131, 140}, Qt::NoButton, Qt::NoButton);  // cursor on the edge
    QCOMPARE(c->cursor().shape(), Qt::SizeHorCursor);
    // The right edge was 130 + 51 - 1 = 180. Dragging the left edge to 200 flips the frame: it now
    // starts at 130 + 51 = 181 and ends at the mouse, so it is 200 - 181 + 1 = 20 wide.
    h.DragShape(a, {131, 140}, {200, 140});
    // From the old right edge to the mouse.
    QCOMPARE(h.Bounds(a), QRect(181, 120, 20, 41));
    QVERIFY(h.ControlsMatchRecords());

    // A touched shape comes to the front of its pane.
    const ShapeRef b = h.Draw(Tool::Frame, 1, {170, 130}, {220, 170});
    QCOMPARE(h.ed().Stacking(1).back(), b.id);
    // A click on a brings it to the end of the stacking, in front of b.
    h.ClickShape(a, {185, 150});
    QCOMPARE(h.ed().Stacking(1).back(), a.id);
    QVERIFY(h.Control(a)->y() >= 0);
    // (190,150) lies in both a (181 to 200, 120 to 160) and b, so the widget found there shows
    // that the widgets' order follows the stacking.
    const QWidget* top = m.Panel1->childAt(QPoint(190, 150));
    QCOMPARE(top, static_cast<QWidget*>(h.Control(a)));
  }

  void eraserAndDeleteKeyRemoveShapes() {
    ProgramFixture f;
    QVERIFY(StartWithPalette(f));
    TMainForm& m = f.main();
    Hand h(m);
    const ShapeRef a = h.Draw(Tool::Frame, 1, {100, 100}, {150, 140});
    const ShapeRef b = h.Draw(Tool::Circle, 1, {300, 100}, {350, 140});
    QVERIFY(h.Control(a) && h.Control(b));
    // An eraser click removes the record at once. The control is deleted later, hence the flush of
    // deferred deletes before it is checked.
    h.Choose(Tool::Eraser);
    h.ClickShape(a, {120, 120});
    QCOMPARE(h.ed().List(1).size(), size_t{1});
    QVERIFY(h.ed().Record(a) == nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(h.Control(a) == nullptr);
    QVERIFY(h.ControlsMatchRecords());

    h.Choose(Tool::Select);
    h.ClickShape(b, {320, 120});
    // The mark is cleared so the check below sees what the Delete key itself sets.
    m.FSetModified = false;
    QTest::keyClick(&m, Qt::Key_Delete);
    QVERIFY(h.ed().List(1).empty());
    QVERIFY(m.FSetModified);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m.Panel1->findChildren<TKrShape*>().isEmpty());
  }

  void arrowKeysMoveWithinThePane() {
    ProgramFixture f;
    QVERIFY(StartWithPalette(f));
    TMainForm& m = f.main();
    Hand h(m);
    const int w = m.Panel1->width();
    // A frame whose right edge lies 9 pixels from the pane's edge.
    const ShapeRef a = h.Draw(Tool::Frame, 1, {w - 30, 100}, {w - 10, 120});
    QCOMPARE(h.Bounds(a).right() + 1, w - 9);
    const QRect before = h.Bounds(a);
    QTest::keyClick(&m, Qt::Key_Right, Qt::ControlModifier);
    // The 10-pixel move is refused as a whole, not cut short to fit.
    QCOMPARE(h.Bounds(a), before);  // ten pixels do not fit
    QTest::keyClick(&m, Qt::Key_Right);
    QCOMPARE(h.Bounds(a), before.translated(1, 0));
    // Ten pixels left after one to the right: a net move of -9.
    QTest::keyClick(&m, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(h.Bounds(a), before.translated(-9, 0));
    QVERIFY(h.ControlsMatchRecords());
  }

  void framesAreCopiedCutAndPasted() {
    ProgramFixture f;
    QVERIFY(StartWithPalette(f));
    TMainForm& m = f.main();
    Hand h(m);
    // Before any press on a picture a paste goes to pane 2.
    const ShapeRef a = h.Draw(Tool::Frame, 1, {100, 100}, {150, 140});
    // Drawing pressed the picture; a fresh editor state is what the rule is
    // about, so copy from a frame drawn on pane 1 and check the paste's pane
    // against the last picture pressed.
    QTest::keyClick(&m, Qt::Key_C, Qt::ControlModifier);
    // Frame a is still selected from drawing, so Ctrl+C copies it.
    QVERIFY(h.ed().Clipboard().pasteReady);
    QVERIFY(!m.FSetModified);      // Ctrl+C clears the mark
    h.PressPicture(2, {400, 50});  // deselects; pane 2 was pressed last
    h.ReleasePicture(2, {400, 50});
    // With answerOk set, the fixture answers OK to any question. The paste's one recorded message
    // must be the form's text 93.
    f.answerOk = true;
    f.messages.clear();
    QTest::keyClick(&m, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.messages, QStringList{m.Text(93)});
    QCOMPARE(h.ed().List(2).size(), size_t{1});
    const ShapeRef pasted{2, h.ed().Ids(2).back()};
    // The pasted frame keeps the copied frame's bounds, now on pane 2.
    QCOMPARE(h.Bounds(pasted), h.Bounds(a));
    QVERIFY(h.ControlsMatchRecords());

    // Cut then paste: the frame's settings move to a new frame, the frame
    // keeps the default ones.
    h.ed().MutableRecord(a)->Params = "cut params";
    h.ed().MutableRecord(a)->Shape.Hint = "cut mask";
    h.ClickShape(a, {120, 120});
    f.messages.clear();
    // A cut leaves the frame on the pane (still one record) but moves its settings to the
    // clipboard and gives the frame default ones.
    QTest::keyClick(&m, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(f.messages, QStringList{m.Text(95)});
    QCOMPARE(h.ed().List(1).size(), size_t{1});
    QVERIFY(h.ed().Record(a)->Params != "cut params");
    // A press on pane 1's picture deselects and makes pane 1 the last pane pressed, so the paste
    // goes there.
    h.PressPicture(1, {10, 10});
    h.ReleasePicture(1, {10, 10});
    QTest::keyClick(&m, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(h.ed().List(1).size(), size_t{2});
    // The pasted frame is second in pane 1's list and carries the cut settings and the bounds the
    // frame had when it was cut.
    const shapes::TShapeRecord& back = h.ed().List(1)[1];
    QCOMPARE(back.Params, std::string("cut params"));
    QCOMPARE(back.Shape.Hint, std::string("cut mask"));
    QCOMPARE(RecordBounds(back), QRect(100, 100, 51, 41));
    QCOMPARE(h.Control({1, h.ed().Ids(1).back()})->Hint(), QStringLiteral("cut mask"));
    QVERIFY(h.ControlsMatchRecords());
  }

  void pasteBeforeAnyPressGoesToPaneTwo() {
    // A frame on pane 1 from the set's line file.
    QByteArray lineFile;
    {
      // A first program draws one frame on pane 1 and saves it, so the second program starts with
      // that frame loaded from the .d1 file and no press on any picture yet.
      ProgramFixture draw;
      QVERIFY(StartWithPalette(draw));
      Hand h(draw.main());
      h.Draw(Tool::Frame, 1, {100, 100}, {150, 140});
      Item(draw.main(), "Menu_SaveSet1")->trigger();
      lineFile = draw.read(QStringLiteral("Set/_default_.d1"));
      draw.Stop();
    }
    ProgramFixture f;
    // Only the line file is written here; StartWithPalette adds the set's .ini before starting.
    f.write(QStringLiteral("Set/_default_.d1"), lineFile);
    QVERIFY(StartWithPalette(f));
    TMainForm& m = f.main();
    Hand h(m);
    QCOMPARE(h.ed().List(1).size(), size_t{1});
    const ShapeRef a{1, h.ed().Ids(1).back()};
    QVERIFY(h.Control(a) != nullptr);
    // Pressing the shape is no press on a picture.
    h.ClickShape(a, {120, 120});
    QTest::keyClick(&m, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&m, Qt::Key_F1);  // closing the palette deselects
    QTest::keyClick(&m, Qt::Key_F1);
    // Nothing is selected and no picture has been pressed, so the paste below goes to pane 2.
    QVERIFY(!h.ed().Selected());
    QTest::keyClick(&m, Qt::Key_V, Qt::ControlModifier);
    // Pane 1 keeps only its loaded frame, and pane 2 gets the copy at the same bounds.
    QCOMPARE(h.ed().List(1).size(), size_t{1});
    QCOMPARE(h.ed().List(2).size(), size_t{1});
    QCOMPARE(RecordBounds(h.ed().List(2)[0]), QRect(100, 100, 51, 41));
    QVERIFY(h.ControlsMatchRecords());
  }

  // Shapes drawn on both panes are saved when the program closes. An external tool dumps the .d1
  // as JSON, and the next start must show the same shapes again.
  void lineFilesGoWithTheSetAndComeBack() {
    ProgramFixture f;
    QVERIFY(StartWithPalette(f));
    QByteArray lineFile;
    QList<QRect> drawn;
    {
      TMainForm& m = f.main();
      Hand h(m);
      h.Draw(Tool::VerticalLine, 1, {100, 50}, {120, 60});
      h.Draw(Tool::HorizontalLine, 1, {100, 50}, {120, 60});
      h.Draw(Tool::Frame, 1, {200, 100}, {250, 140});
      h.Draw(Tool::Circle, 1, {300, 100}, {350, 140});
      h.Draw(Tool::FreeLine, 1, {400, 100}, {440, 60});
      // This frame on pane 2 goes to the .d2, which the dump below does not read.
      h.Draw(Tool::Frame, 2, {10, 20}, {30, 40});
      for (const shapes::TShapeRecord& r : h.ed().List(1)) drawn << RecordBounds(r);
      QVERIFY(m.FSetModified);
    }
    // Closing with a save writes both line files.
    f.answerOk = true;
    f.Stop();
    QProcess cli;
    // The command-line tool's path comes from the ORVANTO_CLI macro; the arguments ask it to dump
    // the .d1 file.
    cli.start(QStringLiteral(ORVANTO_CLI),
              {QStringLiteral("lines"), QStringLiteral("dump"), f.file("Set/_default_.d1")});
    // waitForFinished uses Qt's default timeout of 30 seconds.
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 0);
    const QJsonArray records = QJsonDocument::fromJson(cli.readAllStandardOutput()).array();
    QCOMPARE(records.size(), 5);
    const int kinds[] = {0, 1, 2, 4, 8};
    for (int i = 0; i < 5; ++i) {
      const QJsonObject o = records[i].toObject();
      QCOMPARE(o[QStringLiteral("kind")].toInt(), kinds[i]);
      QCOMPARE(QRect(o[QStringLiteral("left")].toInt(), o[QStringLiteral("top")].toInt(),
                     o[QStringLiteral("width")].toInt(), o[QStringLiteral("height")].toInt()),
               drawn[i]);
      // Saved in the shape's own colour, not the selection's.
      QCOMPARE(o[QStringLiteral("pen_color")].toString(), QStringLiteral("clRed"));
    }

    // The next start shows them again.
    QVERIFY(f.Start());
    // The same fixture starts again with the saved files still on disk; the form is new, so a new
    // Hand is made.
    Hand h(f.main());
    QCOMPARE(h.ed().List(1).size(), size_t{5});
    QCOMPARE(h.ed().List(2).size(), size_t{1});
    for (int i = 0; i < 5; ++i) QCOMPARE(RecordBounds(h.ed().List(1)[i]), drawn[i]);
    QVERIFY(h.ControlsMatchRecords());
  }

  // The first attempt is declined, so nothing is cleared and the mark stays off. The accepted one
  // shows text 39, empties pane 1 and leaves pane 2's frame.
  void clearAllEmptiesOnePane() {
    ProgramFixture f;
    QVERIFY(StartWithPalette(f));
    TMainForm& m = f.main();
    Hand h(m);
    h.Draw(Tool::Frame, 1, {100, 100}, {150, 140});
    h.Draw(Tool::Frame, 2, {100, 100}, {150, 140});
    m.FSetModified = false;
    f.answerOk = false;
    Item(m, "Menu_ClearAll1")->trigger();
    QCOMPARE(h.ed().List(1).size(), size_t{1});
    QVERIFY(!m.FSetModified);
    f.answerOk = true;
    f.messages.clear();
    Item(m, "Menu_ClearAll1")->trigger();
    QCOMPARE(f.messages, QStringList{m.Text(39)});
    QVERIFY(h.ed().List(1).empty());
    QCOMPARE(h.ed().List(2).size(), size_t{1});
    QVERIFY(m.FSetModified);
  }

  void snapshotsPaintTheShapesAtThePicturesPlace() {
    ProgramFixture f;
    // The picture moved by the view position: it starts 100 columns left
    // of the pane and 60 rows above it.
    f.writeSet("[Set]\r\nLanguage=3\r\n[CCD1]\r\nPosX=-100\r\nPosY=-60\r\n");
    // The set places camera 1's picture at (-100,-60) inside its pane.
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QTest::keyClick(&m, Qt::Key_F1);
    // The picture must exist before the snapshot can be compared pixel by pixel.
    QVERIFY(f.WaitForPicture(1));
    Hand h(m);
    QCOMPARE(m.CCD1->pos(), QPoint(-100, -60));
    // Pane coordinates (40,30) to (60,50) give a 21 x 21 frame.
    const ShapeRef a = h.Draw(Tool::Frame, 1, {40, 30}, {60, 50});
    QCOMPARE(h.Bounds(a), QRect(40, 30, 21, 21));
    // The snapshot taken before Save Line has no shapes; it is the reference the second snapshot
    // is compared with.
    const QImage plain = m.SnapshotOf(orvanto::kUpperPane);
    Item(m, "Menu_SaveLine1")->trigger();
    QVERIFY(m.FSaveLines);
    QVERIFY(m.FSetModified);
    const QImage shot = m.SnapshotOf(orvanto::kUpperPane);
    QCOMPARE(shot.size(), plain.size());
    // The outline in the frame's own colour where the frame lies on the
    // picture; the picture elsewhere.
    const QPoint at(140, 90);
    // The four corners and the middle of the bottom edge are red, the frame's own colour, although
    // on screen the frame is selected and lime.
    for (QPoint p : {QPoint(0, 0), QPoint(20, 0), QPoint(0, 20), QPoint(20, 20), QPoint(10, 20)})
      QCOMPARE(QColor(shot.pixel(at + p)), QColor(Qt::red));
    // The inside, one pixel past the right edge and one pixel before the left edge keep the
    // picture's pixels.
    for (QPoint p : {QPoint(10, 10), QPoint(21, 10), QPoint(-1, 0)})
      QCOMPARE(shot.pixel(at + p), plain.pixel(at + p));
  }

  void readoutsFollowTheMouseAndTheShape() {
    ProgramFixture f;
    QVERIFY(StartWithPalette(f));
    TMainForm& m = f.main();
    Hand h(m);
    // The picture's offset in pane 2. Adding it sends the mouse to picture point (15,25), read out
    // with three decimals.
    const QPoint offset = m.CCD2->pos();
    h.MovePicture(2, offset + QPoint(15, 25), {}, Qt::NoButton);
    QCOMPARE(m.PaneAt(orvanto::kLowerPane).status.MousePos->text(),
             QStringLiteral("( 15.000, 25.000 )"));
    // One monitor: pane 1's read-outs share the one bar shown, bar 2.
    h.MovePicture(1, m.CCD1->pos() + QPoint(7, 9), {}, Qt::NoButton);
    // Pane 1's read-out shows on the lower bar, and the upper bar stays empty.
    QCOMPARE(m.PaneAt(orvanto::kLowerPane).status.MousePos->text(),
             QStringLiteral("( 7.000, 9.000 )"));
    QCOMPARE(m.PaneAt(orvanto::kUpperPane).status.MousePos->text(), QString());
    // While drawing a vertical line, C1Rate shows the mouse's pane x, offset included, not its
    // picture x.
    h.Choose(Tool::VerticalLine);
    h.PressPicture(2, offset + QPoint(100, 50));
    h.MovePicture(2, offset + QPoint(120, 50));
    QCOMPARE(m.PaneAt(orvanto::kLowerPane).status.C1Rate->text(),
             QStringLiteral("( %1.000,  0 )").arg(offset.x() + 120));
  }

  // Each row picks a menu item, types an answer into the rate dialog, and expects the unit label,
  // the ConvRate string in the set and the read-out for picture point (15,25).
  void coordinateSystemsChangeTheReadouts_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("answer");  // empty: no question expected
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("convRate");
    QTest::addColumn<QString>("readout");
    // 0.1 is kept as a float and comes back widened to a double with 15 significant digits,
    // 0.100000001490116. The read-out is 15 * 0.1 = 1.5 and 25 * 0.1 = 2.5.
    QTest::newRow("inch at 0.1") << "Menu_Imperial1"
                                 << "0.1" << true << "inch"
                                 << "0.100000001490116"
                                 << "( 1.500, 2.500 )";
    // 15 * 2 = 30 and 25 * 2 = 50.
    QTest::newRow("mm at 2 from the lower pane's menu") << "Menu_Metric2"
                                                        << "2" << true << "mm"
                                                        << "2"
                                                        << "( 30.000, 50.000 )";
    // A zero rate is accepted, and every read-out becomes 0.
    QTest::newRow("zero rate") << "Menu_Metric1"
                               << "0" << true << "mm"
                               << "0"
                               << "( 0.000, 0.000 )";
    // The dialog appears, but "abc" is refused: the unit stays pixel, no ConvRate is written and
    // the mark stays off.
    QTest::newRow("not a number changes nothing") << "Menu_Imperial1"
                                                  << "abc" << false << "pixel"
                                                  << ""
                                                  << "( 15.000, 25.000 )";
    QTest::newRow("pixel while pixel is active: no question") << "Menu_Pixel1"
                                                              << "" << false << "pixel"
                                                              << ""
                                                              << "( 15.000, 25.000 )";
  }
  void coordinateSystemsChangeTheReadouts() {
    QFETCH(QString, item);
    QFETCH(QString, answer);
    QFETCH(bool, modified);
    QFETCH(QString, unit);
    QFETCH(QString, convRate);
    QFETCH(QString, readout);
    ProgramFixture f;
    QVERIFY(StartWithPalette(f));
    TMainForm& m = f.main();
    Hand h(m);
    QAction* action = Item(m, item.toLatin1().constData());
    QVERIFY(action);
    // HandleModal returns whether the rate dialog appeared, which must match whether the row
    // supplies an answer.
    const bool asked = ProgramFixture::HandleModal(
        QStringLiteral("RateDialog"),
        [&](QWidget* box) {
          QCOMPARE(box->windowTitle(), m.Text(40));
          auto* input = box->findChild<QLineEdit*>();
          // The dialog opens with an empty input, so the typed answer is the whole value.
          QVERIFY(input && input->text().isEmpty());
          QTest::keyClicks(input, answer);
          QTest::keyClick(input, Qt::Key_Return);
        },
        [&] { action->trigger(); });
    QCOMPARE(asked, !answer.isEmpty());
    QCOMPARE(m.FSetModified, modified);
    // The unit label changes on both panes, whichever pane's menu was used.
    for (orvanto::PaneNumber pane : orvanto::kPanes)
      QCOMPARE(m.PaneAt(pane).status.System->text(), unit);
    QCOMPARE(QString::fromStdString(m.FSetIni.ReadString("Set", "ConvRate", "")), convRate);
    const QPoint offset = m.CCD2->pos();
    h.MovePicture(2, offset + QPoint(15, 25), {}, Qt::NoButton);
    QCOMPARE(m.PaneAt(orvanto::kLowerPane).status.MousePos->text(), readout);
  }

  void cancelledRateChangesNothing() {
    ProgramFixture f;
    f.writeSet("[Set]\r\nLanguage=3\r\nCoordinate=3\r\nConvRate=0.5\r\n");
    QVERIFY(f.Start());
    TMainForm& m = f.main();
    QCOMPARE(m.PaneAt(orvanto::kUpperPane).status.System->text(), QStringLiteral("mm"));
    // Rejecting the rate dialog keeps the unit, the mark and the set's rate of 0.5.
    QVERIFY(ProgramFixture::HandleModal(
        QStringLiteral("RateDialog"), [](QWidget* box) { static_cast<QDialog*>(box)->reject(); },
        [&] { Item(m, "Menu_Imperial1")->trigger(); }));
    QVERIFY(!m.FSetModified);
    QCOMPARE(m.PaneAt(orvanto::kUpperPane).status.System->text(), QStringLiteral("mm"));
    // The rate of the set stays in use: 10 pixels read 5 mm.
    Hand h(m);
    // At a rate of 0.5, 10 pixels read 5.000.
    h.MovePicture(2, m.CCD2->pos() + QPoint(10, 10), {}, Qt::NoButton);
    QCOMPARE(m.PaneAt(orvanto::kLowerPane).status.MousePos->text(),
             QStringLiteral("( 5.000, 5.000 )"));
    // The pixel item now switches back without a question.
    Item(m, "Menu_Pixel1")->trigger();
    QVERIFY(m.FSetModified);
    // Switching to pixels writes Coordinate 1 to the in-memory set and marks it modified.
    QCOMPARE(m.FSetIni.ReadString("Set", "Coordinate", ""), std::string("1"));
  }
};

QTEST_MAIN(ShapeEditingTest)
#include "shape_editing_test.moc"
