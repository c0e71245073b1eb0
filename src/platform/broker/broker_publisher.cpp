#include "platform/broker/broker_publisher.h"

#include <mosquitto.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

namespace orvanto::platform {

namespace {

// The largest payload MQTT carries.
constexpr std::size_t kMaxPayload = 268435455;

void InitLibraryOnce() {
  static std::once_flag ready;
  std::call_once(ready, [] { mosquitto_lib_init(); });
}

// Why a connection attempt failed, in the system's words where the library
// only says "see errno".
std::string ConnectFailure(int rc, int error) {
  if (rc == MOSQ_ERR_ERRNO && error != 0) {
    return std::error_code(error, std::generic_category()).message();
  }
  return mosquitto_strerror(rc);
}

}  // namespace

BrokerPublisher::BrokerPublisher(PublisherLimits limits)
    : limits_(limits), queue_(limits.queueLimit) {}

BrokerPublisher::~BrokerPublisher() { Stop(); }

Status BrokerPublisher::Start(const BrokerConfig& config) {
  Stop();
  if (!config.enabled) return Status::Ok();
  if (config.host.empty()) return {StatusCode::InvalidArgument, "broker host is empty"};
  if (config.port < 1 || config.port > 65535) {
    return {StatusCode::InvalidArgument, "broker port outside 1..65535"};
  }
  if (config.tls) {
    if (config.caFile.empty()) return {StatusCode::InvalidArgument, "TLS without a CA file"};
    if (access(config.caFile.c_str(), R_OK) != 0) {
      return {StatusCode::FileOpenFailed, config.caFile};
    }
  }
  InitLibraryOnce();
  mosquitto* mosq = mosquitto_new(nullptr, true, this);
  if (mosq == nullptr) return {StatusCode::DeviceError, "cannot create an MQTT client"};
  mosquitto_connect_callback_set(mosq, &BrokerPublisher::OnConnect);
  mosquitto_disconnect_callback_set(mosq, &BrokerPublisher::OnDisconnect);
  mosquitto_publish_callback_set(mosq, &BrokerPublisher::OnPublish);

  int rc = MOSQ_ERR_SUCCESS;
  if (!config.user.empty()) {
    rc = mosquitto_username_pw_set(mosq, config.user.c_str(),
                                   config.password.empty() ? nullptr : config.password.c_str());
  }
  if (rc == MOSQ_ERR_SUCCESS && config.tls) {
    rc = mosquitto_tls_set(mosq, config.caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
  }
  // Other threads publish and disconnect while the network thread runs.
  if (rc == MOSQ_ERR_SUCCESS) rc = mosquitto_threaded_set(mosq, true);
  if (rc == MOSQ_ERR_SUCCESS) {
    rc = mosquitto_max_inflight_messages_set(
        mosq, static_cast<unsigned>(std::max<std::size_t>(1, limits_.inFlightLimit)));
  }
  if (rc != MOSQ_ERR_SUCCESS) {
    mosquitto_destroy(mosq);
    return {StatusCode::InvalidArgument, mosquitto_strerror(rc)};
  }

  std::lock_guard lock(mutex_);
  mosq_ = mosq;
  stopping_ = false;
  SetStateLocked(BrokerLink::kConnecting, {});
  network_ = std::thread(&BrokerPublisher::RunNetwork, this, config.host, config.port,
                         std::clamp(config.keepalive, 5, 65535));
  return Status::Ok();
}

// The network thread: connects, runs the connection until it ends, and
// tries again after a delay that doubles up to the limit and starts over
// after a connection the broker accepted. It runs libmosquitto's loop
// itself rather than the library's own thread, which gives up for good
// after some failures (a TLS handshake that fails while the thread carries
// it out) and never tries again after a first connection that failed.
void BrokerPublisher::RunNetwork(std::string host, int port, int keepalive) {
  const int minDelay = std::max(1, limits_.reconnectMinSeconds);
  const int maxDelay = std::max(minDelay, limits_.reconnectMaxSeconds);
  int delay = minDelay;
  bool firstAttempt = true;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    accepted_ = false;
    lock.unlock();
    errno = 0;
    int rc = firstAttempt ? mosquitto_connect_async(mosq_, host.c_str(), port, keepalive)
                          : mosquitto_reconnect_async(mosq_);
    int error = errno;
    firstAttempt = false;
    while (rc == MOSQ_ERR_SUCCESS) {
      {
        std::lock_guard check(mutex_);
        if (stopping_) break;
      }
      errno = 0;
      rc = mosquitto_loop(mosq_, 1000, 1);
      error = errno;
    }
    lock.lock();
    if (stopping_) break;
    connected_ = false;
    // A refusal or a lost connection has already said why.
    if (state_.link != BrokerLink::kDisconnected) {
      SetStateLocked(BrokerLink::kDisconnected, ConnectFailure(rc, error));
    }
    if (accepted_) delay = minDelay;
    wake_.wait_for(lock, std::chrono::seconds(delay), [this] { return stopping_; });
    delay = std::min(delay * 2, maxDelay);
  }
}

void BrokerPublisher::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (mosq_ == nullptr) return;
    stopping_ = true;
    connected_ = false;
  }
  // Sends the broker a goodbye and wakes the network thread if it waits
  // for the socket; the notification wakes it if it waits to try again.
  mosquitto_disconnect(mosq_);
  wake_.notify_all();
  if (network_.joinable()) network_.join();
  mosquitto_destroy(mosq_);

  std::lock_guard lock(mutex_);
  mosq_ = nullptr;
  queue_.Clear();
  inFlight_.clear();
  counts_.queued = 0;
  counts_.inFlight = 0;
  SetStateLocked(BrokerLink::kOff, {});
}

