#include "platform/broker/outgoing_queue.h"

#include <utility>

namespace orvanto::platform {

std::size_t OutgoingQueue::Push(OutgoingMessage message) {
  if (message.retain) {
    ++retainedWaiting_[message.topic];
    lastRetained_[message.topic] = message;
  }
  queue_.push_back(std::move(message));
  return Trim();
}

void OutgoingQueue::PopFront() {
  Forget(queue_.front());
  queue_.pop_front();
}

std::size_t OutgoingQueue::RequeueRetained() {
  // In reverse topic order so that the fronts end up in topic order.
  for (auto it = lastRetained_.rbegin(); it != lastRetained_.rend(); ++it) {
    int& waiting = retainedWaiting_[it->first];
    if (waiting > 0) continue;
    ++waiting;
    queue_.push_front(it->second);
  }
  return Trim();
}

void OutgoingQueue::Clear() {
  queue_.clear();
  retainedWaiting_.clear();
  lastRetained_.clear();
}

std::size_t OutgoingQueue::Trim() {
  std::size_t dropped = 0;
  while (queue_.size() > limit_) {
    // From the front, the first message of a topic is its oldest: a
    // retained one is superseded when another retained one of the topic
    // waits behind it. Every message passed over is the only retained one
    // of its topic, so the scan passes at most one message per topic.
    auto victim = queue_.begin();
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
      if (!it->retain || retainedWaiting_[it->topic] > 1) {
        victim = it;
        break;
      }
    }
    // Only last verdicts wait (more topics than the limit): the oldest goes.
    Forget(*victim);
    queue_.erase(victim);
    ++dropped;
  }
  return dropped;
}

void OutgoingQueue::Forget(const OutgoingMessage& message) {
  if (!message.retain) return;
  const auto found = retainedWaiting_.find(message.topic);
  if (found != retainedWaiting_.end() && --found->second <= 0) retainedWaiting_.erase(found);
}

}  // namespace orvanto::platform
