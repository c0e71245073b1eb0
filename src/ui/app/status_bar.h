#pragma once
// A pane's status line: fixed-width panes, some packed from the left and
// some from the right, as the main window lays them out.

#include <QLabel>
#include <QWidget>

namespace orvanto::ui {

class StatusPane : public QLabel {
  Q_OBJECT
 public:
  StatusPane(const QString& name, int width, bool rightSide, Qt::Alignment textAlign,
             QWidget* parent);
  bool rightSide() const { return rightSide_; }
  // Free number kept with the pane (the coordinate system of the system pane).
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 private:
  bool rightSide_;
  int tag_ = 0;
};

class StatusBar : public QWidget {
  Q_OBJECT
 public:
  explicit StatusBar(QWidget* parent = nullptr);
  StatusPane* addPane(const QString& name, int width, bool rightSide,
                      Qt::Alignment textAlign = Qt::AlignLeft | Qt::AlignVCenter,
                      const QColor& textColor = QColor());

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void placePanes();
};

}  // namespace orvanto::ui
