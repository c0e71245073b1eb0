// Simulated UVC cameras behind libudev and the V4L2 character devices; see
// fake_uvc.h. Loaded with LD_PRELOAD, so every symbol here replaces the
// system's for the whole process: the udev functions always (an empty
// listing without configuration), the file calls only for /dev/videoN of a
// configured camera and for the descriptors handed out for them.
//
// A camera's descriptor is a real eventfd, so that fstat, fcntl and close
// work on it; its buffers are memfds that the caller maps for real.

#include "fake_uvc.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <libudev.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <stdarg.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/camera/uvc_jpeg.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frame intervals are whole counts of 100 ns, so 30 fps becomes 10,000,000 / 30 = 333333 after
// truncation. The same 333333 is the fallback interval used throughout.
constexpr std::int64_t kUnitsPerSecond = 10'000'000;  // intervals in 100-ns units
// Only descriptor numbers below this bound can be faked. gFakeFd has exactly this many slots, and
// FakeOpen closes any higher eventfd and fails with EMFILE.
constexpr int kMaxFd = 65536;
constexpr std::uint32_t kTestPatternMenu = V4L2_CID_USER_BASE + 0x10f0;

// ---------------------------------------------------------------------------
// The system's own functions.

template <typename F>
F Real(const char* name) {
  // RTLD_NEXT finds the next definition after this library in lookup order, which is the one this
  // preload hides.
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Each Real* wrapper resolves its symbol once, on first use, into a function-local static. open
// and ioctl are variadic in the C library, so they are called through variadic pointer types with
// the extra argument always passed.
int RealOpen(const char* path, int flags, mode_t mode) {
  static auto f = Real<int (*)(const char*, int, ...)>("open");
  return f(path, flags, mode);
}
int RealClose(int fd) {
  static auto f = Real<int (*)(int)>("close");
  return f(fd);
}
int RealIoctl(int fd, unsigned long request, void* arg) {
  static auto f = Real<int (*)(int, unsigned long, ...)>("ioctl");
  return f(fd, request, arg);
}
int RealPoll(pollfd* fds, nfds_t n, int timeout) {
  static auto f = Real<int (*)(pollfd*, nfds_t, int)>("poll");
  return f(fds, n, timeout);
}
void* RealMmap(void* addr, size_t len, int prot, int flags, int fd, off_t offset) {
  static auto f = Real<void* (*)(void*, size_t, int, int, int, off_t)>("mmap");
  return f(addr, len, prot, flags, fd, offset);
}
int RealMunmap(void* addr, size_t len) {
  static auto f = Real<int (*)(void*, size_t)>("munmap");
  return f(addr, len);
}
// Six arguments are always forwarded; the kernel ignores the ones a given call number does not
// take.
long RealSyscall(long n, long a, long b, long c, long d, long e, long f) {
  static auto fn = Real<long (*)(long, ...)>("syscall");
  return fn(n, a, b, c, d, e, f);
}

// ---------------------------------------------------------------------------
// Cameras.

struct FrameSize {
  int width = 0;
  int height = 0;
  std::vector<std::int64_t> intervals;  // shortest first
};

// Sizes keep the order of the configuration text, and that is also the order ENUM_FRAMESIZES
// reports them in.
struct Format {
  std::uint32_t fourcc = 0;
  std::vector<FrameSize> sizes;
};

// query is what QUERYCTRL hands out, with INACTIVE added at query time. value is what G_CTRL
// returns and what S_CTRL stores after validation.
struct Control {
  v4l2_queryctrl query{};
  std::int32_t value = 0;
  std::vector<std::pair<std::int32_t, std::string>> menu;  // the valid items only
  std::uint32_t heldBy = 0;      // automatic mode that holds this control, 0 when none
  std::int32_t manualValue = 0;  // value of heldBy that lets this control act
};

// A simulated device, kept in State::cameras under its node number. It outlives any descriptor
// opened on it, so format, controls, test switches and counters carry across opens and closes.
struct Camera {
  int node = 0;
  // The defaults repeat those of Configure. They are printed as four hex digits into the udev
  // idVendor and idProduct attributes.
  unsigned vendor = 0x0e96;
  unsigned product = 0xa001;
  std::string port;
  std::string name = "Fake UVC Camera";
  std::vector<Format> formats;
  std::uint32_t fourcc = 0;
  int width = 0;
  int height = 0;
  std::int64_t interval = 333333;
  std::vector<Control> controls;
  bool plugged = true;
  // Test switches, all set through SetSwitch. busy makes format, buffer and stream changes fail
  // with EBUSY. denied makes open fail with EACCES. stall stops frames from being produced. stuck
  // delays every ioctl except the buffer-queue ones. noIntervals makes interval enumeration and
  // the PARM calls fail with ENOTTY.
  bool busy = false;
  bool denied = false;
  bool stall = false;
  bool stuck = false;
  bool noIntervals = false;
  // What the read path meets (see fake_uvc.h).
  bool hangup = false;
  bool pollErr = false;
  long damaged = 0;    // frames still to be lost with EIO
  long errorFlag = 0;  // frames still to be handed out flagged
  // These two make DQBUF and QBUF fail with ENODEV.
  bool dqbufGone = false;
  bool qbufGone = false;
  // Holds the format and interval chosen by Configure. SetSwitch restores them when the camera is
  // plugged back in.
  struct {
    std::uint32_t fourcc;
    int width, height;
    std::int64_t interval;
  } initial{};     // the format after power-up
  int owner = -1;  // descriptor that holds the buffers
  // True between a successful STREAMON and STREAMOFF, an unplug, or the owner's close.
  bool streaming = false;
  // frames counts pictures delivered by DQBUF, not the ones lost with EIO. changes counts the
  // calls that go through Changed. fake_uvc_get reads both.
  long frames = 0;
  long changes = 0;
  long controlReads = 0;  // QUERYCTRL and G_CTRL calls
  // A cache of rendered frames keyed by (fourcc, width, height, brightness), filled by Picture.
  std::map<std::tuple<std::uint32_t, int, int, int>, std::vector<std::uint8_t>> pictures;
};

// Each buffer is backed by a memfd. data is the fake's own mapping, through which DQBUF writes the
// picture. length is ImageSize of the format current at REQBUFS time.
struct Buffer {
  int memfd = -1;
  std::uint8_t* data = nullptr;
  std::size_t length = 0;
  int mappings = 0;  // the caller's mappings; QUERYBUF reports MAPPED while any
  // True from QBUF until the frame that fills the buffer.
  bool queued = false;
  std::uint32_t bytesused = 0;
  // Holds the handle's frameNo at the moment the buffer was filled.
  std::uint32_t sequence = 0;
};

// Per-descriptor state, kept in State::handles under the descriptor number. Buffers belong to the
// handle, not the camera, and are freed on close or on the next REQBUFS.
struct Handle {
  int node = 0;
  bool nonblocking = false;
  std::vector<Buffer> buffers;
  // queued holds buffer indices in QBUF order; Advance fills them from the front. done holds
  // filled indices until DQBUF takes them.
  std::deque<std::uint32_t> queued;
  std::deque<std::uint32_t> done;
  // The time of the next frame. STREAMON sets it one interval ahead.
  Clock::time_point nextDue;
  // Counts every due frame, including those dropped for lack of a queued buffer, so the sequence
  // numbers handed out jump over drops.
  std::uint32_t frameNo = 0;
};

// One pending monitor event. node and port are copied so that a device can still be built after
// the camera entry is gone.
struct Event {
  std::string action;
  int node = 0;
  std::string port;
};

}  // namespace

// The libudev types hold only what this fake needs. Each is reference-counted and deleted when its
// count reaches zero.
struct udev {
  int refs = 1;
};
// Entries form a singly linked list through next, the way libudev callers walk them.
struct udev_list_entry {
  std::string name;
  udev_list_entry* next = nullptr;
};
struct udev_enumerate {
  udev* owner = nullptr;
  int refs = 1;
  std::vector<std::string> subsystems;
  // unique_ptr keeps each entry's address fixed while the vector grows, which the next pointers
  // rely on.
  std::vector<std::unique_ptr<udev_list_entry>> entries;
};
struct udev_device {
  udev* owner = nullptr;
  int refs = 1;
  // Fields that are never set stay empty, and the accessors turn empty into NULL.
  std::string syspath, sysname, subsystem, devtype, devnode, action;
  std::map<std::string, std::string> attrs, props;
  udev_device* parent = nullptr;  // owned by the child, as libudev does
};
struct udev_monitor {
  udev* owner = nullptr;
  int refs = 1;
  int fd = -1;
  // Filled by Announce and drained by udev_monitor_receive_device.
  std::deque<Event> events;
};

