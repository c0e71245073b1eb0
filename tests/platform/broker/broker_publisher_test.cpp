/*
 * Runs BrokerPublisher against a real mosquitto broker that the test helpers start on a local
 * port, and checks what subscribers receive. After Start the publisher connects and retries on its
 * own, and Publish returns without waiting for the broker. Tests therefore wait on State(),
 * Counts() and subscriber messages through WaitUntil. TakeStateChange hands out each link change
 * once, in order. Tests that need a broker skip when mosquitto, mosquitto_passwd or openssl is not
 * executable. The settings and topic checks at the end run without a broker.
 */
#include "platform/broker/broker_publisher.h"

#include <gtest/gtest.h>
#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mosquitto_broker.h"
#include "platform/broker/broker_message.h"

namespace orvanto::platform {
namespace {

using testing::MosquittoBroker;
using testing::Received;
using testing::TestSubscriber;
using testing::WaitUntil;

// access with X_OK asks whether this process may execute the file, not just whether it exists.
bool HaveMosquitto() { return access(testing::kMosquittoPath, X_OK) == 0; }

// GTEST_SKIP returns from the test body, so the macro goes first, before any broker or publisher
// is made.
#define SKIP_WITHOUT_MOSQUITTO() \
  if (!HaveMosquitto()) GTEST_SKIP() << testing::kMosquittoPath << " is not installed"

BrokerConfig LocalConfig(int port) {
  BrokerConfig config;
  // Without enabled, Start succeeds but leaves the link off and Publish queues nothing, as the
  // last settings test shows.
  config.enabled = true;
  config.host = "127.0.0.1";
  config.port = port;
  config.station = "L3-A";
  return config;
}

// Short delays between attempts, so a restarted broker is found again soon.
PublisherLimits QuickLimits(std::size_t queueLimit = 1000) {
  PublisherLimits limits;
  limits.queueLimit = queueLimit;
  // Minimum and maximum are both 1 second, so a killed or late broker is tried again every second.
  // queueLimit bounds the queued messages: 8 in the restart test, 1000 otherwise.
  limits.reconnectMinSeconds = 1;
  limits.reconnectMaxSeconds = 1;
  return limits;
}

bool WaitForLink(const BrokerPublisher& publisher, BrokerLink link) {
  // Reads State() rather than taking changes, so the changes stay for DrainChanges.
  return WaitUntil([&] { return publisher.State().link == link; });
}

// The state changes a window polling now and then would show, in order.
std::vector<BrokerLink> DrainChanges(BrokerPublisher& publisher) {
  // Each TakeStateChange removes the change it returns. Looping until it is empty gives the whole
  // sequence, and a call right after gets nothing.
  std::vector<BrokerLink> links;
  while (auto change = publisher.TakeStateChange()) links.push_back(change->link);
  return links;
}

TEST(BrokerPublisher, DeliversTheMessageOnItsTopic) {
  SKIP_WITHOUT_MOSQUITTO();
  MosquittoBroker broker;
  ASSERT_TRUE(broker.Start());
  TestSubscriber subscriber;
  ASSERT_TRUE(subscriber.Subscribe(broker.port(), "orvanto/#"));

  BrokerPublisher publisher(QuickLimits());
  ASSERT_TRUE(publisher.Start(LocalConfig(broker.port())).ok());
  ASSERT_TRUE(WaitForLink(publisher, BrokerLink::kConnected));
  // Since Start, exactly one change has been recorded, kConnected.
  EXPECT_EQ(DrainChanges(publisher), std::vector<BrokerLink>{BrokerLink::kConnected});
  EXPECT_FALSE(publisher.TakeStateChange().has_value());  // shown once

  PaneMessage message;
  message.station = "L3-A";
  // The set name mixes UTF-8, a quote and a newline, so the payload must arrive byte for byte as
  // PaneMessageJson wrote it.
  message.set = "\xE5\xB7\xA5 \"1\"\n";
  message.pane = 2;
  message.verdict = inspect::PaneVerdict::kNg;
  message.counts = {3, 2, 1, 1.0 / 3, 1, 12.5, 20.25};
  message.time = std::chrono::system_clock::now();
  std::string topic;
  ASSERT_TRUE(PaneTopic("orvanto", message.station, message.pane, topic).ok());
  const std::string payload = PaneMessageJson(message);
  ASSERT_TRUE(publisher.Publish(topic, payload, true).ok());
  ASSERT_TRUE(WaitUntil([&] { return !subscriber.Messages().empty(); }));
  const std::vector<Received> messages = subscriber.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].topic, "orvanto/L3-A/pane2");
  EXPECT_EQ(messages[0].payload, payload);
  // acknowledged counts messages the broker confirmed. It may still be 0 when the subscriber
  // already has the message, hence the wait.
  EXPECT_TRUE(WaitUntil([&] { return publisher.Counts().acknowledged == 1; }));

