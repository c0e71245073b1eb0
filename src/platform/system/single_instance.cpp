/*
 * Makes this process the first instance or defers to an existing one. It tries to connect to a
 * local socket named after the title and the user id, and either sends the raise line to the
 * instance that answers or becomes the listening server. On the server, any connection whose data
 * contains "raise" emits raiseRequested, and each socket deletes itself when it disconnects.
 */
#include "platform/system/single_instance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

namespace orvanto::platform {

namespace {
constexpr int kConnectWaitMs = 500;
constexpr char kRaise[] = "raise\n";
}  // namespace

SingleInstance::SingleInstance(const QString& title, QObject* parent)
    : QObject(parent), name_(title + QStringLiteral("-") + QString::number(::getuid())) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Claim() {
  {
    QLocalSocket probe;
    probe.connectToServer(name_);
    // An answer within kConnectWaitMs means another instance is alive. The raise line is written
    // and waited for, and Claim reports false.
    if (probe.waitForConnected(kConnectWaitMs)) {
      probe.write(kRaise);
      probe.waitForBytesWritten(kConnectWaitMs);
      probe.disconnectFromServer();
      return false;
    }
  }
  // Nobody answered: a socket file left by a crashed instance is stale.
  QLocalServer::removeServer(name_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) return true;  // cannot listen: run anyway
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
      connect(s, &QLocalSocket::readyRead, this, [this, s] {
        if (s->readAll().contains("raise")) emit raiseRequested();
      });
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    }
  });
  return true;
}

}  // namespace orvanto::platform
