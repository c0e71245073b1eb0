#pragma once
// The OK/NG read-out of a pane: large lit characters on a dark face.

#include <QColor>
#include <QString>
#include <QWidget>

namespace orvanto::ui {

class LedDisplay : public QWidget {
  Q_OBJECT
 public:
  explicit LedDisplay(QWidget* parent = nullptr);

  QString caption() const { return caption_; }
  void setCaption(const QString& text);
  QColor onColor() const { return onColor_; }
  void setOnColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  QColor onColor_ = Qt::green;
};

}  // namespace orvanto::ui
