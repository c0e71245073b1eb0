/*
 * Centres a window on the main window's screen, or the primary screen, through an event filter
 * that a Centring object installs on it. Centring is parented to the window, so it lives as long
 * as the window. It centres on each Show event, and on a Move of the visible window only when the
 * frame margins differ from those used at the last centring.
 */
#include "ui/app/dialog_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "ui/app/main_form.h"

namespace orvanto::ui {

namespace {

class Centring : public QObject {
 public:
  explicit Centring(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    if (event->type() == QEvent::Show) {
      Centre();
    } else if (event->type() == QEvent::Move && window_->isVisible()) {
      // The frame arrived (or changed) since the last centring.
      if (window_->windowHandle() != nullptr && window_->windowHandle()->frameMargins() != frame_)
        Centre();
    }
    return false;
  }

 private:
  void Centre() {
    QScreen* screen = nullptr;
    if (MainForm != nullptr && MainForm->isVisible()) screen = MainForm->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    frame_ =
        window_->windowHandle() != nullptr ? window_->windowHandle()->frameMargins() : QMargins();
    window_->move(CentredPosition(screen->availableGeometry(), window_->size(), frame_));
  }

  QWidget* window_;
  QMargins frame_;
};

}  // namespace

QPoint CentredPosition(const QRect& screenArea, const QSize& client, const QMargins& frame) {
  const int outerWidth = client.width() + frame.left() + frame.right();
  const int outerHeight = client.height() + frame.top() + frame.bottom();
  // The whole outer frame is centred. For example, a 1920 × 1080 area at 0,0 with a 400 × 300
  // client, 1 px sides and a 30 px top frame gives x = (1920 − 402) / 2 = 759 and y = (1080 − 331)
  // / 2 = 374.
  return {screenArea.x() + (screenArea.width() - outerWidth) / 2,
          screenArea.y() + (screenArea.height() - outerHeight) / 2};
}

void CentreOnScreen(QWidget* window) { new Centring(window); }

}  // namespace orvanto::ui
