#include "platform/system/display_mode.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <memory>

namespace orvanto::platform {

namespace {

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr OpenDisplay() {
  if (std::getenv("DISPLAY") == nullptr) return nullptr;
  return DisplayPtr(XOpenDisplay(nullptr));
}

struct Primary {
  XRRScreenResources* res = nullptr;
  XRROutputInfo* output = nullptr;
  XRRCrtcInfo* crtc = nullptr;
  RROutput outputId = 0;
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

}  // namespace

std::optional<DisplayMode> ReadDisplayMode() {
  DisplayPtr d = OpenDisplay();
  if (!d) return std::nullopt;
  Primary p;
  if (!FindPrimary(d.get(), p)) return std::nullopt;
  return DisplayMode{static_cast<int>(p.crtc->width), static_cast<int>(p.crtc->height),
                     DefaultDepth(d.get(), DefaultScreen(d.get()))};
}

bool ChangeDisplayMode(const DisplayMode& mode) {
  DisplayPtr d = OpenDisplay();
  if (!d) return false;
  Primary p;
  if (!FindPrimary(d.get(), p)) return false;
  // X cannot change the colour depth of a running screen: a mode of another
  // depth is refused like a size the monitor does not offer.
  if (mode.bitsPerPixel != DefaultDepth(d.get(), DefaultScreen(d.get()))) return false;
  RRMode chosen = 0;
  for (int i = 0; i < p.output->nmode && chosen == 0; ++i) {
    for (int k = 0; k < p.res->nmode; ++k) {
      const XRRModeInfo& m = p.res->modes[k];
      if (m.id == p.output->modes[i] && static_cast<int>(m.width) == mode.width &&
          static_cast<int>(m.height) == mode.height) {
        chosen = m.id;
        break;
      }
    }
  }
  if (chosen == 0) return false;
  int st = XRRSetCrtcConfig(d.get(), p.res, p.output->crtc, CurrentTime, p.crtc->x, p.crtc->y,
                               chosen, p.crtc->rotation, p.crtc->outputs, p.crtc->noutput);
  XSync(d.get(), False);
  return st == RRSetConfigSuccess;
}

}  // namespace orvanto::platform