namespace {

// All mutable state of the fake. m guards every field, including the monitors' event queues.
struct State {
  std::mutex m;
  // Set once configuration has been attempted, by EnsureLoaded or by Configure.
  bool loaded = false;
  std::map<int, Camera> cameras;
  long long busBudget = 0;  // bytes per second for all streams; 0 is unlimited
  // Holds an entry for each fake descriptor opened and not yet closed.
  std::map<int, Handle> handles;
  // The caller's mappings of buffers: address -> (descriptor, buffer).
  std::map<const void*, std::pair<int, std::size_t>> mappings;
  // Every live monitor; Announce queues each event to all of them.
  std::vector<udev_monitor*> monitors;
  std::string logFile;
};

// The State is allocated and never deleted, so no exit-time destructor tears it down while the
// exported calls can still run.
State& S() {
  static State* s = new State;  // used until the very end of the process
  return *s;
}

// One flag per descriptor number. close, ioctl, mmap and poll read it without the lock to decide
// whether a call is faked.
std::atomic<bool> gFakeFd[kMaxFd];
// When this is zero, poll skips scanning its array for fake descriptors.
std::atomic<int> gFakeCount{0};
// Every munmap in the process passes through here; this count lets it skip the lock while no
// camera buffer is mapped.
std::atomic<int> gMappingCount{0};  // entries of State::mappings

// The argument is a long so that raw syscall arguments can be tested before narrowing. Negative
// and out-of-range numbers are never fake.
bool IsFake(long fd) {
  return fd >= 0 && fd < kMaxFd && gFakeFd[fd].load(std::memory_order_relaxed);
}

// Sets errno and returns -1, the C-library convention every fake call follows.
int Fail(int err) {
  errno = err;
  return -1;
}

// Any text that is not exactly four characters gives 0, which ParseFormats treats as unusable.
// v4l2_fourcc puts the first character in the lowest byte.
std::uint32_t Fourcc(const std::string& s) {
  if (s.size() != 4) return 0;
  return v4l2_fourcc(s[0], s[1], s[2], s[3]);
}

// Only MJPEG counts as compressed. This drives the COMPRESSED flag, a bytesperline of 0, and the
// quarter-byte-per-pixel bus estimate.
bool Compressed(std::uint32_t fourcc) { return fourcc == V4L2_PIX_FMT_MJPEG; }

// Every fourcc other than the two named ones is described as "Raw".
const char* Description(std::uint32_t fourcc) {
  switch (fourcc) {
    case V4L2_PIX_FMT_MJPEG:
      return "Motion-JPEG";
    case V4L2_PIX_FMT_YUYV:
      return "YUYV 4:2:2";
    default:
      return "Raw";
  }
}

// Compressed formats report 0 bytes per line. Every other format is taken as two bytes per pixel,
// so a width of 640 gives 1280.
std::uint32_t BytesPerLine(std::uint32_t fourcc, int width) {
  return Compressed(fourcc) ? 0 : static_cast<std::uint32_t>(width * 2);
}

// Two bytes per pixel for every format, so 640x480 gives 614400. A JPEG frame is copied into a
// buffer of this size and truncated if it is longer.
std::uint32_t ImageSize(std::uint32_t fourcc, int width, int height) {
  (void)fourcc;
  return static_cast<std::uint32_t>(width * height * 2);
}

// "MJPG:640x480@30/15,1280x1024@30;YUYV:640x480@30"
std::vector<Format> ParseFormats(const std::string& text) {
  std::string spec = text;
  if (spec == "hd") {
    spec =
        "MJPG:640x480@30/15/10,800x600@30/15/10,1280x720@30/15/10,1280x1024@30/15/10,"
        "1600x1200@15/10;YUYV:640x480@30/15/10,800x600@20/15/10,1280x1024@7.5/5";
  } else if (spec == "std") {
    spec = "YUYV:320x240@30/15,640x480@30/15;MJPG:640x480@30/15";
  }
  std::vector<Format> formats;
  std::stringstream all(spec);
  std::string one;
  while (std::getline(all, one, ';')) {
    std::size_t colon = one.find(':');
    if (colon == std::string::npos) continue;
    Format f;
    f.fourcc = Fourcc(one.substr(0, colon));
    std::stringstream sizes(one.substr(colon + 1));
    std::string size;
    while (std::getline(sizes, size, ',')) {
      FrameSize fs;
      std::size_t at = size.find('@');
      // %dx%d stops at '@', so the rate list after it is parsed separately.
      if (std::sscanf(size.c_str(), "%dx%d", &fs.width, &fs.height) != 2) continue;
      if (at != std::string::npos) {
        std::stringstream rates(size.substr(at + 1));
        std::string rate;
        while (std::getline(rates, rate, '/')) {
          double fps = std::atof(rate.c_str());
          // The interval is truncated, so 15 fps gives 666666.67 -> 666666.
          if (fps > 0) fs.intervals.push_back(static_cast<std::int64_t>(kUnitsPerSecond / fps));
        }
      }
      // Sorted so that front() is the fastest rate. Configure and S_FMT both pick front() as the
      // default interval.
      std::sort(fs.intervals.begin(), fs.intervals.end());
      f.sizes.push_back(fs);
    }
    if (f.fourcc != 0 && !f.sizes.empty()) formats.push_back(f);
  }
  return formats;
}

// The current value starts at the default. snprintf truncates a long name to the size of
// query.name.
Control MakeControl(std::uint32_t id, std::uint32_t type, const char* name, std::int32_t lo,
                    std::int32_t hi, std::int32_t step, std::int32_t def) {
  Control c;
  c.query.id = id;
  c.query.type = type;
  std::snprintf(reinterpret_cast<char*>(c.query.name), sizeof c.query.name, "%s", name);
  c.query.minimum = lo;
  c.query.maximum = hi;
  c.query.step = step;
  c.query.default_value = def;
  c.value = def;
  return c;
}

// The controls of a typical UVC camera, with the automatic modes that hold
// exposure, white balance, gain and focus.
std::vector<Control> UvcControls(bool hugeMenu) {
  std::vector<Control> c;
  const std::uint32_t kInt = V4L2_CTRL_TYPE_INTEGER;
  const std::uint32_t kBool = V4L2_CTRL_TYPE_BOOLEAN;
  const std::uint32_t kMenu = V4L2_CTRL_TYPE_MENU;
  c.push_back(MakeControl(V4L2_CID_BRIGHTNESS, kInt, "Brightness", -64, 64, 1, 0));
  c.push_back(MakeControl(V4L2_CID_CONTRAST, kInt, "Contrast", 0, 255, 1, 128));
  c.push_back(MakeControl(V4L2_CID_SATURATION, kInt, "Saturation", 0, 255, 1, 128));
  c.push_back(MakeControl(V4L2_CID_HUE, kInt, "Hue", -180, 180, 1, 0));
  c.push_back(
      MakeControl(V4L2_CID_AUTO_WHITE_BALANCE, kBool, "White Balance, Automatic", 0, 1, 1, 1));
  c.push_back(MakeControl(V4L2_CID_GAMMA, kInt, "Gamma", 72, 500, 1, 100));
  c.push_back(MakeControl(V4L2_CID_AUTOGAIN, kBool, "Gain, Automatic", 0, 1, 1, 1));
  c.push_back(MakeControl(V4L2_CID_GAIN, kInt, "Gain", 0, 255, 1, 32));
  // manualValue stays 0, so Gain can be written only while AUTOGAIN is 0. With AUTOGAIN's default
  // of 1, Gain starts inactive.
  c.back().heldBy = V4L2_CID_AUTOGAIN;
  Control power =
      MakeControl(V4L2_CID_POWER_LINE_FREQUENCY, kMenu, "Power Line Frequency", 0, 2, 1, 1);
  power.menu = {{0, "Disabled"}, {1, "50 Hz"}, {2, "60 Hz"}};
  c.push_back(power);
  c.push_back(MakeControl(V4L2_CID_WHITE_BALANCE_TEMPERATURE, kInt, "White Balance Temperature",
                          2800, 6500, 10, 4600));
  // Temperature is writable only while automatic white balance is 0, and that mode defaults to 1.
  c.back().heldBy = V4L2_CID_AUTO_WHITE_BALANCE;
  c.push_back(MakeControl(V4L2_CID_SHARPNESS, kInt, "Sharpness", 0, 255, 1, 128));
  c.push_back(
      MakeControl(V4L2_CID_BACKLIGHT_COMPENSATION, kInt, "Backlight Compensation", 0, 2, 1, 1));
  // Only three items of the range 0..INT32_MAX are listed, so QUERYMENU fails with EINVAL for
  // every index from 3 upwards.
  if (hugeMenu) {
    // A driver's menu whose maximum is the largest 32-bit number.
    Control pattern = MakeControl(kTestPatternMenu, kMenu, "Test Pattern", 0, INT32_MAX, 1, 0);
    pattern.menu = {{0, "Off"}, {1, "Bars"}, {2, "Noise"}};
    c.push_back(pattern);
  }
  // The range is 0..3 but only manual and aperture priority are listed. S_CTRL accepts listed
  // values only, and QUERYMENU fails for the rest.
  Control exposureAuto = MakeControl(V4L2_CID_EXPOSURE_AUTO, kMenu, "Auto Exposure", 0, 3, 1,
                                     V4L2_EXPOSURE_APERTURE_PRIORITY);
  exposureAuto.menu = {{V4L2_EXPOSURE_MANUAL, "Manual Mode"},
                       {V4L2_EXPOSURE_APERTURE_PRIORITY, "Aperture Priority Mode"}};
  c.push_back(exposureAuto);
  c.push_back(
      MakeControl(V4L2_CID_EXPOSURE_ABSOLUTE, kInt, "Exposure Time, Absolute", 3, 2047, 1, 156));
  // Exposure is writable only while auto exposure is manual. The default, aperture priority,
  // leaves it inactive.
  c.back().heldBy = V4L2_CID_EXPOSURE_AUTO;
  c.back().manualValue = V4L2_EXPOSURE_MANUAL;
  c.push_back(MakeControl(V4L2_CID_FOCUS_ABSOLUTE, kInt, "Focus, Absolute", 0, 250, 5, 0));
  // Focus is held by FOCUS_AUTO, which is pushed after it. That works because Inactive looks the
  // mode up by id.
  c.back().heldBy = V4L2_CID_FOCUS_AUTO;
  c.push_back(MakeControl(V4L2_CID_FOCUS_AUTO, kBool, "Focus, Automatic Continuous", 0, 1, 1, 1));
  // Each control that another one names in heldBy gets the UPDATE flag, which tells callers that
  // changing it alters other controls' state. Here those are autogain, auto white balance, auto
  // exposure and auto focus.
  for (Control& control : c) {
    for (const Control& other : c) {
      if (other.heldBy == control.query.id) control.query.flags |= V4L2_CTRL_FLAG_UPDATE;
    }
  }
  // The controls must be sorted. QUERYCTRL with NEXT_CTRL returns the first control whose id is
  // above the one given, so an unsorted list would make enumeration skip controls.
  std::sort(c.begin(), c.end(),
            [](const Control& a, const Control& b) { return a.query.id < b.query.id; });
  return c;
}

// A linear search that returns null for an unknown id. The const overload below reuses it.
Control* FindControl(Camera& cam, std::uint32_t id) {
  for (Control& c : cam.controls) {
    if (c.query.id == id) return &c;
  }
  return nullptr;
}
const Control* FindControl(const Camera& cam, std::uint32_t id) {
  return FindControl(const_cast<Camera&>(cam), id);
}

// A held control is inactive whenever its mode's value differs from manualValue: Gain while
// autogain is 1, or exposure while auto exposure is aperture priority. A control with no mode, or
// whose mode is absent, is always active.
bool Inactive(Camera& cam, const Control& c) {
  if (c.heldBy == 0) return false;
  const Control* mode = FindControl(cam, c.heldBy);
  return mode && mode->value != c.manualValue;
}

const Format* FindFormat(const Camera& cam, std::uint32_t fourcc) {
  for (const Format& f : cam.formats) {
    if (f.fourcc == fourcc) return &f;
  }
  return nullptr;
}

// Only an exact width and height match is returned.
const FrameSize* FindSize(const Format& f, int width, int height) {
  for (const FrameSize& s : f.sizes) {
    if (s.width == width && s.height == height) return &s;
  }
  return nullptr;
}

// uvcvideo's choice: the size whose area differs least from the request.
const FrameSize& NearestSize(const Format& f, int width, int height) {
  const FrameSize* best = &f.sizes.front();
  long long bestD = -1;
  for (const FrameSize& s : f.sizes) {
    long long w = std::min(s.width, width);
    long long h = std::min(s.height, height);
    long long d = static_cast<long long>(s.width) * s.height +
                  static_cast<long long>(width) * height - 2 * w * h;
    if (bestD < 0 || d < bestD) {
      bestD = d;
      best = &s;
    }
  }
  return *best;
}

// An empty list yields 333333. Ties keep the earlier, shorter interval. With {333333, 666666,
// 1000000} and a wanted 500000, the distances are 166667 and 166666, so 666666 is chosen.
std::int64_t NearestInterval(const FrameSize& s, std::int64_t wanted) {
  if (s.intervals.empty()) return 333333;
  std::int64_t best = s.intervals.front();
  for (std::int64_t i : s.intervals) {
    if (std::llabs(i - wanted) < std::llabs(best - wanted)) best = i;
  }
  return best;
}

// The caller holds the lock. The pointer stays valid until Configure replaces the cameras.
Camera* FindCamera(int node) {
  auto it = S().cameras.find(node);
  return it == S().cameras.end() ? nullptr : &it->second;
}

// The file is opened and closed for each line, so it holds every line written so far even if the
// process ends abruptly. An empty path turns logging off.
void Log(const Camera& cam, const std::string& what) {
  if (S().logFile.empty()) return;
  if (FILE* f = std::fopen(S().logFile.c_str(), "a")) {
    std::fprintf(f, "video%d %s\n", cam.node, what.c_str());
    std::fclose(f);
  }
}

// Every call that changes camera state comes through here, and tests read the count back as
// "changes".
void Changed(Camera& cam, const std::string& what) {
  ++cam.changes;
  Log(cam, what);
}

std::string Value(const std::map<std::string, std::string>& kv, const std::string& key,
                  const std::string& fallback) {
  auto it = kv.find(key);
  return it == kv.end() ? fallback : it->second;
}

bool SetSwitch(Camera& cam, const std::string& key, long value);

// Parses one "bus budget=N" or "camera key=value ..." per line; blank lines and lines whose first
// word starts with '#' are skipped. Everything is built in locals and stored only at the end. A
// word without '=', an unknown line kind, or a camera without usable formats returns -1 and leaves
// the previous cameras in place. A repeated node replaces the earlier camera. The caller holds the
// lock.
int Configure(const std::string& text) {
  std::map<int, Camera> cameras;
  long long budget = 0;
  std::stringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::stringstream words(line);
    std::string kind;
    if (!(words >> kind) || kind[0] == '#') continue;
    std::map<std::string, std::string> kv;
    std::string word;
    while (words >> word) {
      std::size_t eq = word.find('=');
      if (eq == std::string::npos) return -1;
      kv[word.substr(0, eq)] = word.substr(eq + 1);
    }
    if (kind == "bus") {
      // The budget is in bytes per second; if absent it is 0, which means unlimited.
      budget = std::atoll(Value(kv, "budget", "0").c_str());
      continue;
    }
    if (kind != "camera") return -1;
    Camera cam;
    cam.node = std::atoi(Value(kv, "node", "0").c_str());
    cam.vendor =
        static_cast<unsigned>(std::strtoul(Value(kv, "vendor", "0e96").c_str(), nullptr, 16));
    cam.product =
        static_cast<unsigned>(std::strtoul(Value(kv, "product", "a001").c_str(), nullptr, 16));
    // The default port derives from the node, so node 0 gets "1-1". It appears in the syspath and
    // in bus_info.
    cam.port = Value(kv, "port", "1-" + std::to_string(cam.node + 1));
    cam.name = Value(kv, "name", "Fake_UVC_Camera");
    // Words are split on whitespace, so underscores stand for spaces: "Fake_UVC_Camera" becomes
    // "Fake UVC Camera".
    std::replace(cam.name.begin(), cam.name.end(), '_', ' ');
    cam.formats = ParseFormats(Value(kv, "formats", "hd"));
    if (cam.formats.empty()) return -1;
    // Like uvcvideo: the driver starts with its default format, here the
    // uncompressed one at 640 x 480 when offered.
    std::vector<Format> current = ParseFormats(Value(kv, "current", "YUYV:640x480@30"));
    // current uses the formats grammar. An unknown fourcc falls back to the first offered format,
    // and the size is snapped with NearestSize. With only "MJPG:1280x720@30" offered, the default
    // YUYV:640x480 becomes MJPG 1280x720. current[0].sizes[0] exists because ParseFormats drops
    // formats with no size.
    const Format* f = current.empty() ? nullptr : FindFormat(cam, current[0].fourcc);
    if (f == nullptr) f = &cam.formats.front();
    int w = current.empty() ? 0 : current[0].sizes[0].width;
    int h = current.empty() ? 0 : current[0].sizes[0].height;
    const FrameSize& s = NearestSize(*f, w, h);
    cam.fourcc = f->fourcc;
    cam.width = s.width;
    cam.height = s.height;
    // The interval starts at the size's fastest rate. If current names a rate, the nearest offered
    // interval to its fastest one is used instead.
    cam.interval = s.intervals.empty() ? 333333 : s.intervals.front();
    if (!current.empty() && !current[0].sizes[0].intervals.empty())
      cam.interval = NearestInterval(s, current[0].sizes[0].intervals.front());
    cam.initial = {cam.fourcc, cam.width, cam.height, cam.interval};
    cam.controls = UvcControls(std::atoi(Value(kv, "hugemenu", "0").c_str()) != 0);
    // These keys go through SetSwitch so that counts and on/off values follow one rule. plugged is
    // set directly below, because SetSwitch would announce an add or remove for a camera not yet
    // registered.
    for (const char* key : {"busy", "denied", "stall", "stuck", "nointervals", "hangup", "pollerr",
                            "damaged", "errorflag", "dqbufgone", "qbufgone"}) {
      if (kv.count(key)) SetSwitch(cam, key, std::atol(kv[key].c_str()));
    }
    if (kv.count("plugged")) cam.plugged = std::atoi(kv["plugged"].c_str()) != 0;
    cameras[cam.node] = std::move(cam);
  }
  // This replaces all cameras, with their counters and picture caches. Open handles keep their
  // node numbers and meet whatever camera now has that number.
  S().cameras = std::move(cameras);
  S().busBudget = budget;
  S().loaded = true;
  return 0;
}