  publisher.Stop();
  // State() read right after Stop already shows kOff.
  EXPECT_EQ(publisher.State().link, BrokerLink::kOff);
}

TEST(BrokerPublisher, LaterSubscriberGetsTheLastRetainedVerdict) {
  SKIP_WITHOUT_MOSQUITTO();
  MosquittoBroker broker;
  ASSERT_TRUE(broker.Start());
  BrokerPublisher publisher(QuickLimits());
  ASSERT_TRUE(publisher.Start(LocalConfig(broker.port())).ok());
  ASSERT_TRUE(WaitForLink(publisher, BrokerLink::kConnected));
  // Two retained verdicts on one topic: the broker keeps only the later one. The non-retained
  // message after them does not replace it. All three are acknowledged before the later subscriber
  // connects.
  for (const char* verdict : {"{\"verdict\":\"OK\"}", "{\"verdict\":\"NG\"}"}) {
    ASSERT_TRUE(publisher.Publish("orvanto/L3-A/pane1", verdict, true).ok());
  }
  ASSERT_TRUE(publisher.Publish("orvanto/L3-A/pane1", "{\"not\":\"retained\"}", false).ok());
  ASSERT_TRUE(WaitUntil([&] { return publisher.Counts().acknowledged == 3; }));

  TestSubscriber later;
  ASSERT_TRUE(later.Subscribe(broker.port(), "orvanto/L3-A/pane1"));
  ASSERT_TRUE(WaitUntil([&] { return !later.Messages().empty(); }));
  const std::vector<Received> messages = later.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].payload, "{\"verdict\":\"NG\"}");
  // The broker sets the retain flag when it hands a stored message to a new subscriber.
  EXPECT_TRUE(messages[0].retain);
}

// The broker goes down: publishing goes on without waiting, the queue keeps
// its bound and each pane's last verdict; the restarted broker gets them.
TEST(BrokerPublisher, QueuesWhileTheBrokerIsDownAndDeliversAfterItsRestart) {
  SKIP_WITHOUT_MOSQUITTO();
  MosquittoBroker broker;
  ASSERT_TRUE(broker.Start());
  constexpr std::size_t kLimit = 8;
  BrokerPublisher publisher(QuickLimits(kLimit));
  ASSERT_TRUE(publisher.Start(LocalConfig(broker.port())).ok());
  ASSERT_TRUE(WaitForLink(publisher, BrokerLink::kConnected));
  ASSERT_TRUE(publisher.Publish("orvanto/L3-A/pane1", "before", true).ok());
  ASSERT_TRUE(WaitUntil([&] { return publisher.Counts().acknowledged == 1; }));
  // Clears the earlier kConnected, so the next change taken is the disconnect.
  DrainChanges(publisher);

  broker.Kill();
  ASSERT_TRUE(WaitForLink(publisher, BrokerLink::kDisconnected));
  const std::optional<BrokerState> down = publisher.TakeStateChange();
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->link, BrokerLink::kDisconnected);
  EXPECT_FALSE(down->reason.empty());

  // 500 ticks publish 1000 messages, half retained and alternating between pane1 and pane2, half
  // not retained. With kLimit 8, queued stays at 8 and 1000 - 8 = 992 are dropped. inFlight stays
  // 0 because nothing is sent while the broker is down.
  constexpr int kTicks = 500;
  for (int tick = 0; tick < kTicks; ++tick) {
    const int pane = 1 + tick % 2;
    ASSERT_TRUE(publisher
                    .Publish("orvanto/L3-A/pane" + std::to_string(pane),
                             "tick " + std::to_string(tick), true)
                    .ok());
    ASSERT_TRUE(publisher.Publish("orvanto/L3-A/log", "note " + std::to_string(tick), false).ok());
  }
  BrokerCounts counts = publisher.Counts();
  EXPECT_EQ(counts.queued, kLimit);
  EXPECT_EQ(counts.dropped, 2 * kTicks - kLimit);
  EXPECT_EQ(counts.inFlight, 0u);

  // The broker comes back on the same port, which the publisher keeps retrying once a second.
  ASSERT_TRUE(broker.Start());
  ASSERT_TRUE(WaitForLink(publisher, BrokerLink::kConnected));
  EXPECT_EQ(DrainChanges(publisher), std::vector<BrokerLink>{BrokerLink::kConnected});
  ASSERT_TRUE(WaitUntil([&] {
    const BrokerCounts now = publisher.Counts();
    return now.queued == 0 && now.inFlight == 0;
  }));

  TestSubscriber later;
  ASSERT_TRUE(later.Subscribe(broker.port(), "orvanto/L3-A/+"));
  // Only retained messages reach a subscriber that connects after delivery. Tick 498 is the last
  // even tick, and 1 + 498 % 2 = 1 puts it on pane1; tick 499 goes to pane2. The log notes were
  // not retained. The list is sorted because arrival order across topics is not fixed.
  ASSERT_TRUE(WaitUntil([&] { return later.Messages().size() >= 2; }));
  std::vector<std::string> retained;
  for (const Received& message : later.Messages()) {
    retained.push_back(message.topic + " " + message.payload);
  }
  std::sort(retained.begin(), retained.end());
  EXPECT_EQ(retained, (std::vector<std::string>{"orvanto/L3-A/pane1 tick 498",
                                                "orvanto/L3-A/pane2 tick 499"}));
}

