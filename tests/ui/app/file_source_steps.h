#pragma once
// Steps of window tests that run a pane on pictures of the file source:
// pictures of small dark squares, the file dialog answered, and one step of
// a frozen pane.

#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "core/shapes/line_file.h"
#include "core/shapes/new_shape.h"
#include "program_fixture.h"
#include "ui/app/pane_image.h"

namespace orvanto::test {

// A 100 x 40 picture of one gray value with `count` dark squares.
inline QImage Squares(int count, int gray = 210) {
  QImage image(100, 40, QImage::Format_BGR888);
  image.fill(QColor(gray, gray, gray));
  for (int i = 0; i < count; ++i) {
    for (int y = 6; y <= 14; ++y)
      for (int x = 6 + 20 * i; x <= 14 + 20 * i; ++x) image.setPixelColor(x, y, QColor(30, 30, 30));
    image.setPixelColor(10 + 20 * i, 19, QColor(100, 100, 100));
  }
  return image;
}

// The default set in English with one frame over a 100 x 40 picture that
// passes with four squares and fails with five, repeated as `repeatText`.
inline bool WriteFourSquaresSet(const ProgramFixture& f, const char* repeatText = "") {
  f.writeSet("[Set]\r\nLanguage=3\r\n");
  shapes::TShapeRecord frame =
      shapes::NewShapeRecord(shapes::skFrame, {0, 0, 100, 40}, shapes::clRed);
  frame.Shape.Hint = "1";
  frame.Params = "0,0,0,3000,20,4,4,25/n0,0/n0,0/n0,0/n0,0";
  frame.RepeatText = repeatText;
  return shapes::SaveLineFile({frame}, f.file(QStringLiteral("Set/_default_.d1")).toStdString())
      .ok();
}

// Chooses files in the open dialog the menu item shows (none: Cancel).
inline bool ChooseFiles(ui::TMainForm& m, const char* item, const QStringList& files) {
  return ProgramFixture::HandleModal(
      QStringLiteral("QFileDialog"),
      [&](QWidget* dialog) {
        auto* fd = qobject_cast<QFileDialog*>(dialog);
        if (files.isEmpty()) {
          fd->reject();
          return;
        }
        auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QStringList quoted;
        for (const QString& f : files) quoted << QLatin1Char('"') + f + QLatin1Char('"');
        name->setText(quoted.join(QLatin1Char(' ')));
        QTest::keyClick(name, Qt::Key_Return);
      },
      [&] { Item(m, item)->trigger(); });
}

// One step of a frozen pane 1 (T): the picture it shows then.
inline QImage Step(ui::TMainForm& m) {
  QTest::keyClick(&m, Qt::Key_T);
  if (!QTest::qWaitFor([&m] { return !m.Timer1->isActive(); })) return {};
  return m.CCD1->picture().convertToFormat(QImage::Format_BGR888);
}

}  // namespace orvanto::test