// Reads the configuration file once; the caller holds the lock.
void EnsureLoaded() {
  if (S().loaded) return;
  // loaded is set before reading, so a missing variable or a bad file is not retried on every
  // call. Without the variable there are no cameras: udev lists stay empty and every file call is
  // passed through.
  S().loaded = true;
  if (const char* log = std::getenv("ORVANTO_FAKE_UVC_LOG")) S().logFile = log;
  const char* file = std::getenv("ORVANTO_FAKE_UVC");
  if (file == nullptr) return;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // On failure the cameras stay as they were, which on a first load means none.
  if (Configure(text.str()) != 0) std::fprintf(stderr, "fake_uvc: cannot read %s\n", file);
}

// "/dev/video3" -> 3 for a configured camera.
bool FakeNode(const char* path, int& node) {
  if (path == nullptr || std::strncmp(path, "/dev/video", 10) != 0) return false;
  const char* digits = path + 10;
  if (*digits < '0' || *digits > '9') return false;
  char* end = nullptr;
  long n = std::strtol(digits, &end, 10);
  if (*end != 0) return false;
  std::lock_guard lock(S().m);
  EnsureLoaded();
  if (!FindCamera(static_cast<int>(n))) return false;
  node = static_cast<int>(n);
  return true;
}

// ---------------------------------------------------------------------------
// udev events.

std::string SysPath(const Camera& cam) {
  return "/sys/devices/fake/usb1/" + cam.port + "/video4linux/video" + std::to_string(cam.node);
}

// Queues the event on every monitor and adds one to that monitor's eventfd. The eventfd is a
// semaphore, so each receive reads one count back and the descriptor stays readable while events
// wait. The caller holds the lock.
void Announce(const Camera& cam, const char* action) {
  for (udev_monitor* mon : S().monitors) {
    mon->events.push_back({action, cam.node, cam.port});
    std::uint64_t one = 1;
    ssize_t r = ::write(mon->fd, &one, sizeof one);
    (void)r;
  }
}