// A restarted broker forgets what it retained; the publisher tells it again
// without waiting for the next verdict.
TEST(BrokerPublisher, RepeatsTheLastVerdictToARestartedBroker) {
  SKIP_WITHOUT_MOSQUITTO();
  MosquittoBroker broker;
  ASSERT_TRUE(broker.Start());
  BrokerPublisher publisher(QuickLimits());
  ASSERT_TRUE(publisher.Start(LocalConfig(broker.port())).ok());
  ASSERT_TRUE(WaitForLink(publisher, BrokerLink::kConnected));
  ASSERT_TRUE(publisher.Publish("orvanto/L3-A/pane1", "old", true).ok());
  ASSERT_TRUE(publisher.Publish("orvanto/L3-A/pane1", "last", true).ok());
  ASSERT_TRUE(WaitUntil([&] { return publisher.Counts().acknowledged == 2; }));

  broker.Kill();
  ASSERT_TRUE(WaitForLink(publisher, BrokerLink::kDisconnected));
  ASSERT_TRUE(broker.Start());
  ASSERT_TRUE(WaitForLink(publisher, BrokerLink::kConnected));
  // The third acknowledgement is "last" sent again after the reconnect, with no new Publish.
  ASSERT_TRUE(WaitUntil([&] { return publisher.Counts().acknowledged == 3; }));

  TestSubscriber later;
  ASSERT_TRUE(later.Subscribe(broker.port(), "orvanto/#"));
  ASSERT_TRUE(WaitUntil([&] { return !later.Messages().empty(); }));
  const std::vector<Received> messages = later.Messages();
  ASSERT_EQ(messages.size(), 1u);
  // Only "last" comes back, so "old" was not repeated to the new broker.
  EXPECT_EQ(messages[0].payload, "last");
}

// Nobody listens when the program starts: messages wait, and the broker
// that comes up later gets them.
TEST(BrokerPublisher, ConnectsToABrokerThatStartsLater) {
  SKIP_WITHOUT_MOSQUITTO();
  MosquittoBroker broker;
  // The port is known before the broker runs, so the publisher first finds nothing listening
  // there.
  broker.ChoosePort();
  BrokerPublisher publisher(QuickLimits());
  ASSERT_TRUE(publisher.Start(LocalConfig(broker.port())).ok());
  ASSERT_TRUE(WaitForLink(publisher, BrokerLink::kDisconnected));
  EXPECT_FALSE(publisher.State().reason.empty());
  ASSERT_TRUE(publisher.Publish("orvanto/L3-A/pane2", "waited", true).ok());
  // While disconnected, the message waits in the queue.
  EXPECT_EQ(publisher.Counts().queued, 1u);

  ASSERT_TRUE(broker.Start());
  ASSERT_TRUE(WaitForLink(publisher, BrokerLink::kConnected));
  TestSubscriber later;
  ASSERT_TRUE(later.Subscribe(broker.port(), "orvanto/#"));
  ASSERT_TRUE(WaitUntil([&] { return !later.Messages().empty(); }));
  EXPECT_EQ(later.Messages()[0].payload, "waited");
}

