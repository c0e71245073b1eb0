#pragma once
// The station's link to the plant's MQTT broker. The window hands messages
// over from its own thread and never waits for the network: the publisher's
// network thread connects, runs libmosquitto's loop, which sends (QoS 1),
// and reconnects with a growing delay. While the broker cannot be reached,
// messages wait in a bounded queue (see OutgoingQueue); after every
// connection the last retained message of each topic is sent again, since a
// restarted broker may have lost it. The window polls TakeStateChange() to
// show a change of the link once. The password goes to the library and
// nowhere else: no reason text or log line holds it.
//
// On a pane's tick the window does, with a VerdictPublishRule and the topic
// made once by PaneTopic:
//   if (rule.ShouldPublish(pane, verdict, now))
//     publisher.Publish(topic, PaneMessageJson(message), /*retain=*/true);
// and on its status tick:
//   if (auto change = publisher.TakeStateChange()) show change->link and change->reason

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "core/base/status.h"
#include "platform/broker/broker_config.h"
#include "platform/broker/outgoing_queue.h"

struct mosquitto;

namespace orvanto::platform {

enum class BrokerLink {
  kOff,           // not started, or stopped
  kConnecting,    // started, no answer yet
  kConnected,     // the broker accepted the connection
  kDisconnected,  // no connection; the network thread keeps trying
};

struct BrokerState {
  BrokerLink link = BrokerLink::kOff;
  std::string reason;  // why disconnected, in the library's or the system's words

  bool operator==(const BrokerState&) const = default;
};

// What the publisher holds and has done, for the status bar and the tests.
struct BrokerCounts {
  std::size_t queued = 0;     // waiting in the queue
  std::size_t inFlight = 0;   // with the library, not yet acknowledged
  std::uint64_t dropped = 0;  // pushed out of the full queue
  std::uint64_t acknowledged = 0;
};

struct PublisherLimits {
  std::size_t queueLimit = 1000;
  std::size_t inFlightLimit = 20;  // messages with the library at once
  int reconnectMinSeconds = 1;     // first delay before trying again
  int reconnectMaxSeconds = 30;    // the delay grows up to this
};

class BrokerPublisher {
 public:
  explicit BrokerPublisher(PublisherLimits limits = {});
  ~BrokerPublisher();
  BrokerPublisher(const BrokerPublisher&) = delete;
  BrokerPublisher& operator=(const BrokerPublisher&) = delete;

  // Stops what runs, then connects with these settings unless they are
  // disabled (the link stays off). Refuses settings the library cannot use
  // (no host, a port outside 1..65535, TLS without a readable CA file);
  // a broker that does not answer is no error: the link turns disconnected
  // and the network thread keeps trying.
  Status Start(const BrokerConfig& config);

  // Disconnects and ends the network thread; what waits is dropped. Waits
  // for the network thread, which may be inside the name lookup of the
  // broker's host (as long as the system's resolver takes).
  void Stop();

  // Hands a message over and returns at once. Refused: a topic the broker
  // would not take (empty, wildcards, NUL, not UTF-8). While the link is
  // off the message is dropped.
  Status Publish(std::string_view topic, std::string_view payload, bool retain);

  BrokerState State() const;
  // The link's state when it differs from the one this returned last.
  std::optional<BrokerState> TakeStateChange();
  BrokerCounts Counts() const;

 private:
  static void OnConnect(mosquitto* mosq, void* self, int rc);
  static void OnDisconnect(mosquitto* mosq, void* self, int rc);
  static void OnPublish(mosquitto* mosq, void* self, int mid);

  void RunNetwork(std::string host, int port, int keepalive);
  void SendWaitingLocked();
  void SetStateLocked(BrokerLink link, std::string reason);

  const PublisherLimits limits_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  mosquitto* mosq_ = nullptr;
  std::thread network_;
  bool stopping_ = false;
  bool connected_ = false;
  bool accepted_ = false;  // the broker accepted the current attempt
  OutgoingQueue queue_;
  std::unordered_set<int> inFlight_;  // message ids the library holds
  BrokerCounts counts_;
  BrokerState state_;
  BrokerState reported_;
};

}  // namespace orvanto::platform