// Returns false for an unknown key. damaged and errorflag take value as a count; every other key
// treats any nonzero value as on.
bool SetSwitch(Camera& cam, const std::string& key, long value) {
  bool on = value != 0;
  if (key == "plugged") {
    // Setting the current plug state again sends no event.
    if (cam.plugged == on) return true;
    cam.plugged = on;
    // Unplugging stops streaming and drops ownership, but handles and buffers remain. Later ioctls
    // on those handles get ENODEV, and poll reports POLLERR|POLLHUP.
    if (!on) {
      cam.streaming = false;
      cam.owner = -1;
    } else {
      // Powered up again: the camera's own defaults.
      for (Control& c : cam.controls) c.value = c.query.default_value;
      cam.fourcc = cam.initial.fourcc;
      cam.width = cam.initial.width;
      cam.height = cam.initial.height;
      cam.interval = cam.initial.interval;
    }
    Announce(cam, on ? "add" : "remove");
  } else if (key == "busy") {
    cam.busy = on;
  } else if (key == "denied") {
    cam.denied = on;
  } else if (key == "stall") {
    cam.stall = on;
  } else if (key == "stuck") {
    cam.stuck = on;
  } else if (key == "nointervals") {
    cam.noIntervals = on;
  } else if (key == "hangup") {
    cam.hangup = on;
  } else if (key == "pollerr") {
    cam.pollErr = on;
  } else if (key == "damaged") {
    // Negative counts become 0.
    cam.damaged = std::max(0L, value);
  } else if (key == "errorflag") {
    cam.errorFlag = std::max(0L, value);
  } else if (key == "dqbufgone") {
    cam.dqbufGone = on;
  } else if (key == "qbufgone") {
    cam.qbufGone = on;
  } else {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Pictures.

// A gray wedge with the brightness control on it; the same for every frame.
std::vector<std::uint8_t> Luma(const Camera& cam, int width, int height) {
  const Control* b = FindControl(cam, V4L2_CID_BRIGHTNESS);
  int brightness = b ? b->value : 0;
  std::vector<std::uint8_t> y(static_cast<std::size_t>(width) * height);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      int v = 40 + c * 160 / width + r * 40 / height + brightness;
      y[static_cast<std::size_t>(r) * width + c] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
    }
  }
  return y;
}

// A UVC camera's JPEG of a gray picture.
std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& luma, int width, int height) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  return orvanto::test::EncodeUvcJpeg(width, height, 85, JCS_RGB, [&](int y) {
    const std::uint8_t* l = &luma[static_cast<std::size_t>(y) * width];
    for (int i = 0; i < width; ++i) row[3 * i] = row[3 * i + 1] = row[3 * i + 2] = l[i];
    return row.data();
  });
}

// Returns a reference into the cache. It stays valid until a later call clears the cache. A change
// of brightness renders a new picture because brightness is part of the key.
const std::vector<std::uint8_t>& Picture(Camera& cam) {
  const Control* b = FindControl(cam, V4L2_CID_BRIGHTNESS);
  auto key = std::make_tuple(cam.fourcc, cam.width, cam.height, b ? b->value : 0);
  auto it = cam.pictures.find(key);
  if (it != cam.pictures.end()) return it->second;
  std::vector<std::uint8_t> luma = Luma(cam, cam.width, cam.height);
  std::vector<std::uint8_t> bytes;
  if (cam.fourcc == V4L2_PIX_FMT_MJPEG) {
    bytes = EncodeJpeg(luma, cam.width, cam.height);
  } else {
    // YUYV stores luma in the even bytes and chroma in the odd bytes.
    bytes.resize(luma.size() * 2);
    for (std::size_t p = 0; p < luma.size(); ++p) {
      bytes[2 * p] = luma[p];
      bytes[2 * p + 1] = 128;  // U and V alternate: no colour
    }
  }
  // Once more than 8 pictures are held, the whole cache is dropped before inserting, so at most 9
  // are held at a time.
  if (cam.pictures.size() > 8) cam.pictures.clear();
  return cam.pictures[key] = std::move(bytes);
}

// ---------------------------------------------------------------------------
// Streaming.

double BytesPerSecond(const Camera& cam) {
  double perFrame =
      static_cast<double>(cam.width) * cam.height * (Compressed(cam.fourcc) ? 0.25 : 2);
  return perFrame * kUnitsPerSecond / static_cast<double>(cam.interval > 0 ? cam.interval : 333333);
}

// Unmaps the fake's own mapping and closes the memfds. A caller's mapping keeps its pages until it
// is unmapped. Both queues are emptied so that no stale index survives.
void FreeBuffers(Handle& h) {
  for (Buffer& b : h.buffers) {
    if (b.data) RealMunmap(b.data, b.length);
    if (b.memfd >= 0) RealClose(b.memfd);
  }
  h.buffers.clear();
  h.queued.clear();
  h.done.clear();
}

// 100 ns units times 100 gives nanoseconds, so 333333 becomes 33,333,300 ns.
std::chrono::nanoseconds IntervalOf(const Camera& cam) {
  return std::chrono::nanoseconds((cam.interval > 0 ? cam.interval : 333333) * 100);
}

// Frames that are due fill the oldest queued buffers; frames without a free
// buffer are dropped, as a camera does.
void Advance(Camera& cam, Handle& h, Clock::time_point now) {
  // Nothing advances while the camera is not streaming, is stalled or is unplugged. Frames resume
  // from where nextDue stood.
  if (!cam.streaming || cam.stall || !cam.plugged) return;
  auto interval = IntervalOf(cam);
  // If more than four intervals behind, for example after a long gap without poll or DQBUF, the
  // schedule resyncs to now minus one interval. The loop then emits exactly two frames instead of
  // a burst.
  if (now - h.nextDue > 4 * interval) h.nextDue = now - interval;
  // Each due tick bumps frameNo even when no buffer is queued. That frame is dropped, and the next
  // delivered sequence number shows the gap.
  while (h.nextDue <= now) {
    if (!h.queued.empty()) {
      std::uint32_t index = h.queued.front();
      h.queued.pop_front();
      Buffer& b = h.buffers[index];
      b.queued = false;
      b.sequence = h.frameNo;
      h.done.push_back(index);
    }
    ++h.frameNo;
    h.nextDue += std::chrono::duration_cast<Clock::duration>(interval);
  }
}

// The checks run in order: an unknown descriptor gives POLLNVAL; an unplugged camera gives
// POLLERR|POLLHUP; then hangup and pollErr; then not streaming, or another descriptor owning the
// stream, gives POLLERR. Otherwise it advances and reports readable when a filled buffer waits.
// untilNext is shortened to the next due frame only when a queued buffer will take it. The caller
// holds the lock.
short Readiness(int fd, Clock::time_point now, Clock::duration& untilNext) {
  auto& hs = S().handles;
  auto it = hs.find(fd);
  if (it == hs.end()) return POLLNVAL;
  Handle& h = it->second;
  Camera* cam = FindCamera(h.node);
  if (!cam || !cam->plugged) return POLLERR | POLLHUP;
  if (cam->hangup) return POLLHUP;
  if (cam->pollErr) return POLLERR;
  if (!cam->streaming || cam->owner != fd) return POLLERR;
  Advance(*cam, h, now);
  if (!h.done.empty()) return POLLIN | POLLRDNORM;
  if (!h.queued.empty() && !cam->stall) untilNext = std::min(untilNext, h.nextDue - now);
  return 0;
}

// ---------------------------------------------------------------------------
// The device calls.

int FakeOpen(int node, int flags) {
  std::lock_guard lock(S().m);
  Camera* cam = FindCamera(node);
  if (!cam || !cam->plugged) return Fail(ENOENT);
  if (cam->denied) return Fail(EACCES);
  int fd = eventfd(0, EFD_CLOEXEC | ((flags & O_NONBLOCK) ? EFD_NONBLOCK : 0));
  if (fd < 0) return -1;
  if (fd >= kMaxFd) {
    RealClose(fd);
    return Fail(EMFILE);
  }
  Handle h;
  h.node = node;
  h.nonblocking = (flags & O_NONBLOCK) != 0;
  S().handles[fd] = std::move(h);
  gFakeFd[fd] = true;
  ++gFakeCount;
  return fd;
}

// Closing the owner stops the stream and frees ownership. The fake flag is cleared under the lock
// before the real close, so the number is no longer taken for fake once the kernel can hand it out
// again.
int FakeClose(int fd) {
  {
    std::lock_guard lock(S().m);
    auto it = S().handles.find(fd);
    if (it != S().handles.end()) {
      Camera* cam = FindCamera(it->second.node);
      if (cam && cam->owner == fd) {
        cam->owner = -1;
        cam->streaming = false;
      }
      FreeBuffers(it->second);
      S().handles.erase(it);
    }
    gFakeFd[fd] = false;
    --gFakeCount;
  }
  return RealClose(fd);
}

// The structure is zeroed first, so every field not set below reads as 0.
void FillPix(const Camera& cam, v4l2_pix_format& pix) {
  pix = v4l2_pix_format{};
  pix.width = static_cast<__u32>(cam.width);
  pix.height = static_cast<__u32>(cam.height);
  pix.pixelformat = cam.fourcc;
  pix.field = V4L2_FIELD_NONE;
  pix.bytesperline = BytesPerLine(cam.fourcc, cam.width);
  pix.sizeimage = ImageSize(cam.fourcc, cam.width, cam.height);
  pix.colorspace = V4L2_COLORSPACE_SRGB;
}