TEST(BrokerPublisher, SignsInWithUserAndPassword) {
  SKIP_WITHOUT_MOSQUITTO();
  if (access(testing::kMosquittoPasswdPath, X_OK) != 0) GTEST_SKIP() << "no mosquitto_passwd";
  const std::string kUser = "station";
  const std::string kPassword = "S3cret-Pa55word";
  MosquittoBroker broker;
  ASSERT_TRUE(broker.RequirePassword(kUser, kPassword));
  ASSERT_TRUE(broker.Start());

  struct Case {
    std::string user;
    std::string password;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {kUser, kPassword, true},
      {kUser, "Wr0ng-Pa55word", false},
      {kUser, "", false},
      {"", "", false},
  };
  // Each case uses a fresh publisher. The refused cases are a wrong password, an empty password
  // and an empty user.
  for (const Case& c : cases) {
    SCOPED_TRACE("user '" + c.user + "' password '" + c.password + "'");
    BrokerConfig config = LocalConfig(broker.port());
    config.user = c.user;
    config.password = c.password;
    BrokerPublisher publisher(QuickLimits());
    ASSERT_TRUE(publisher.Start(config).ok());
    const BrokerLink expected = c.accepted ? BrokerLink::kConnected : BrokerLink::kDisconnected;
    ASSERT_TRUE(WaitForLink(publisher, expected));
    const BrokerState state = publisher.State();
    if (!c.accepted) {
      // The broker's refusal, not the lost connection that follows it.
      EXPECT_EQ(state.reason, mosquitto_connack_string(CONNACK_REFUSED_NOT_AUTHORIZED));
      // Neither the broker's password nor the one tried may appear in the reason.
      EXPECT_EQ(state.reason.find(kPassword), std::string::npos) << state.reason;
      // An empty string is found at position 0 of any string, so this check only makes sense for a
      // non-empty password.
      if (!c.password.empty()) {
        EXPECT_EQ(state.reason.find(c.password), std::string::npos) << state.reason;
      }
    }
    // Each publisher records one change, the expected link, and no flip-flop between states.
    EXPECT_EQ(DrainChanges(publisher), std::vector<BrokerLink>{expected});
  }
}

// A certificate authority, and a certificate for 127.0.0.1 signed by it.
bool MakeAuthority(const std::filesystem::path& folder, const std::string& name) {
  const std::filesystem::path log = folder / "openssl.log";
  // openssl req -x509 makes a self-signed EC P-256 certificate valid for 2 days with an
  // unencrypted key (-nodes), saved as <name>.pem and <name>.key in the folder. RunProgram is
  // given openssl.log as its log.
  return testing::RunProgram(
      {testing::kOpensslPath, "req", "-x509", "-newkey", "ec", "-pkeyopt",
       "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj", "/CN=" + name, "-keyout",
       (folder / (name + ".key")).string(), "-out", (folder / (name + ".pem")).string()},
      log);
}
bool MakeServerCertificate(const std::filesystem::path& folder, const std::string& authority) {
  const std::filesystem::path log = folder / "openssl.log";
  const std::filesystem::path extensions = folder / "server.ext";
  // The temporary ofstream is flushed and closed at the end of this statement, before openssl
  // reads the file through -extfile. TLS clients match an IP they dial against a subjectAltName IP
  // entry, not the CN.
  std::ofstream(extensions) << "subjectAltName=IP:127.0.0.1\n";
  // The first command makes a key and a certificate request. The second signs that request with
  // the authority's key, with serial 1. && runs the signing only when the request was made.
  return testing::RunProgram(
             {testing::kOpensslPath, "req", "-newkey", "ec", "-pkeyopt",
              "ec_paramgen_curve:prime256v1", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
              (folder / "server.key").string(), "-out", (folder / "server.csr").string()},
             log) &&
         testing::RunProgram(
             {testing::kOpensslPath, "x509", "-req", "-days", "2", "-in",
              (folder / "server.csr").string(), "-CA", (folder / (authority + ".pem")).string(),
              "-CAkey", (folder / (authority + ".key")).string(), "-set_serial", "1", "-extfile",
              extensions.string(), "-out", (folder / "server.pem").string()},
             log);
}

