#pragma once
// Test helpers: a real mosquitto broker in a child process on a free local
// port, and a libmosquitto subscriber that records what it receives. The
// broker is killed (by its process id, nothing else) when the test ends,
// whether it passed or not, and with the test process if that dies.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct mosquitto;

namespace orvanto::platform::testing {

inline constexpr const char* kMosquittoPath = "/usr/sbin/mosquitto";
inline constexpr const char* kMosquittoPasswdPath = "/usr/bin/mosquitto_passwd";
inline constexpr const char* kOpensslPath = "/usr/bin/openssl";

// Runs a program (full path first) and waits for it; whether it exited 0.
// Its output goes to `log`.
bool RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& log);

// Polls `done` every 20 ms, at most 10 s; whether it became true. For
// outcomes that take a network round trip, never for measuring time.
bool WaitUntil(const std::function<bool()>& done);

class MosquittoBroker {
 public:
  MosquittoBroker();
  ~MosquittoBroker();
  MosquittoBroker(const MosquittoBroker&) = delete;
  MosquittoBroker& operator=(const MosquittoBroker&) = delete;

  // Accepts only this user with this password from now on (made with
  // mosquitto_passwd); before the first Start.
  bool RequirePassword(const std::string& user, const std::string& password);
  // Speaks TLS only, with this certificate signed by this authority; before
  // the first Start.
  void UseTls(const std::filesystem::path& caFile, const std::filesystem::path& certFile,
              const std::filesystem::path& keyFile);

  // Starts the broker and waits until it accepts connections. The first
  // start picks a free port; later starts use the same one.
  bool Start();
  // Kills the broker and waits for its end.
  void Kill();
  // Picks a free port without starting the broker on it.
  void ChoosePort();

  int port() const { return port_; }
  bool running() const { return pid_ > 0; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  bool StartOnce();

  std::filesystem::path folder_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string passwordFile_;
  std::string tlsLines_;
};

struct Received {
  std::string topic;
  std::string payload;
  bool retain = false;
};

class TestSubscriber {
 public:
  TestSubscriber();
  ~TestSubscriber();
  TestSubscriber(const TestSubscriber&) = delete;
  TestSubscriber& operator=(const TestSubscriber&) = delete;

  // Connects, subscribes (QoS 1) and waits for the broker's confirmation.
  bool Subscribe(int port, const std::string& filter, const std::string& user = {},
                 const std::string& password = {});
  std::vector<Received> Messages() const;

 private:
  mosquitto* mosq_ = nullptr;
  bool looping_ = false;
  mutable std::mutex mutex_;
  bool subscribed_ = false;
  std::vector<Received> messages_;
};

}  // namespace orvanto::platform::testing
