// The shape control's pixels: each figure across its bounds with the right
// column and bottom row left out, line ends not painted, integer halves.

#include "ui/shapes/kr_shape.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "core/shapes/shape_figure.h"
#include "ui/shapes/drag_rect_widget.h"
#include "ui/shapes/figure_painter.h"

using orvanto::shapes::TBrushStyle;
using orvanto::shapes::TShapeStyle;
using orvanto::ui::TKrShape;

namespace {

// The control painted on white: one character per pixel, '#' for the pen,
// 'o' for the brush, '.' for what stayed white.
QStringList Pixels(TKrShape& shape) {
  // The image starts white, so '.' marks pixels the control left unpainted. Any colour other than
  // the three mapped ones becomes '?', which makes blended or wrong pixels show up in the
  // comparison.
  QImage image(shape.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  // The empty QRegion renders the whole control. Passing only DrawChildren leaves out
  // DrawWindowBackground, so no background covers the white fill.
  shape.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  QStringList rows;
  for (int y = 0; y < image.height(); ++y) {
    QString row;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      row += c == qRgb(255, 0, 0)       ? QLatin1Char('#')
             : c == qRgb(0, 0, 255)     ? QLatin1Char('o')
             : c == qRgb(255, 255, 255) ? QLatin1Char('.')
                                        : QLatin1Char('?');
    }
    rows << row;
  }
  return rows;
}

}  // namespace

class KrShapeTest : public QObject {
  Q_OBJECT

