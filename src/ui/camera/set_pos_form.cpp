/*
 * Runs a black tool dialog in which the operator drags a hatched frame whose position sets a
 * picture's offset. Open sizes the dialog, panel and frame from ComputeViewMap, may resize the
 * picture to the bitmap, and stores the picture, error text and digit. The frame's press, move and
 * release signals drive the drag. On release, the picture moves by the offset PictureOffset
 * derives from the frame's position. SetPosForm points at the newest dialog until that dialog is
 * destroyed.
 */
#include "ui/camera/set_pos_form.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/lang/text_ids.h"
#include "ui/app/dialog_frame.h"
#include "ui/app/main_form.h"
#include "ui/app/message_box.h"
#include "ui/app/pane_image.h"
#include "ui/app/qt_geometry.h"

namespace orvanto::ui {

TSetPosForm* SetPosForm = nullptr;

ViewFrame::ViewFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Shape"));
  setMouseTracking(true);
  resize(320, 240);
}

void ViewFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setBrush(QBrush(QColor(0xC0, 0xDC, 0xC0), Qt::DiagCrossPattern));  // money green
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

TSetPosForm::TSetPosForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SetPosForm"));
  setWindowFlags(kToolWindowFlags);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);
  resize(640, 480);
  Panel = new QWidget(this);
  Panel->setObjectName(QStringLiteral("Panel"));
  Panel->setGeometry(0, 0, 640, 480);
  Shape = new ViewFrame(Panel);
  connect(Shape, &ViewFrame::pressed, this, &TSetPosForm::ObjectMouseDown);
  connect(Shape, &ViewFrame::moved, this, &TSetPosForm::ObjectMouseMove);
  connect(Shape, &ViewFrame::released, this, &TSetPosForm::ObjectMouseUp);
  SetPosForm = this;
  // Cleared only if it still names this dialog, so destroying an older dialog leaves a newer one
  // reachable.
  connect(this, &QObject::destroyed, [self = this] {
    if (SetPosForm == self) SetPosForm = nullptr;
  });
}

void TSetPosForm::Open(int digit, QSize paneClient, QSize bitmap, PaneImage* picture,
                       const QString& errorText) {
  picture_ = picture;
  errorText_ = errorText;
  camera::ViewMapInput in;
  in.paneWidth = paneClient.width();
  in.paneHeight = paneClient.height();
  in.bitmapWidth = bitmap.width();
  in.bitmapHeight = bitmap.height();
  in.pictureLeft = picture->x();
  in.pictureTop = picture->y();
  in.stretched = picture->stretch();
  const camera::ViewMap map = camera::ComputeViewMap(in);
  if (map.resizePicture) picture->resize(bitmap);
  setFixedSize(map.clientWidth, map.clientHeight);
  Panel->setGeometry(ToQRect(map.panel));
  Shape->setGeometry(ToQRect(map.frame));
  Shape->unsetCursor();
  FDragging = false;
  // Open resets the cursor and the drag state, so a new drag needs a fresh move over the frame.
  Tag = digit;
}

void TSetPosForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

// A drag starts only once the mouse has moved over the frame (its cursor
// shows the move arrows then).
void TSetPosForm::ObjectMouseDown(QMouseEvent* event) {
  Shape->raise();
  if (event->button() != Qt::LeftButton) return;
  FPress = {static_cast<int>(event->position().x()), static_cast<int>(event->position().y()),
            Shape->width(), Shape->height()};
  // The cursor test is true only after ObjectMouseMove has set the move arrows, so a press with no
  // prior move does not drag.
  FDragging =
      Shape->testAttribute(Qt::WA_SetCursor) && Shape->cursor().shape() == Qt::SizeAllCursor;
}

void TSetPosForm::ObjectMouseMove(QMouseEvent* event) {
  Shape->setCursor(Qt::SizeAllCursor);
  if (!FDragging) return;
  // DragFrame gets the frame's rectangle, the press point with the frame's size, the mouse
  // position and the dialog's size.
  const camera::MapRect r = camera::DragFrame(
      FromQRect(Shape->geometry()), FPress, static_cast<int>(event->position().x()),
      static_cast<int>(event->position().y()), width(), height());
  Shape->move(r.left, r.top);
}

void TSetPosForm::ObjectMouseUp(QMouseEvent*) {
  FDragging = false;
  // Only digits 1 and 2 with a picture move it; any other case shows the error text given to Open.
  if ((Tag != 1 && Tag != 2) || picture_ == nullptr) {
    ShowMessage(this, errorText_);
    return;
  }
  picture_->move(camera::PictureOffset(Shape->x()), camera::PictureOffset(Shape->y()));
}

QPoint TSetPosForm::PictureOffset() const {
  return picture_ != nullptr ? picture_->pos() : QPoint();
}

}  // namespace orvanto::ui