// Reduces interval / 10,000,000 by their gcd. 1000000 gives 1/10, 666666 gives 333333/5000000, and
// 333333 stays 333333/10000000.
v4l2_fract Fraction(std::int64_t interval) {
  std::int64_t g = std::gcd(interval, kUnitsPerSecond);
  return {static_cast<__u32>(interval / g), static_cast<__u32>(kUnitsPerSecond / g)};
}

// These requests still get an answer on a stuck camera.
bool QueueIoctl(unsigned long request) {
  return request == VIDIOC_QBUF || request == VIDIOC_DQBUF || request == VIDIOC_QUERYBUF;
}

int ControlIoctl(Camera& cam, unsigned long request, void* arg) {
  switch (request) {
    case VIDIOC_QUERYCTRL: {
      ++cam.controlReads;
      auto* q = static_cast<v4l2_queryctrl*>(arg);
      // The flag bits are stripped to get the base id. With NEXT_CTRL, id 0 returns the lowest
      // control, and the highest id returns EINVAL, which ends the enumeration.
      std::uint32_t id = q->id & ~(V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND);
      const Control* found = nullptr;
      for (const Control& c : cam.controls) {
        if ((q->id & V4L2_CTRL_FLAG_NEXT_CTRL) ? c.query.id > id : c.query.id == id) {
          found = &c;
          break;
        }
      }
      if (!found) return Fail(EINVAL);
      *q = found->query;
      // INACTIVE is worked out at query time from the mode's current value, so it follows changes
      // to the automatic modes.
      if (Inactive(cam, *found)) q->flags |= V4L2_CTRL_FLAG_INACTIVE;
      return 0;
    }
    // Only listed items answer. Unlisted indices inside the range fail with EINVAL, so callers
    // must skip them.
    case VIDIOC_QUERYMENU: {
      auto* m = static_cast<v4l2_querymenu*>(arg);
      const Control* c = FindControl(cam, m->id);
      if (!c) return Fail(EINVAL);
      for (const auto& item : c->menu) {
        if (static_cast<__u32>(item.first) == m->index) {
          std::snprintf(reinterpret_cast<char*>(m->name), sizeof m->name, "%s",
                        item.second.c_str());
          return 0;
        }
      }
      return Fail(EINVAL);
    }
    // The stored value is returned even while the control is inactive.
    case VIDIOC_G_CTRL: {
      ++cam.controlReads;
      auto* v = static_cast<v4l2_control*>(arg);
      const Control* c = FindControl(cam, v->id);
      if (!c) return Fail(EINVAL);
      v->value = c->value;
      return 0;
    }
    case VIDIOC_S_CTRL: {
      auto* v = static_cast<v4l2_control*>(arg);
      Control* c = FindControl(cam, v->id);
      if (!c) return Fail(EINVAL);
      // A value held by its automatic mode is refused, as uvcvideo does.
      if (Inactive(cam, *c)) return Fail(EACCES);
      std::int32_t value = v->value;
      if (c->query.type == V4L2_CTRL_TYPE_MENU) {
        bool listed = std::any_of(c->menu.begin(), c->menu.end(),
                                  [value](const auto& item) { return item.first == value; });
        if (!listed) return Fail(EINVAL);
      } else {
        // Non-menu values are clamped, then rounded down to the step. White balance temperature
        // 4605 becomes 2800 + 1805 / 10 * 10 = 4600, 9000 becomes 6500, and focus 7 becomes 5.
        value = std::clamp(value, c->query.minimum, c->query.maximum);
        value = c->query.minimum + (value - c->query.minimum) / c->query.step * c->query.step;
      }
      c->value = value;
      // The stored value is written back so the caller sees what was applied.
      v->value = value;
      Changed(cam, "S_CTRL " + std::to_string(v->id) + "=" + std::to_string(value));
      return 0;
    }
  }
  return Fail(ENOTTY);
}

int FormatIoctl(Camera& cam, int fd, unsigned long request, void* arg) {
  switch (request) {
    case VIDIOC_ENUM_FMT: {
      auto* d = static_cast<v4l2_fmtdesc*>(arg);
      if (d->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || d->index >= cam.formats.size()) {
        return Fail(EINVAL);
      }
      const Format& f = cam.formats[d->index];
      *d = v4l2_fmtdesc{d->index, d->type, 0, {}, 0, 0, {}};
      d->pixelformat = f.fourcc;
      d->flags = Compressed(f.fourcc) ? V4L2_FMT_FLAG_COMPRESSED : 0;
      std::snprintf(reinterpret_cast<char*>(d->description), sizeof d->description, "%s",
                    Description(f.fourcc));
      return 0;
    }
    case VIDIOC_ENUM_FRAMESIZES: {
      auto* s = static_cast<v4l2_frmsizeenum*>(arg);
      const Format* f = FindFormat(cam, s->pixel_format);
      if (!f || s->index >= f->sizes.size()) return Fail(EINVAL);
      // Clears the whole union by the size of its larger member.
      std::memset(&s->discrete, 0, sizeof s->stepwise);
      std::memset(s->reserved, 0, sizeof s->reserved);
      s->type = V4L2_FRMSIZE_TYPE_DISCRETE;
      s->discrete.width = static_cast<__u32>(f->sizes[s->index].width);
      s->discrete.height = static_cast<__u32>(f->sizes[s->index].height);
      return 0;
    }
    case VIDIOC_ENUM_FRAMEINTERVALS: {
      if (cam.noIntervals) return Fail(ENOTTY);
      auto* iv = static_cast<v4l2_frmivalenum*>(arg);
      const Format* f = FindFormat(cam, iv->pixel_format);
      const FrameSize* s =
          f ? FindSize(*f, static_cast<int>(iv->width), static_cast<int>(iv->height)) : nullptr;
      if (!s || iv->index >= s->intervals.size()) return Fail(EINVAL);
      std::memset(&iv->stepwise, 0, sizeof iv->stepwise);
      std::memset(iv->reserved, 0, sizeof iv->reserved);
      iv->type = V4L2_FRMIVAL_TYPE_DISCRETE;
      iv->discrete = Fraction(s->intervals[iv->index]);
      return 0;
    }
    case VIDIOC_G_FMT: {
      auto* f = static_cast<v4l2_format*>(arg);
      if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return Fail(EINVAL);
      FillPix(cam, f->fmt.pix);
      return 0;
    }
    case VIDIOC_TRY_FMT:
    case VIDIOC_S_FMT: {
      auto* f = static_cast<v4l2_format*>(arg);
      if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return Fail(EINVAL);
      bool set = request == VIDIOC_S_FMT;
      // S_FMT is refused while busy, while another descriptor owns buffers, or while streaming.
      // TRY_FMT is never refused and changes nothing.
      if (set && (cam.busy || (cam.owner >= 0 && cam.owner != fd) || cam.streaming)) {
        return Fail(EBUSY);
      }
      const Format* format = FindFormat(cam, f->fmt.pix.pixelformat);
      // An unknown pixelformat falls back to the first offered format.
      if (!format) format = &cam.formats.front();
      const FrameSize& s = NearestSize(*format, static_cast<int>(f->fmt.pix.width),
                                       static_cast<int>(f->fmt.pix.height));
      // The probe copy lets TRY_FMT report the adjusted format without touching the camera.
      Camera probe = cam;
      probe.fourcc = format->fourcc;
      probe.width = s.width;
      probe.height = s.height;
      FillPix(probe, f->fmt.pix);
      if (set) {
        cam.fourcc = probe.fourcc;
        cam.width = probe.width;
        cam.height = probe.height;
        // S_FMT resets the interval to the new size's fastest rate, discarding an earlier S_PARM.
        cam.interval = s.intervals.empty() ? 333333 : s.intervals.front();
        // The fourcc's bytes are printed as four characters, e.g. YUYV.
        Changed(cam, "S_FMT " + std::string(reinterpret_cast<const char*>(&cam.fourcc), 4) + " " +
                         std::to_string(cam.width) + "x" + std::to_string(cam.height));
      }
      return 0;
    }
    case VIDIOC_G_PARM:
    case VIDIOC_S_PARM: {
      auto* p = static_cast<v4l2_streamparm*>(arg);
      // Both PARM calls fail with ENOTTY for a non-capture type or while noIntervals is set.
      if (p->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || cam.noIntervals) return Fail(ENOTTY);
      if (request == VIDIOC_S_PARM) {
        // Unlike S_FMT, S_PARM is allowed while streaming. The new interval applies from the tick
        // after the one already scheduled.
        if (cam.busy || (cam.owner >= 0 && cam.owner != fd)) return Fail(EBUSY);
        const v4l2_fract& t = p->parm.capture.timeperframe;
        if (t.denominator != 0) {
          // 1/30 gives 333333 and 1/10 gives 1000000, each snapped to the nearest offered
          // interval. A denominator of 0 leaves the interval unchanged and only answers.
          std::int64_t wanted = static_cast<std::int64_t>(t.numerator) * kUnitsPerSecond /
                                static_cast<std::int64_t>(t.denominator);
          const Format* f = FindFormat(cam, cam.fourcc);
          const FrameSize* s = f ? FindSize(*f, cam.width, cam.height) : nullptr;
          if (s) cam.interval = NearestInterval(*s, wanted);
          Changed(cam, "S_PARM " + std::to_string(cam.interval));
        }
      }
      // The whole parm union is overwritten with the current capability and rate.
      std::memset(&p->parm, 0, sizeof p->parm);
      p->parm.capture.capability = V4L2_CAP_TIMEPERFRAME;
      p->parm.capture.timeperframe = Fraction(cam.interval);
      return 0;
    }
  }
  return Fail(ENOTTY);
}