 private slots:
  // Style and brush are stored as int columns and cast back to their enums in the test function.
  void figuresPaintTheirPixels_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("brush");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("pixels");
    const int clear = static_cast<int>(TBrushStyle::bsClear);
    const int solid = static_cast<int>(TBrushStyle::bsSolid);
    // 7 / 2 = 3 in integers, so the line is column 3, the fourth of seven.
    QTest::newRow("vertical line in the integer half of 7 columns")
        << static_cast<int>(TShapeStyle::ssVLine) << clear << QSize(7, 3)
        << QStringList{"...#...", "...#...", "...#..."};
    // 2 / 2 = 1, so the line lies in row 1, the lower of the two rows.
    QTest::newRow("horizontal line on 2 rows lies in row 1")
        << static_cast<int>(TShapeStyle::ssHLine) << clear << QSize(4, 2)
        << QStringList{"....", "####"};
    // The line runs from (0,0) towards (3,3) and its end pixel is left unset, so row 3 stays
    // empty.
    QTest::newRow("falling diagonal: the end point is not set")
        << static_cast<int>(TShapeStyle::ssMLine) << clear << QSize(4, 4)
        << QStringList{"#...", ".#..", "..#.", "...."};
    // Drawn from (2,0) towards (0,2); again the end pixel (0,2) stays white.
    QTest::newRow("rising diagonal") << static_cast<int>(TShapeStyle::ssPLine) << clear
                                     << QSize(3, 3) << QStringList{"..#", ".#.", "..."};
    // Unlike the lines, the outline covers column 4 and row 3, the last of a 5 x 4 box.
    QTest::newRow("rectangle outline on the box's last column and row")
        << static_cast<int>(TShapeStyle::ssRectangle) << clear << QSize(5, 4)
        << QStringList{"#####", "#...#", "#...#", "#####"};
    // The brush fills only the 3 x 2 inside; the outline keeps the pen colour.
    QTest::newRow("filled rectangle: the brush inside the outline")
        << static_cast<int>(TShapeStyle::ssRectangle) << solid << QSize(5, 4)
        << QStringList{"#####", "#ooo#", "#ooo#", "#####"};
    // With a height of 1 the top and bottom edges fall in the same row.
    QTest::newRow("rectangle one pixel high is one row")
        << static_cast<int>(TShapeStyle::ssRectangle) << clear << QSize(4, 1)
        << QStringList{"####"};
    QTest::newRow("1 x 1 rectangle is its one outline pixel")
        << static_cast<int>(TShapeStyle::ssRectangle) << clear << QSize(1, 1) << QStringList{"#"};
  }
  // The control is painted without a parent and without being shown; render paints it off screen.
  void figuresPaintTheirPixels() {
    QFETCH(int, style);
    QFETCH(int, brush);
    QFETCH(QSize, size);
    QFETCH(QStringList, pixels);
    TKrShape shape;
    shape.resize(size);
    shape.SetShape(static_cast<TShapeStyle>(style));
    // Red pen and blue brush are the two colours Pixels maps to '#' and 'o'.
    shape.SetPenColor(Qt::red);
    shape.SetBrush(Qt::blue, static_cast<TBrushStyle>(brush));
    QCOMPARE(Pixels(shape), pixels);
  }

  // The geometry (3,5,10,10) is halved and truncated: left 3 becomes 1.5 and then 1, top 5 becomes
  // 2.5 and then 2, and the far edges come out at 6 and 7.
  void readRectScalesAndTruncates() {
    TKrShape shape;
    shape.setGeometry(3, 5, 10, 10);
    const orvanto::Rect r = shape.ReadRect(0.5f);
    QCOMPARE(r.left, 1);
    QCOMPARE(r.top, 2);
    QCOMPARE(r.right(), 6);
    QCOMPARE(r.bottom(), 7);
  }

  // The three points make row 0 pen colour all across and leave only the last column painted in
  // row 2.
  void pointListDrawsPolygon() {
    TKrShape shape;
    shape.resize(5, 5);
    shape.SetShape(TShapeStyle::ssPolyline);
    shape.SetPenColor(Qt::red);
    shape.SetBrush(Qt::blue, TBrushStyle::bsClear);
    const orvanto::Point pts[] = {{0, 0}, {4, 0}, {4, 4}};
    // All three points are kept, including the last one at the corner (4,4).
    shape.InputPoints(pts);
    QCOMPARE(shape.Points().size(), size_t{3});
    const QStringList rows = Pixels(shape);
    QCOMPARE(rows[0], QStringLiteral("#####"));
    QCOMPARE(rows[2], QStringLiteral("....#"));
  }

  // Drag mode adds a TDragRect in the parent, 2 pixels larger on every side: 20 + 2 * 2 = 24. A
  // drag far past the parent's corner is clamped so the shape stays inside 200 x 300.
  void dragModeMovesTheShapeWithinItsParent() {
    QWidget parent;
    parent.resize(200, 300);
    auto* shape = new TKrShape(&parent);
    shape->setGeometry(10, 10, 20, 20);
    shape->SetDragMode(true);
    orvanto::ui::TDragRect* drag = shape->DragRect();
    QVERIFY(drag != nullptr);
    QCOMPARE(drag->geometry(), QRect(8, 8, 24, 24));  // 2 pixels outside the shape
    // The point is given in parent coordinates and made local to the drag rect by subtracting the
    // rect's position.
    auto send = [drag](QEvent::Type type, QPoint parentAt, Qt::MouseButtons buttons) {
      const QPoint local = parentAt - drag->pos();
      QMouseEvent e(type, local, drag->mapToGlobal(local), Qt::LeftButton, buttons, {});
      QApplication::sendEvent(drag, &e);
    };
    // Hovering over the shape with no button held already shows the move cursor.
    send(QEvent::MouseMove, {20, 20}, Qt::NoButton);
    QCOMPARE(drag->cursor().shape(), Qt::SizeAllCursor);
    send(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
    send(QEvent::MouseMove, {1000, 1000}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {1000, 1000}, Qt::NoButton);
    // The largest position that fits is 200 - 20 = 180 across and 300 - 20 = 280 down.
    QCOMPARE(shape->geometry(), QRect(180, 280, 20, 20));  // kept inside the parent
    // The drag rect follows the shape and stays 2 pixels outside it.
    QCOMPARE(drag->geometry(), QRect(178, 278, 24, 24));
    shape->SetDragMode(false);
    // Leaving drag mode removes the rect, and DragRect returns null.
    QVERIFY(shape->DragRect() == nullptr);
  }
};

QTEST_MAIN(KrShapeTest)
#include "kr_shape_test.moc"
