#pragma once
// The view position map: a quarter-scale map of a pane's picture with a frame
// marking the part of the picture the pane shows. Pure geometry; the dialog
// applies it.

#include "core/base/geometry.h"

namespace orvanto::camera {

using MapRect = Rect;  // in map pixels

struct ViewMapInput {
  int paneWidth = 0;  // client size of the pane
  int paneHeight = 0;
  int bitmapWidth = 0;  // the pane's last frame
  int bitmapHeight = 0;
  int pictureLeft = 0;  // the pane picture's offset, 0 or negative
  int pictureTop = 0;
  bool stretched = false;
};

struct ViewMap {
  int clientWidth = 0;  // the dialog's client size
  int clientHeight = 0;
  MapRect panel;  // the map area
  MapRect frame;  // the view frame
  // An unstretched picture takes its frame's natural size.
  bool resizePicture = false;
};

// One map pixel stands for 4 picture pixels; divisions truncate toward zero.
// A frame of width 0 gives an empty map.
ViewMap ComputeViewMap(const ViewMapInput& in);

// Where a dragged frame lands: kept inside the client area, with one map row
// kept free at the bottom.
struct DragStart {
  int pressX = 0;  // mouse position at the press, in frame coordinates
  int pressY = 0;
  int pressWidth = 0;  // the frame's size at the press
  int pressHeight = 0;
};
MapRect DragFrame(const MapRect& frame, const DragStart& start, int mouseX, int mouseY,
                  int clientWidth, int clientHeight);

// The pane picture's offset for a frame position.
inline int PictureOffset(int framePosition) { return -(framePosition * 4); }

}  // namespace orvanto::camera
