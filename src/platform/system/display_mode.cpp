/*
 * Reads and changes the primary monitor's mode through XRandR, opening a connection for each call
 * that the DisplayPtr deleter closes. FindPrimary fills a Primary with the screen resources, the
 * primary output (or the first connected output driving a CRTC) and that CRTC, and Primary frees
 * whatever it got. ReadDisplayMode converts the CRTC's current mode; ChangeDisplayMode picks one
 * of the output's modes with ChooseDisplayMode, computes the desktop the monitors will need, and
 * resizes desktop and CRTC under a server grab in an order that keeps every monitor inside the
 * desktop.
 */
#include "platform/system/display_mode.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace orvanto::platform {

namespace {

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr OpenDisplay() {
  // Without DISPLAY no connection is attempted, so ReadDisplayMode returns nullopt and
  // ChangeDisplayMode returns false at once.
  if (std::getenv("DISPLAY") == nullptr) return nullptr;
  return DisplayPtr(XOpenDisplay(nullptr));
}

struct Primary {
  XRRScreenResources* res = nullptr;
  XRROutputInfo* output = nullptr;
  XRRCrtcInfo* crtc = nullptr;
  RROutput outputId = 0;
  // Members still null after an early failure in FindPrimary are skipped, so a partly filled
  // Primary is freed correctly.
  ~Primary() {
    if (crtc) XRRFreeCrtcInfo(crtc);
    if (output) XRRFreeOutputInfo(output);
    if (res) XRRFreeScreenResources(res);
  }
};

bool FindPrimary(Display* d, Primary& p) {
  int eventBase = 0, errorBase = 0;
  if (!XRRQueryExtension(d, &eventBase, &errorBase)) return false;
  Window root = DefaultRootWindow(d);
  p.res = XRRGetScreenResourcesCurrent(d, root);
  if (p.res == nullptr) return false;
  p.outputId = XRRGetOutputPrimary(d, root);
  // When no output is marked primary, the first connected output that has a CRTC is used, and each
  // probed output info is freed straight away.
  if (p.outputId == 0) {
    for (int i = 0; i < p.res->noutput && p.outputId == 0; ++i) {
      XRROutputInfo* info = XRRGetOutputInfo(d, p.res, p.res->outputs[i]);
      if (info && info->connection == RR_Connected && info->crtc) p.outputId = p.res->outputs[i];
      if (info) XRRFreeOutputInfo(info);
    }
  }
  if (p.outputId == 0) return false;
  p.output = XRRGetOutputInfo(d, p.res, p.outputId);
  if (p.output == nullptr || p.output->crtc == 0) return false;
  p.crtc = XRRGetCrtcInfo(d, p.res, p.output->crtc);
  return p.crtc != nullptr;
}

const XRRModeInfo* ModeInfo(const XRRScreenResources* res, RRMode id) {
  for (int k = 0; k < res->nmode; ++k)
    if (res->modes[k].id == id) return &res->modes[k];
  return nullptr;
}

// Refresh in thousandths of a hertz is the dot clock divided by the dots of one whole frame,
// rounded. For example, 148500000 Hz over 2200 × 1125 dots gives 60000. A mode with zero totals
// gives 0 instead of dividing by zero.
int RefreshMilliHz(const XRRModeInfo& m) {
  const double dots = static_cast<double>(m.hTotal) * static_cast<double>(m.vTotal);
  if (dots <= 0) return 0;
  return static_cast<int>(static_cast<double>(m.dotClock) / dots * 1000.0 + 0.5);
}

DisplayMode ModeOf(const XRRModeInfo& m, int depth) {
  return {static_cast<int>(m.width), static_cast<int>(m.height), depth, RefreshMilliHz(m)};
}

// The monitors with their places once the primary one shows `size`.
std::vector<MonitorArea> MonitorsAfter(Display* d, const Primary& p, const DisplayMode& size) {
  std::vector<MonitorArea> out;
  for (int i = 0; i < p.res->ncrtc; ++i) {
    const RRCrtc id = p.res->crtcs[i];
    // The primary monitor keeps its origin but takes the new size. Other CRTCs report their
    // present geometry, and disabled ones (mode 0) are left out.
    if (id == p.output->crtc) {
      out.push_back({p.crtc->x, p.crtc->y, size.width, size.height});
      continue;
    }
    XRRCrtcInfo* c = XRRGetCrtcInfo(d, p.res, id);
    if (c == nullptr) continue;
    if (c->mode != 0)
      out.push_back({c->x, c->y, static_cast<int>(c->width), static_cast<int>(c->height)});
    XRRFreeCrtcInfo(c);
  }
  return out;
}

// The millimetre sizes scale with the pixel sizes. For example, a 1920 px desktop 508 mm wide
// resized to 1280 px gives 508 × 1280 / 1920 = 338 mm (truncated). The result is never below 1,
// and a zero pixel size is read as 1.
void SetDesktopSize(Display* d, int width, int height) {
  const int screen = DefaultScreen(d);
  // Keep the dots per millimetre the desktop had.
  const int mmWidth =
      std::max(1, DisplayWidthMM(d, screen) * width / std::max(1, DisplayWidth(d, screen)));
  const int mmHeight =
      std::max(1, DisplayHeightMM(d, screen) * height / std::max(1, DisplayHeight(d, screen)));
  XRRSetScreenSize(d, DefaultRootWindow(d), width, height, mmWidth, mmHeight);
}

}  // namespace

