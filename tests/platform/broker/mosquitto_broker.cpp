/*
 * Runs a mosquitto broker as a child process for tests, and a libmosquitto client that records
 * what it receives. MosquittoBroker makes a temporary folder when constructed. RequirePassword and
 * UseTls only store settings, which StartOnce writes into a config file in that folder. StartOnce
 * then spawns the broker and polls until its loopback port accepts a connection or the child
 * exits. Kill and the destructor end and reap the child by its process id, and the destructor
 * removes the folder. TestSubscriber starts the library's network thread; callbacks on that thread
 * and Messages share its recorded state under one mutex.
 */
#include "mosquitto_broker.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <thread>

namespace orvanto::platform::testing {

namespace {

// Runs a program with these arguments in a child; the child's output goes
// to `log`. Returns the child's id, or -1.
pid_t Spawn(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
  // The char pointers point into the strings of `arguments`, which stay alive through fork and
  // execv. execv also needs the null entry pushed after them.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The parent's id is taken before fork so the child can compare it once the death signal is set.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: dies with the test process, writes to the log.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died between fork and prctl, the death signal would never come. A changed parent
  // id reveals that case, so the child ends instead of running on without its test.
  if (getppid() != parent) _exit(126);
  // If the log cannot be opened, the child keeps the inherited output instead of failing.
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (out >= 0) {
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    close(out);
  }
  // execv only returns on failure; status 127 then makes RunProgram report false.
  execv(argv[0], argv.data());
  _exit(127);
}

bool Accepts(int port) {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  if (sock < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected =
      connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(sock);
  return connected;
}

// call_once makes mosquitto_lib_init run once per process, even when subscribers are created on
// several threads.
void InitLibraryOnce() {
  static std::once_flag ready;
  std::call_once(ready, [] { mosquitto_lib_init(); });
}

}  // namespace

// 500 polls 20 ms apart give about 10 s. The final check after the loop still counts a result that
// arrived during the last sleep.
bool WaitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

MosquittoBroker::MosquittoBroker() {
  // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable string. On
  // failure folder_ stays empty and StartOnce refuses to start.
  std::string pattern = (std::filesystem::temp_directory_path() / "orvanto-broker-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
}

MosquittoBroker::~MosquittoBroker() {
  // The broker is killed first so it no longer writes into the folder being removed. The
  // error_code overload keeps remove_all from throwing in a destructor.
  Kill();
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

// Binding to port 0 makes the kernel assign a free port, which getsockname reads back. The socket
// is then closed, so the port is only probably still free. On any failure port_ keeps its previous
// value.
void MosquittoBroker::ChoosePort() {
  const int sock = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (sock >= 0 && bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port_ = ntohs(address.sin_port);
  }
  if (sock >= 0) close(sock);
}

bool RunProgram(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
  const pid_t pid = Spawn(arguments, log);
  int status = 0;
  // Only a normal exit with status 0 is success. A failed fork or waitpid, a signal, or a failed
  // exec (127) all give false.
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool MosquittoBroker::RequirePassword(const std::string& user, const std::string& password) {
  const std::filesystem::path file = folder_ / "passwords";
  // -c creates the file anew, so it holds only this user; -b takes the password from the
  // arguments.
  if (!RunProgram({kMosquittoPasswdPath, "-c", "-b", file.string(), user, password},
                  folder_ / "mosquitto_passwd.log")) {
    return false;
  }
  passwordFile_ = file.string();
  return true;
}

void MosquittoBroker::UseTls(const std::filesystem::path& caFile,
                             const std::filesystem::path& certFile,
                             const std::filesystem::path& keyFile) {
  tlsLines_ = "cafile " + caFile.string() + "\ncertfile " + certFile.string() + "\nkeyfile " +
              keyFile.string() + "\n";
}

bool MosquittoBroker::Start() {
  // An already chosen port is kept so restarts reuse it, with a single attempt; otherwise up to
  // five fresh ports are tried.
  if (port_ != 0) return StartOnce();
  // Another process may take the chosen port before the broker does.
  for (int attempt = 0; attempt < 5; ++attempt) {
    ChoosePort();
    if (StartOnce()) return true;
  }
  return false;
}

bool MosquittoBroker::StartOnce() {
  // Refuses while a child is already running, and without a folder or a port.
  if (running() || folder_.empty() || port_ == 0) return false;
  const std::filesystem::path config = folder_ / "mosquitto.conf";
  {
    // Truncated on every start, so each start writes the current password and TLS settings. The
    // block closes the file before the broker is spawned to read it.
    std::ofstream out(config, std::ios::trunc);
    out << "listener " << port_ << " 127.0.0.1\n";
    out << "allow_anonymous " << (passwordFile_.empty() ? "true" : "false") << "\n";
    if (!passwordFile_.empty()) out << "password_file " << passwordFile_ << "\n";
    out << "persistence false\n";
    out << tlsLines_;
    // Started by root, the broker would change to its own user, which
    // cannot read the test's folder.
    if (geteuid() == 0) out << "user root\n";
    if (!out) return false;
  }
  pid_ = Spawn({kMosquittoPath, "-c", config.string()}, folder_ / "mosquitto.log");
  if (pid_ < 0) return false;
  bool exited = false;
  // Each poll reaps the child without blocking. If the broker exits, for example over a bad config
  // or a taken port, the wait ends at once instead of after 10 s.
  const bool ready = WaitUntil([&] {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) exited = true;
    return exited || Accepts(port_);
  });
  // An exited child is already reaped, so pid_ is cleared before Kill; otherwise Kill would signal
  // and wait on a stale id.
  if (exited) pid_ = -1;
  if (!ready || exited) {
    Kill();
    return false;
  }
  return true;
}

void MosquittoBroker::Kill() {
  // pid_ is -1 when no child runs, so Kill may be called repeatedly.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // Reaping leaves no zombie and frees the port before a restart.
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

TestSubscriber::TestSubscriber() {
  InitLibraryOnce();
  // A null id lets the library pick a client id. `this` is the user data handed to both callbacks,
  // which is one reason copying is deleted.
  mosq_ = mosquitto_new(nullptr, true, this);
  mosquitto_message_callback_set(
      mosq_, [](mosquitto*, void* self, const mosquitto_message* message) {
        auto& subscriber = *static_cast<TestSubscriber*>(self);
        std::lock_guard lock(subscriber.mutex_);
        subscriber.messages_.push_back({message->topic,
                                        std::string(static_cast<const char*>(message->payload),
                                                    static_cast<std::size_t>(message->payloadlen)),
                                        message->retain});
      });
  // The broker's subscribe acknowledgement sets the flag that Subscribe waits on.
  mosquitto_subscribe_callback_set(mosq_, [](mosquitto*, void* self, int, int, const int*) {
    auto& subscriber = *static_cast<TestSubscriber*>(self);
    std::lock_guard lock(subscriber.mutex_);
    subscriber.subscribed_ = true;
  });
}

TestSubscriber::~TestSubscriber() {
  // The thread is stopped only if it was started. Disconnecting first lets loop_stop end without
  // forcing.
  if (looping_) {
    mosquitto_disconnect(mosq_);
    mosquitto_loop_stop(mosq_, false);
  }
  mosquitto_destroy(mosq_);
}

bool TestSubscriber::Subscribe(int port, const std::string& filter, const std::string& user,
                               const std::string& password) {
  if (mosq_ == nullptr) return false;
  // Credentials are set before connecting so that the connect sends them.
  if (!user.empty()) mosquitto_username_pw_set(mosq_, user.c_str(), password.c_str());
  if (mosquitto_connect(mosq_, "127.0.0.1", port, 30) != MOSQ_ERR_SUCCESS) return false;
  if (mosquitto_loop_start(mosq_) != MOSQ_ERR_SUCCESS) return false;
  // Set before subscribing, so the destructor stops the thread even if the subscribe call fails.
  looping_ = true;
  if (mosquitto_subscribe(mosq_, nullptr, filter.c_str(), 1) != MOSQ_ERR_SUCCESS) return false;
  return WaitUntil([this] {
    std::lock_guard lock(mutex_);
    return subscribed_;
  });
}

std::vector<Received> TestSubscriber::Messages() const {
  std::lock_guard lock(mutex_);
  // Returns a copy taken under the lock, so callers can read it while the callback goes on
  // appending.
  return messages_;
}

}  // namespace orvanto::platform::testing
