#pragma once
// The messages waiting for the broker while it cannot be reached. The queue
// is bounded: beyond its limit the oldest message goes, except that the
// newest retained message of each topic (the pane's last verdict) stays as
// long as anything else can go instead.

#include <cstddef>
#include <deque>
#include <map>
#include <string>

namespace orvanto::platform {

struct OutgoingMessage {
  std::string topic;
  std::string payload;
  bool retain = false;

  bool operator==(const OutgoingMessage&) const = default;
};

class OutgoingQueue {
 public:
  explicit OutgoingQueue(std::size_t limit) : limit_(limit < 1 ? 1 : limit) {}

  // Adds a message at the back; returns how many messages were dropped to
  // stay within the limit.
  std::size_t Push(OutgoingMessage message);

  bool empty() const { return queue_.empty(); }
  std::size_t size() const { return queue_.size(); }
  const OutgoingMessage& Front() const { return queue_.front(); }
  void PopFront();

  // Puts the newest retained message of every topic ever pushed back at the
  // front, unless a retained message of that topic is still waiting: a
  // broker that restarted may have lost what it retained. Returns how many
  // messages were dropped to stay within the limit.
  std::size_t RequeueRetained();

  // Empties the queue and forgets the retained messages.
  void Clear();

 private:
  std::size_t Trim();
  void Forget(const OutgoingMessage& message);

  std::size_t limit_;
  std::deque<OutgoingMessage> queue_;
  std::map<std::string, int> retainedWaiting_;           // topic -> retained messages queued
  std::map<std::string, OutgoingMessage> lastRetained_;  // topic -> newest retained message
};

}  // namespace orvanto::platform