Status BrokerPublisher::Publish(std::string_view topic, std::string_view payload, bool retain) {
  if (topic.empty() || topic.size() > 65535 ||
      mosquitto_validate_utf8(topic.data(), static_cast<int>(topic.size())) != MOSQ_ERR_SUCCESS ||
      mosquitto_pub_topic_check2(topic.data(), topic.size()) != MOSQ_ERR_SUCCESS ||
      topic.find('\0') != std::string_view::npos) {
    return {StatusCode::InvalidArgument, "not a topic to publish on"};
  }
  if (payload.size() > kMaxPayload) return {StatusCode::InvalidArgument, "message too long"};
  std::lock_guard lock(mutex_);
  if (mosq_ == nullptr || stopping_) return Status::Ok();
  counts_.dropped += queue_.Push({std::string(topic), std::string(payload), retain});
  SendWaitingLocked();
  return Status::Ok();
}

// Hands the waiting messages to the library, oldest first, as long as the
// broker is connected and the library holds fewer than the limit.
void BrokerPublisher::SendWaitingLocked() {
  while (connected_ && !queue_.empty() && inFlight_.size() < limits_.inFlightLimit) {
    const OutgoingMessage& message = queue_.Front();
    int mid = 0;
    const int rc = mosquitto_publish(mosq_, &mid, message.topic.c_str(),
                                     static_cast<int>(message.payload.size()),
                                     message.payload.data(), 1, message.retain);
    // Without a connection the library keeps a QoS 1 message and sends it
    // after the next connection.
    if (rc == MOSQ_ERR_SUCCESS || rc == MOSQ_ERR_NO_CONN) {
      inFlight_.insert(mid);
    } else {
      ++counts_.dropped;
    }
    queue_.PopFront();
  }
  counts_.queued = queue_.size();
  counts_.inFlight = inFlight_.size();
}

void BrokerPublisher::SetStateLocked(BrokerLink link, std::string reason) {
  state_.link = link;
  state_.reason = std::move(reason);
}

void BrokerPublisher::OnConnect(mosquitto*, void* self, int rc) {
  auto& publisher = *static_cast<BrokerPublisher*>(self);
  std::lock_guard lock(publisher.mutex_);
  if (publisher.stopping_) return;
  if (rc != 0) {
    publisher.connected_ = false;
    publisher.SetStateLocked(BrokerLink::kDisconnected, mosquitto_connack_string(rc));
    return;
  }
  publisher.connected_ = true;
  publisher.accepted_ = true;
  publisher.SetStateLocked(BrokerLink::kConnected, {});
  // The library sends again what it held when the connection dropped; their
  // ids are no longer counted, so a message the library forgot can never
  // hold the queue up.
  publisher.inFlight_.clear();
  publisher.counts_.dropped += publisher.queue_.RequeueRetained();
  publisher.SendWaitingLocked();
}

void BrokerPublisher::OnDisconnect(mosquitto*, void* self, int rc) {
  auto& publisher = *static_cast<BrokerPublisher*>(self);
  std::lock_guard lock(publisher.mutex_);
  if (publisher.stopping_) return;
  publisher.connected_ = false;
  // A refused connection is followed by a disconnect: keep the refusal's
  // reason, which says more.
  if (publisher.state_.link != BrokerLink::kDisconnected) {
    publisher.SetStateLocked(BrokerLink::kDisconnected, mosquitto_strerror(rc));
  }
}

void BrokerPublisher::OnPublish(mosquitto*, void* self, int mid) {
  auto& publisher = *static_cast<BrokerPublisher*>(self);
  std::lock_guard lock(publisher.mutex_);
  if (publisher.inFlight_.erase(mid) > 0) ++publisher.counts_.acknowledged;
  publisher.SendWaitingLocked();
}

BrokerState BrokerPublisher::State() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::optional<BrokerState> BrokerPublisher::TakeStateChange() {
  std::lock_guard lock(mutex_);
  if (state_ == reported_) return std::nullopt;
  reported_ = state_;
  return state_;
}

BrokerCounts BrokerPublisher::Counts() const {
  std::lock_guard lock(mutex_);
  BrokerCounts counts = counts_;
  counts.queued = queue_.size();
  counts.inFlight = inFlight_.size();
  return counts;
}

}  // namespace orvanto::platform