int BufferIoctl(Camera& cam, Handle& h, int fd, unsigned long request, void* arg) {
  switch (request) {
    case VIDIOC_REQBUFS: {
      auto* r = static_cast<v4l2_requestbuffers*>(arg);
      if (r->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || r->memory != V4L2_MEMORY_MMAP) {
        return Fail(EINVAL);
      }
      // Busy or another owner fails with EBUSY, and so does an active stream, even the caller's
      // own.
      if (cam.busy || (cam.owner >= 0 && cam.owner != fd)) return Fail(EBUSY);
      if (cam.streaming) return Fail(EBUSY);
      // The old buffers are always freed first. A count of 0 then releases ownership, so another
      // descriptor can claim the camera.
      FreeBuffers(h);
      if (r->count == 0) {
        cam.owner = -1;
        return 0;
      }
      // The count is capped at 8 and written back, as drivers do.
      r->count = std::min<__u32>(r->count, 8);
      r->capabilities = V4L2_BUF_CAP_SUPPORTS_MMAP;
      std::size_t length = ImageSize(cam.fourcc, cam.width, cam.height);
      for (__u32 i = 0; i < r->count; ++i) {
        Buffer b;
        b.memfd = memfd_create("fake_uvc", MFD_CLOEXEC);
        if (b.memfd < 0 || ftruncate(b.memfd, static_cast<off_t>(length)) != 0) {
          FreeBuffers(h);
          return Fail(ENOMEM);
        }
        // The fake maps each buffer itself to write frames. The caller's mmap maps the same memfd
        // shared, so it sees those writes.
        void* data = RealMmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, b.memfd, 0);
        if (data == MAP_FAILED) {
          FreeBuffers(h);
          return Fail(ENOMEM);
        }
        b.data = static_cast<std::uint8_t*>(data);
        b.length = length;
        h.buffers.push_back(b);
      }
      cam.owner = fd;
      Changed(cam, "REQBUFS " + std::to_string(r->count));
      return 0;
    }
    case VIDIOC_QUERYBUF:
    case VIDIOC_QBUF:
    case VIDIOC_DQBUF: {
      auto* b = static_cast<v4l2_buffer*>(arg);
      if (b->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return Fail(EINVAL);
      // The order of checks is dqbufGone, then not streaming, then advancing the clock. An empty
      // done queue gives EAGAIN whether or not the descriptor is non-blocking.
      if (request == VIDIOC_DQBUF) {
        if (cam.dqbufGone) return Fail(ENODEV);
        if (!cam.streaming) return Fail(EINVAL);
        Advance(cam, h, Clock::now());
        if (h.done.empty()) return Fail(EAGAIN);
        std::uint32_t index = h.done.front();
        h.done.pop_front();
        Buffer& buf = h.buffers[index];
        if (cam.damaged > 0) {
          // Lost in transfer: the driver takes the buffer back for the next
          // frame and reports the error.
          --cam.damaged;
          buf.queued = true;
          h.queued.push_back(index);
          return Fail(EIO);
        }
        // The picture is copied up to the buffer length, and bytesused reports what was copied.
        const std::vector<std::uint8_t>& picture = Picture(cam);
        std::size_t n = std::min(picture.size(), buf.length);
        std::memcpy(buf.data, picture.data(), n);
        buf.bytesused = static_cast<std::uint32_t>(n);
        ++cam.frames;
        *b = v4l2_buffer{};
        b->type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b->index = index;
        b->bytesused = buf.bytesused;
        // DONE is always set. MAPPED is set while the caller holds a mapping of the buffer.
        b->flags = (buf.mappings > 0 ? V4L2_BUF_FLAG_MAPPED : 0) | V4L2_BUF_FLAG_DONE;
        if (cam.errorFlag > 0) {
          // The picture is all there, but the driver marks it as damaged.
          --cam.errorFlag;
          b->flags |= V4L2_BUF_FLAG_ERROR;
        }
        b->field = V4L2_FIELD_NONE;
        b->sequence = buf.sequence;
        b->memory = V4L2_MEMORY_MMAP;
        b->length = static_cast<__u32>(buf.length);
        // The offset carries the index from bit 16 up, and FakeMmap decodes it, so index 3 gives
        // 196608.
        b->m.offset = index << 16;
        return 0;
      }
      // QUERYBUF and QBUF share this path; QUERYBUF only reports and changes nothing.
      if (b->index >= h.buffers.size()) return Fail(EINVAL);
      if (request == VIDIOC_QBUF && cam.qbufGone) return Fail(ENODEV);
      const __u32 index = b->index;
      *b = v4l2_buffer{};
      b->type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      b->index = index;
      Buffer& buf = h.buffers[b->index];
      if (request == VIDIOC_QBUF) {
        // Queuing a buffer that is already queued fails with EINVAL.
        if (buf.queued) return Fail(EINVAL);
        buf.queued = true;
        h.queued.push_back(b->index);
      }
      b->length = static_cast<__u32>(buf.length);
      b->m.offset = b->index << 16;
      b->memory = V4L2_MEMORY_MMAP;
      b->flags =
          (buf.mappings > 0 ? V4L2_BUF_FLAG_MAPPED : 0) | (buf.queued ? V4L2_BUF_FLAG_QUEUED : 0);
      return 0;
    }
    case VIDIOC_STREAMON: {
      // The descriptor must own buffers: busy or not the owner gives EBUSY, and no buffers gives
      // EINVAL. A second STREAMON while streaming succeeds without effect.
      if (cam.busy || cam.owner != fd || h.buffers.empty()) {
        return Fail(cam.busy || cam.owner != fd ? EBUSY : EINVAL);
      }
      if (cam.streaming) return 0;
      // The estimate for this camera plus every other streaming, plugged camera must fit the
      // budget. With a budget of 20,000,000, a second 640x480 YUYV stream at 30 fps (about 18.4
      // MB/s each) fails with ENOSPC, while an MJPEG one fits.
      if (S().busBudget > 0) {
        double used = BytesPerSecond(cam);
        for (auto& [node, other] : S().cameras) {
          if (node != cam.node && other.streaming && other.plugged) used += BytesPerSecond(other);
        }
        if (used > static_cast<double>(S().busBudget)) return Fail(ENOSPC);
      }
      cam.streaming = true;
      h.frameNo = 0;
      // frameNo restarts at 0 on each STREAMON, and the first frame is due one interval later.
      h.nextDue = Clock::now() + IntervalOf(cam);
      Changed(cam, "STREAMON");
      return 0;
    }
    case VIDIOC_STREAMOFF: {
      // Only the owner may stop. Every buffer is dequeued without delivery, but buffers and
      // ownership remain, so QBUF and STREAMON can follow without another REQBUFS.
      if (cam.owner != fd) return Fail(EBUSY);
      cam.streaming = false;
      for (Buffer& buf : h.buffers) buf.queued = false;
      h.queued.clear();
      h.done.clear();
      return 0;
    }
  }
  return Fail(ENOTTY);
}

int FakeIoctl(int fd, unsigned long request, void* arg) {
  std::unique_lock lock(S().m);
  auto it = S().handles.find(fd);
  if (it == S().handles.end()) return Fail(EBADF);
  int node = it->second.node;
  Camera* cam = FindCamera(node);
  // A stuck camera answers nothing but its buffer queue.
  for (int waited = 0; cam && cam->stuck && !QueueIoctl(request) && waited < 20000; waited += 10) {
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    lock.lock();
    cam = FindCamera(node);
  }
  // The handle is looked up again because it may have been closed during the wait, and erasing
  // from the map invalidates the old iterator.
  it = S().handles.find(fd);
  // Once unplugged or closed, every request fails with ENODEV.
  if (!cam || !cam->plugged || it == S().handles.end()) return Fail(ENODEV);
  Handle& h = it->second;
  switch (request) {
    case VIDIOC_QUERYCAP: {
      auto* cap = static_cast<v4l2_capability*>(arg);
      std::memset(cap, 0, sizeof *cap);
      std::snprintf(reinterpret_cast<char*>(cap->driver), sizeof cap->driver, "uvcvideo");
      std::snprintf(reinterpret_cast<char*>(cap->card), sizeof cap->card, "%s", cam->name.c_str());
      std::snprintf(reinterpret_cast<char*>(cap->bus_info), sizeof cap->bus_info,
                    "usb-0000:00:14.0-%s", cam->port.c_str());
      cap->version = 0x060100;
      cap->device_caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_EXT_PIX_FORMAT;
      // capabilities is device_caps plus DEVICE_CAPS, which tells readers that device_caps is
      // filled in.
      cap->capabilities = cap->device_caps | V4L2_CAP_DEVICE_CAPS;
      return 0;
    }
    case VIDIOC_ENUMINPUT: {
      auto* in = static_cast<v4l2_input*>(arg);
      if (in->index != 0) return Fail(EINVAL);
      // Like a driver, answer with the whole structure: the callers' copies
      // start uninitialised (libv4l2 reads the flip bits of `status`).
      *in = v4l2_input{};
      std::snprintf(reinterpret_cast<char*>(in->name), sizeof in->name, "Camera 1");
      in->type = V4L2_INPUT_TYPE_CAMERA;
      return 0;
    }
    // The camera has a single input, number 0, and S_INPUT accepts only that.
    case VIDIOC_G_INPUT:
      *static_cast<int*>(arg) = 0;
      return 0;
    case VIDIOC_S_INPUT:
      return *static_cast<int*>(arg) == 0 ? 0 : Fail(EINVAL);
    case VIDIOC_QUERYCTRL:
    case VIDIOC_QUERYMENU:
    case VIDIOC_G_CTRL:
    case VIDIOC_S_CTRL:
      return ControlIoctl(*cam, request, arg);
    case VIDIOC_ENUM_FMT:
    case VIDIOC_ENUM_FRAMESIZES:
    case VIDIOC_ENUM_FRAMEINTERVALS:
    case VIDIOC_G_FMT:
    case VIDIOC_TRY_FMT:
    case VIDIOC_S_FMT:
    case VIDIOC_G_PARM:
    case VIDIOC_S_PARM:
      return FormatIoctl(*cam, fd, request, arg);
    case VIDIOC_REQBUFS:
    case VIDIOC_QUERYBUF:
    case VIDIOC_QBUF:
    case VIDIOC_DQBUF:
    case VIDIOC_STREAMON:
    case VIDIOC_STREAMOFF:
      return BufferIoctl(*cam, h, fd, request, arg);
  }
  return Fail(ENOTTY);
}

