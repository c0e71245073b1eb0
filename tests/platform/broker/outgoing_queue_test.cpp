/*
 * Table-driven tests of OutgoingQueue. Each case runs its pushes, pops and requeues on a queue
 * with the given limit. It then compares the remaining messages, in order, and the total that Push
 * and RequeueRetained reported as dropped. A second test checks that Clear also forgets retained
 * messages, so nothing comes back afterwards.
 */
#include "platform/broker/outgoing_queue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace orvanto::platform {

// gtest finds PrintTo by argument-dependent lookup in the message type's namespace, so it sits
// outside the anonymous namespace. It makes failures show readable messages.
void PrintTo(const OutgoingMessage& message, std::ostream* out) {
  *out << (message.retain ? "retained " : "") << message.topic << " " << message.payload;
}

namespace {

// One step of a scenario: push a message, send the front one, or put the
// last retained messages back after a new connection.
struct Op {
  enum Kind { kPush, kPop, kRequeue } kind;
  OutgoingMessage message;
};
Op Retained(std::string topic, std::string payload) {
  return {Op::kPush, {std::move(topic), std::move(payload), true}};
}
Op Plain(std::string topic, std::string payload) {
  return {Op::kPush, {std::move(topic), std::move(payload), false}};
}
// Pop and requeue steps carry an empty message that the loop never reads.
const Op kPop{Op::kPop, {}};
const Op kRequeue{Op::kRequeue, {}};

// Takes the queue by value and drains that copy, leaving the caller's queue untouched.
std::vector<OutgoingMessage> Contents(OutgoingQueue queue) {
  std::vector<OutgoingMessage> contents;
  while (!queue.empty()) {
    contents.push_back(queue.Front());
    queue.PopFront();
  }
  return contents;
}

TEST(OutgoingQueue, DropsOldestButKeepsLastVerdictOfEachTopic) {
  struct Case {
    const char* name;
    std::size_t limit;
    std::vector<Op> ops;
    std::vector<OutgoingMessage> contents;
    std::size_t dropped;
  };
  // Example: in the case of the last verdicts of two topics, eight pushes into room for three drop
  // five. The survivors are p2's newest, p1's newest and the plain x, so superseded retained
  // messages went before newer ones.
  const std::vector<Case> cases = {
      {"oldest go first",
       3,
       {Plain("a", "1"), Plain("a", "2"), Plain("a", "3"), Plain("a", "4"), Plain("a", "5")},
       {{"a", "3", false}, {"a", "4", false}, {"a", "5", false}},
       2},
      {"the only retained message of a topic stays",
       3,
       {Retained("a", "1"), Plain("b", "1"), Plain("b", "2"), Plain("b", "3")},
       {{"a", "1", true}, {"b", "2", false}, {"b", "3", false}},
       1},
      {"a superseded retained message goes",
       2,
       {Retained("a", "1"), Retained("a", "2"), Retained("b", "1")},
       {{"a", "2", true}, {"b", "1", true}},
       1},
      {"last verdicts of two topics outlast many messages",
       3,
       {Retained("p1", "1"), Retained("p2", "1"), Retained("p1", "2"), Retained("p2", "2"),
        Retained("p1", "3"), Retained("p2", "3"), Retained("p1", "4"), Plain("x", "1")},
       {{"p2", "3", true}, {"p1", "4", true}, {"x", "1", false}},
       5},
      {"more topics than room: the oldest goes",
       1,
       {Retained("a", "1"), Retained("b", "1")},
       {{"b", "1", true}},
       1},
      {"sent retained messages come back after a connection",
       5,
       {Retained("a", "1"), Retained("b", "1"), kPop, kPop, Plain("c", "1"), kRequeue},
       {{"a", "1", true}, {"b", "1", true}, {"c", "1", false}},
       0},
      {"only topics without a waiting retained message come back",
       5,
       {Retained("a", "1"), Retained("b", "1"), kPop, kPop, Retained("a", "2"), kRequeue},
       {{"b", "1", true}, {"a", "2", true}},
       0},
      {"the newest retained message comes back, not the first",
       5,
       {Retained("a", "1"), Retained("a", "2"), Plain("a", "3"), kPop, kPop, kPop, kRequeue},
       {{"a", "2", true}},
       0},
      {"what comes back counts against the limit",
       2,
       {Retained("a", "1"), kPop, Plain("b", "1"), Plain("b", "2"), kRequeue},
       {{"a", "1", true}, {"b", "2", false}},
       1},
  };
  // Each case gets a fresh queue, and its drop counts are summed across all of its steps.
  for (const Case& c : cases) {
    OutgoingQueue queue(c.limit);
    std::size_t dropped = 0;
    for (const Op& op : c.ops) {
      switch (op.kind) {
        case Op::kPush:
          dropped += queue.Push(op.message);
          break;
        case Op::kPop:
          queue.PopFront();
          break;
        case Op::kRequeue:
          dropped += queue.RequeueRetained();
          break;
      }
    }
    // All cases run in one test, so each failure names its case.
    EXPECT_EQ(Contents(queue), c.contents) << c.name;
    EXPECT_EQ(dropped, c.dropped) << c.name;
  }
}

TEST(OutgoingQueue, ClearForgetsRetainedMessages) {
  OutgoingQueue queue(4);
  queue.Push({"a", "1", true});
  queue.Clear();
  EXPECT_TRUE(queue.empty());
  // RequeueRetained returns a drop count, so the emptiness check after it is what shows that
  // nothing was put back.
  EXPECT_EQ(queue.RequeueRetained(), 0u);
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace orvanto::platform