std::optional<DisplayMode> ReadDisplayMode() {
  DisplayPtr d = OpenDisplay();
  if (!d) return std::nullopt;
  Primary p;
  if (!FindPrimary(d.get(), p)) return std::nullopt;
  const int depth = DefaultDepth(d.get(), DefaultScreen(d.get()));
  const XRRModeInfo* m = ModeInfo(p.res, p.crtc->mode);
  if (m == nullptr) return std::nullopt;
  return ModeOf(*m, depth);
}

bool ChangeDisplayMode(const DisplayMode& wanted) {
  DisplayPtr d = OpenDisplay();
  if (!d) return false;
  Primary p;
  if (!FindPrimary(d.get(), p)) return false;
  const int depth = DefaultDepth(d.get(), DefaultScreen(d.get()));
  const XRRModeInfo* currentInfo = ModeInfo(p.res, p.crtc->mode);
  if (currentInfo == nullptr) return false;

  std::vector<DisplayMode> offered;
  std::vector<RRMode> ids;
  // offered and ids stay index-aligned, so the index returned by ChooseDisplayMode selects both
  // the DisplayMode and the XRandR mode id. Output modes missing from the screen resources are
  // skipped in both lists.
  for (int i = 0; i < p.output->nmode; ++i) {
    if (const XRRModeInfo* m = ModeInfo(p.res, p.output->modes[i])) {
      offered.push_back(ModeOf(*m, depth));
      ids.push_back(m->id);
    }
  }
  const auto chosen = ChooseDisplayMode(offered, wanted, ModeOf(*currentInfo, depth));
  if (!chosen) return false;
  const DisplayMode& mode = offered[*chosen];

  int minW = 0, minH = 0, maxW = 0, maxH = 0;
  XRRGetScreenSizeRange(d.get(), DefaultRootWindow(d.get()), &minW, &minH, &maxW, &maxH);
  const MonitorArea desktop = DesktopSizeFor(MonitorsAfter(d.get(), p, mode));
  // A desktop larger than the server's maximum is refused before anything is changed.
  if (desktop.width > maxW || desktop.height > maxH) return false;
  const int screen = DefaultScreen(d.get());
  const int oldWidth = DisplayWidth(d.get(), screen), oldHeight = DisplayHeight(d.get(), screen);

  // While the server is grabbed, other clients' requests wait, so none of them sees the
  // intermediate desktop sizes.
  XGrabServer(d.get());
  // The desktop must hold every monitor at each step: grow it before the
  // monitor grows, shrink it after the monitor shrank.
  if (desktop.width > oldWidth || desktop.height > oldHeight)
    SetDesktopSize(d.get(), std::max(desktop.width, oldWidth), std::max(desktop.height, oldHeight));
  const int st = XRRSetCrtcConfig(d.get(), p.res, p.output->crtc, CurrentTime, p.crtc->x, p.crtc->y,
                                  ids[*chosen], p.crtc->rotation, p.crtc->outputs, p.crtc->noutput);
  const bool ok = st == RRSetConfigSuccess;
  // On success the desktop takes its final size, which can also shrink it. On failure, a desktop
  // that was grown is set back to its old size.
  if (ok) {
    SetDesktopSize(d.get(), desktop.width, desktop.height);
  } else if (desktop.width > oldWidth || desktop.height > oldHeight) {
    SetDesktopSize(d.get(), oldWidth, oldHeight);
  }
  XUngrabServer(d.get());
  XSync(d.get(), False);
  return ok;
}

}  // namespace orvanto::platform
