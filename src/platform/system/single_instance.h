#pragma once
// One running program per user: the first process listens on a local socket
// named after the program's title; a later process asks it to come forward
// and then ends.

#include <QObject>
#include <QString>

class QLocalServer;

namespace orvanto::platform {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(const QString& title, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when this process is the only instance (it now listens); false
  // when another instance answered and was asked to come forward.
  bool Claim();

 signals:
  // Another start of the program asked this one to come forward.
  void raiseRequested();

 private:
  QString name_;
  QLocalServer* server_ = nullptr;
};

}  // namespace orvanto::platform