TEST(BrokerPublisher, TrustsOnlyABrokerSignedByItsAuthority) {
  SKIP_WITHOUT_MOSQUITTO();
  if (access(testing::kOpensslPath, X_OK) != 0) GTEST_SKIP() << "no openssl to make certificates";
  MosquittoBroker broker;
  const std::filesystem::path folder = broker.folder();
  ASSERT_TRUE(MakeAuthority(folder, "plant-ca"));
  // other-ca did not sign the server certificate, so a publisher that trusts only it must fail to
  // connect.
  ASSERT_TRUE(MakeAuthority(folder, "other-ca"));
  ASSERT_TRUE(MakeServerCertificate(folder, "plant-ca"));
  broker.UseTls(folder / "plant-ca.pem", folder / "server.pem", folder / "server.key");
  ASSERT_TRUE(broker.Start());

  struct Case {
    const char* authority;
    BrokerLink link;
  };
  for (const Case& c :
       {Case{"plant-ca", BrokerLink::kConnected}, Case{"other-ca", BrokerLink::kDisconnected}}) {
    SCOPED_TRACE(c.authority);
    BrokerConfig config = LocalConfig(broker.port());
    config.tls = true;
    // caFile alone decides which authority the publisher trusts for this case.
    config.caFile = (folder / (std::string(c.authority) + ".pem")).string();
    BrokerPublisher publisher(QuickLimits());
    ASSERT_TRUE(publisher.Start(config).ok());
    // The reason is printed if the expected link never comes.
    ASSERT_TRUE(WaitForLink(publisher, c.link)) << publisher.State().reason;
    if (c.link == BrokerLink::kConnected) {
      ASSERT_TRUE(publisher.Publish("orvanto/L3-A/pane1", "over TLS", true).ok());
      EXPECT_TRUE(WaitUntil([&] { return publisher.Counts().acknowledged == 1; }));
    } else {
      EXPECT_FALSE(publisher.State().reason.empty());
    }
  }
}

// No broker is needed: each refused configuration fails in Start, and the link stays kOff.
TEST(BrokerPublisher, RefusesSettingsItCannotUse) {
  struct Case {
    const char* name;
    void (*change)(BrokerConfig&);
    StatusCode code;
  };
  const std::vector<Case> cases = {
      {"no host", [](BrokerConfig& c) { c.host.clear(); }, StatusCode::InvalidArgument},
      {"port 0", [](BrokerConfig& c) { c.port = 0; }, StatusCode::InvalidArgument},
      {"port 65536", [](BrokerConfig& c) { c.port = 65536; }, StatusCode::InvalidArgument},
      {"TLS without CA file", [](BrokerConfig& c) { c.tls = true; }, StatusCode::InvalidArgument},
      {"TLS with a missing CA file",
       [](BrokerConfig& c) {
         c.tls = true;
         // A CA file that cannot be opened is reported as FileOpenFailed rather than
         // InvalidArgument.
         c.caFile = "/nonexistent/orvanto-ca.pem";
       },
       StatusCode::FileOpenFailed},
  };
  for (const Case& c : cases) {
    BrokerConfig config = LocalConfig(1883);
    c.change(config);
    BrokerPublisher publisher;
    EXPECT_EQ(publisher.Start(config).code(), c.code) << c.name;
    EXPECT_EQ(publisher.State().link, BrokerLink::kOff) << c.name;
  }

  // For a disabled publisher, Start and Publish both return ok, but nothing is queued: the message
  // is dropped quietly.
  BrokerConfig off = LocalConfig(1883);
  off.enabled = false;
  BrokerPublisher publisher;
  EXPECT_TRUE(publisher.Start(off).ok());
  EXPECT_EQ(publisher.State().link, BrokerLink::kOff);
  EXPECT_TRUE(publisher.Publish("orvanto/L3-A/pane1", "dropped", true).ok());
  EXPECT_EQ(publisher.Counts().queued, 0u);
}

TEST(BrokerPublisher, RefusesTopicsTheBrokerWouldNotTake) {
  BrokerPublisher publisher;
  // These are the kinds of topic PaneTopic also refuses: empty, wildcards, an embedded NUL,
  // invalid UTF-8 and more than 65535 bytes. Publish checks them even before Start, and still
  // accepts a valid topic then.
  const std::vector<std::string> topics = {
      "",
      "orvanto/+/pane1",
      "orvanto/#",
      std::string("orvanto/\0/pane1", 16),
      "orvanto/\xFF",
      std::string(70000, 'a'),
  };
  for (const std::string& topic : topics) {
    EXPECT_EQ(publisher.Publish(topic, "x", true).code(), StatusCode::InvalidArgument) << topic;
  }
  EXPECT_TRUE(publisher.Publish("orvanto/L3-A/pane1", "x", true).ok());
}

}  // namespace
}  // namespace orvanto::platform