// The offset's upper bits give the buffer index, and len may not exceed the buffer length. The
// memfd is always mapped from offset 0. Each success is recorded so that QUERYBUF and DQBUF report
// MAPPED until munmap.
void* FakeMmap(void* addr, size_t len, int prot, int flags, int fd, off_t offset) {
  std::lock_guard lock(S().m);
  auto it = S().handles.find(fd);
  if (it == S().handles.end()) {
    errno = EBADF;
    return MAP_FAILED;
  }
  std::size_t index = static_cast<std::size_t>(offset >> 16);
  if (index >= it->second.buffers.size() || len > it->second.buffers[index].length) {
    errno = EINVAL;
    return MAP_FAILED;
  }
  Buffer& b = it->second.buffers[index];
  void* p = RealMmap(addr, len, prot, flags, b.memfd, 0);
  if (p != MAP_FAILED) {
    ++b.mappings;
    S().mappings[p] = {fd, index};
    ++gMappingCount;
  }
  return p;
}

// Forgets a mapping of a camera buffer, so that QUERYBUF stops reporting it
// mapped (libv4l2 refuses a format change while any buffer is).
void ForgetMapping(const void* addr) {
  // Mappings are keyed by start address only. While none exist, the process's other munmaps return
  // here without the lock.
  if (gMappingCount.load() == 0) return;
  std::lock_guard lock(S().m);
  auto m = S().mappings.find(addr);
  if (m == S().mappings.end()) return;
  auto h = S().handles.find(m->second.first);
  // The handle may be gone, or its buffers reallocated; then only the record is dropped.
  if (h != S().handles.end() && m->second.second < h->second.buffers.size())
    --h->second.buffers[m->second.second].mappings;
  S().mappings.erase(m);
  --gMappingCount;
}

// Fake descriptors are answered from Readiness, real ones by the real poll in short slices, until
// either side is ready or the timeout runs out. Fake entries are replaced by -1 in the copy, so
// the kernel ignores them.
int FakePoll(pollfd* fds, nfds_t n, int timeout) {
  const auto start = Clock::now();
  std::vector<pollfd> real(fds, fds + n);
  for (pollfd& p : real) {
    if (IsFake(p.fd)) p.fd = -1;  // the kernel skips negative descriptors
  }
  for (;;) {
    int ready = 0;
    // Sleeps are capped near 10 ms, so switch changes and other threads' QBUF calls are seen
    // within about 11 ms even with no frame due.
    Clock::duration untilNext = std::chrono::milliseconds(10);
    {
      std::lock_guard lock(S().m);
      const auto now = Clock::now();
      for (nfds_t i = 0; i < n; ++i) {
        if (!IsFake(fds[i].fd)) continue;
        short r = Readiness(fds[i].fd, now, untilNext);
        // Only the requested events are reported, plus the error bits that poll always reports.
        fds[i].revents = static_cast<short>(r & (fds[i].events | POLLERR | POLLHUP | POLLNVAL));
        if (fds[i].revents) ++ready;
      }
    }
    // A negative timeout stays negative and so waits only one slice at a time, indefinitely.
    int remaining = timeout;
    if (timeout > 0) {
      auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
      remaining = std::max(0, timeout - static_cast<int>(spent.count()));
    }
    // When a fake entry is ready, the real poll runs with 0 just to collect real results in the
    // same return.
    int wait = ready > 0 ? 0 : remaining;
    int slice =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(untilNext).count()) +
        1;
    if (wait < 0 || wait > slice) wait = slice;
    int r = RealPoll(real.data(), n, wait);
    if (r < 0) return r;
    for (nfds_t i = 0; i < n; ++i) {
      if (real[i].fd >= 0) {
        fds[i].revents = real[i].revents;
        if (real[i].revents) ++ready;
      }
    }
    // Returns the number of entries with events. A zero timeout makes exactly one pass.
    if (ready > 0 || remaining == 0) return ready;
  }
}

bool AnyFake(const pollfd* fds, nfds_t n) {
  // Without any fake descriptor open, the array is not scanned.
  if (gFakeCount.load() == 0) return false;
  for (nfds_t i = 0; i < n; ++i) {
    if (IsFake(fds[i].fd)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// udev objects.

udev_device* NewVideoDevice(udev* owner, const Camera& cam) {
  auto* d = new udev_device;
  d->owner = owner;
  d->syspath = SysPath(cam);
  d->sysname = "video" + std::to_string(cam.node);
  d->subsystem = "video4linux";
  d->devnode = "/dev/video" + std::to_string(cam.node);
  d->props["ID_V4L_CAPABILITIES"] = ":capture:";
  d->attrs["name"] = cam.name;
  auto* usb = new udev_device;
  usb->owner = owner;
  usb->syspath = "/sys/devices/fake/usb1/" + cam.port;
  usb->sysname = cam.port;
  usb->subsystem = "usb";
  usb->devtype = "usb_device";
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04x", cam.vendor);
  usb->attrs["idVendor"] = hex;
  std::snprintf(hex, sizeof hex, "%04x", cam.product);
  usb->attrs["idProduct"] = hex;
  usb->attrs["product"] = cam.name;
  d->parent = usb;
  return d;
}

// Frees the child and then, recursively, its parent chain.
void FreeDevice(udev_device* d) {
  if (d == nullptr) return;
  FreeDevice(d->parent);
  delete d;
}

// Empty strings become NULL, which libudev callers take as "absent".
const char* Text(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

const char* Lookup(const std::map<std::string, std::string>& kv, const char* key) {
  if (key == nullptr) return nullptr;
  auto it = kv.find(key);
  return it == kv.end() ? nullptr : it->second.c_str();
}

}  // namespace

// ---------------------------------------------------------------------------
// Exported: the test's controls.

extern "C" int fake_uvc_configure(const char* text) {
  std::lock_guard lock(S().m);
  if (const char* log = std::getenv("ORVANTO_FAKE_UVC_LOG")) S().logFile = log;
  return Configure(text ? text : "");
}

// Returns -1 for an unknown node, a null key or an unknown key. EnsureLoaded runs first so the
// file's cameras exist.
extern "C" int fake_uvc_set(int node, const char* key, long value) {
  std::lock_guard lock(S().m);
  EnsureLoaded();
  Camera* cam = FindCamera(node);
  return cam && key && SetSwitch(*cam, key, value) ? 0 : -1;
}

// Reads counters, the current format, the switch counts, and "ctrl:<decimal id>" for a control's
// value. An unknown node, key or control gives -1.
extern "C" long fake_uvc_get(int node, const char* key) {
  std::lock_guard lock(S().m);
  EnsureLoaded();
  Camera* cam = FindCamera(node);
  if (!cam || !key) return -1;
  std::string k = key;
  if (k == "streaming") return cam->streaming ? 1 : 0;
  if (k == "frames") return cam->frames;
  if (k == "changes") return cam->changes;
  if (k == "controlreads") return cam->controlReads;
  if (k == "fourcc") return static_cast<long>(cam->fourcc);
  if (k == "width") return cam->width;
  if (k == "height") return cam->height;
  if (k == "interval") return static_cast<long>(cam->interval);
  if (k == "damaged") return cam->damaged;
  if (k == "errorflag") return cam->errorFlag;
  if (k.rfind("ctrl:", 0) == 0) {
    const Control* c = FindControl(*cam, static_cast<std::uint32_t>(std::atol(k.c_str() + 5)));
    return c ? c->value : -1;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Exported: the file calls.

extern "C" int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  int node = 0;
  if (FakeNode(path, node)) return FakeOpen(node, flags);
  return RealOpen(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  int node = 0;
  if (FakeNode(path, node)) return FakeOpen(node, flags);
  return RealOpen(path, flags, mode);
}

// The fortified variants take no mode and are sent through open so that /dev/videoN is caught
// there as well.
extern "C" int __open_2(const char* path, int flags) { return open(path, flags); }
extern "C" int __open64_2(const char* path, int flags) { return open(path, flags); }

extern "C" int close(int fd) {
  if (IsFake(fd)) return FakeClose(fd);
  return RealClose(fd);
}

// Exactly one pointer-sized argument is read, which is what every V4L2 request passes.
extern "C" int ioctl(int fd, unsigned long request, ...) {
  va_list ap;
  va_start(ap, request);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  if (IsFake(fd)) return FakeIoctl(fd, request, arg);
  return RealIoctl(fd, request, arg);
}

// The C library declares poll's array as written only; this replacement
// reads it (the events asked for), which GCC then takes for a read of an
// uninitialised value.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
extern "C" int poll(pollfd* fds, nfds_t n, int timeout) {
  // Without a fake descriptor in the array, the call goes straight to the real poll.
  if (AnyFake(fds, n)) return FakePoll(fds, n, timeout);
  return RealPoll(fds, n, timeout);
}
#pragma GCC diagnostic pop

// The buffer-size argument is not checked before forwarding.
extern "C" int __poll_chk(pollfd* fds, nfds_t n, int timeout, size_t) {
  return poll(fds, n, timeout);
}

extern "C" void* mmap(void* addr, size_t len, int prot, int flags, int fd, off_t offset) {
  if (IsFake(fd)) return FakeMmap(addr, len, prot, flags, fd, offset);
  return RealMmap(addr, len, prot, flags, fd, offset);
}

extern "C" void* mmap64(void* addr, size_t len, int prot, int flags, int fd, off_t offset) {
  return mmap(addr, len, prot, flags, fd, offset);
}

extern "C" int munmap(void* addr, size_t len) {
  // The record is dropped before the real unmap, so a new mapping that later gets the same address
  // starts clean.
  ForgetMapping(addr);
  return RealMunmap(addr, len);
}

// libv4l2 makes its device calls through syscall() so that its own
// LD_PRELOAD wrapper can work; they are answered here as well.
extern "C" long syscall(long number, ...) {
  va_list ap;
  va_start(ap, number);
  long a[6];
  // Six longs are read whatever the call number, matching RealSyscall's six arguments.
  for (long& v : a) v = va_arg(ap, long);
  va_end(ap);
  int node = 0;
  switch (number) {
    // openat is faked only relative to the current directory.
    case SYS_openat:
      if (static_cast<int>(a[0]) == AT_FDCWD && FakeNode(reinterpret_cast<const char*>(a[1]), node))
        return FakeOpen(node, static_cast<int>(a[2]));
      break;
    case SYS_open:
      if (FakeNode(reinterpret_cast<const char*>(a[0]), node))
        return FakeOpen(node, static_cast<int>(a[1]));
      break;
    case SYS_close:
      if (IsFake(a[0])) return FakeClose(static_cast<int>(a[0]));
      break;
    case SYS_ioctl:
      if (IsFake(a[0]))
        return FakeIoctl(static_cast<int>(a[0]), static_cast<unsigned long>(a[1]),
                         reinterpret_cast<void*>(a[2]));
      break;
    case SYS_mmap:
      if (IsFake(a[4])) {
        void* p = FakeMmap(reinterpret_cast<void*>(a[0]), static_cast<size_t>(a[1]),
                           static_cast<int>(a[2]), static_cast<int>(a[3]), static_cast<int>(a[4]),
                           static_cast<off_t>(a[5]));
        // The pointer is returned as a long; MAP_FAILED becomes -1 with errno already set.
        return reinterpret_cast<long>(p);
      }
      break;
    case SYS_munmap:
      // The record is dropped, and the real munmap still runs below.
      ForgetMapping(reinterpret_cast<const void*>(a[0]));
      break;
    case SYS_read:
    case SYS_write:
      // read and write on a fake descriptor fail rather than touching the eventfd's counter.
      if (IsFake(a[0])) return Fail(EINVAL);
      break;
  }
  return RealSyscall(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

// ---------------------------------------------------------------------------
// Exported: libudev.

extern "C" {

udev* udev_new(void) { return new udev; }
udev* udev_ref(udev* u) {
  if (u) ++u->refs;
  return u;
}
// Always returns NULL, as libudev's unref does.
udev* udev_unref(udev* u) {
  if (u && --u->refs == 0) delete u;
  return nullptr;
}

// The owner is stored without taking a reference on it.
udev_enumerate* udev_enumerate_new(udev* u) {
  auto* e = new udev_enumerate;
  e->owner = u;
  return e;
}
udev_enumerate* udev_enumerate_ref(udev_enumerate* e) {
  if (e) ++e->refs;
  return e;
}
udev_enumerate* udev_enumerate_unref(udev_enumerate* e) {
  if (e && --e->refs == 0) delete e;
  return nullptr;
}
int udev_enumerate_add_match_subsystem(udev_enumerate* e, const char* subsystem) {
  if (!e || !subsystem) return -EINVAL;
  e->subsystems.push_back(subsystem);
  return 0;
}
int udev_enumerate_scan_devices(udev_enumerate* e) {
  if (!e) return -EINVAL;
  e->entries.clear();
  // With no subsystem filter, or one naming video4linux, cameras are listed. Any other filter
  // yields an empty list and success.
  bool video = e->subsystems.empty() || std::find(e->subsystems.begin(), e->subsystems.end(),
                                                  "video4linux") != e->subsystems.end();
  if (!video) return 0;
  std::lock_guard lock(S().m);
  EnsureLoaded();
  // Only plugged cameras are listed, in node order, since the map is ordered.
  for (const auto& [node, cam] : S().cameras) {
    if (!cam.plugged) continue;
    auto entry = std::make_unique<udev_list_entry>();
    entry->name = SysPath(cam);
    if (!e->entries.empty()) e->entries.back()->next = entry.get();
    e->entries.push_back(std::move(entry));
  }
  return 0;
}
udev_list_entry* udev_enumerate_get_list_entry(udev_enumerate* e) {
  return e && !e->entries.empty() ? e->entries.front().get() : nullptr;
}
udev_list_entry* udev_list_entry_get_next(udev_list_entry* entry) {
  return entry ? entry->next : nullptr;
}
const char* udev_list_entry_get_name(udev_list_entry* entry) {
  return entry ? entry->name.c_str() : nullptr;
}
// Entries carry no value, so this is always NULL.
const char* udev_list_entry_get_value(udev_list_entry*) { return nullptr; }

// Only a plugged camera's syspath resolves; anything else returns NULL with errno ENODEV.
udev_device* udev_device_new_from_syspath(udev* u, const char* syspath) {
  if (!syspath) return nullptr;
  std::lock_guard lock(S().m);
  EnsureLoaded();
  for (const auto& [node, cam] : S().cameras) {
    if (cam.plugged && SysPath(cam) == syspath) return NewVideoDevice(u, cam);
  }
  errno = ENODEV;
  return nullptr;
}
udev_device* udev_device_ref(udev_device* d) {
  if (d) ++d->refs;
  return d;
}
udev_device* udev_device_unref(udev_device* d) {
  if (d && --d->refs == 0) FreeDevice(d);
  return nullptr;
}
udev* udev_device_get_udev(udev_device* d) { return d ? d->owner : nullptr; }
const char* udev_device_get_syspath(udev_device* d) { return d ? Text(d->syspath) : nullptr; }
const char* udev_device_get_devpath(udev_device* d) {
  // The devpath is the syspath without its leading "/sys", four characters.
  return d ? d->syspath.c_str() + 4 : nullptr;  // without "/sys"
}
const char* udev_device_get_sysname(udev_device* d) { return d ? Text(d->sysname) : nullptr; }
const char* udev_device_get_subsystem(udev_device* d) { return d ? Text(d->subsystem) : nullptr; }
const char* udev_device_get_devtype(udev_device* d) { return d ? Text(d->devtype) : nullptr; }
const char* udev_device_get_devnode(udev_device* d) { return d ? Text(d->devnode) : nullptr; }
const char* udev_device_get_action(udev_device* d) { return d ? Text(d->action) : nullptr; }
const char* udev_device_get_property_value(udev_device* d, const char* key) {
  return d ? Lookup(d->props, key) : nullptr;
}
const char* udev_device_get_sysattr_value(udev_device* d, const char* name) {
  return d ? Lookup(d->attrs, name) : nullptr;
}
udev_device* udev_device_get_parent(udev_device* d) { return d ? d->parent : nullptr; }
// Walks up the parents; a null subsystem or devtype matches any. The returned parent is not
// referenced and belongs to d.
udev_device* udev_device_get_parent_with_subsystem_devtype(udev_device* d, const char* subsystem,
                                                           const char* devtype) {
  for (udev_device* p = d ? d->parent : nullptr; p != nullptr; p = p->parent) {
    if (subsystem && p->subsystem != subsystem) continue;
    if (devtype && p->devtype != devtype) continue;
    return p;
  }
  return nullptr;
}

// Each monitor gets a non-blocking semaphore eventfd and is registered to receive every later
// Announce.
udev_monitor* udev_monitor_new_from_netlink(udev* u, const char*) {
  auto* mon = new udev_monitor;
  mon->owner = u;
  mon->fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK | EFD_SEMAPHORE);
  std::lock_guard lock(S().m);
  EnsureLoaded();
  S().monitors.push_back(mon);
  return mon;
}
udev_monitor* udev_monitor_ref(udev_monitor* mon) {
  if (mon) ++mon->refs;
  return mon;
}
udev_monitor* udev_monitor_unref(udev_monitor* mon) {
  // The monitor is unregistered under the lock before its eventfd is closed, so Announce never
  // writes to a closed descriptor.
  if (!mon || --mon->refs > 0) return nullptr;
  {
    std::lock_guard lock(S().m);
    auto& all = S().monitors;
    all.erase(std::remove(all.begin(), all.end(), mon), all.end());
  }
  RealClose(mon->fd);
  delete mon;
  return nullptr;
}
// Filters are accepted but never applied, so every add and remove reaches every monitor.
int udev_monitor_filter_add_match_subsystem_devtype(udev_monitor* mon, const char*, const char*) {
  return mon ? 0 : -EINVAL;
}
int udev_monitor_enable_receiving(udev_monitor* mon) { return mon ? 0 : -EINVAL; }
int udev_monitor_get_fd(udev_monitor* mon) { return mon ? mon->fd : -EINVAL; }
// Pops one event and reads one count, keeping the eventfd's readiness in step with the queue. A
// camera no longer configured is described from a stub with only node and port. The caller must
// unref the result.
udev_device* udev_monitor_receive_device(udev_monitor* mon) {
  if (!mon) return nullptr;
  std::lock_guard lock(S().m);
  if (mon->events.empty()) {
    errno = EAGAIN;
    return nullptr;
  }
  Event ev = mon->events.front();
  mon->events.pop_front();
  std::uint64_t one = 0;
  ssize_t r = ::read(mon->fd, &one, sizeof one);
  (void)r;
  Camera* cam = FindCamera(ev.node);
  Camera gone;
  gone.node = ev.node;
  gone.port = ev.port;
  udev_device* d = NewVideoDevice(mon->owner, cam ? *cam : gone);
  d->action = ev.action;
  return d;
}

}  // extern "C"
