/*
 * Builds the quarter-scale view map from a pane's size, its last frame and the picture's offset,
 * and keeps a dragged frame inside it. ComputeViewMap gives the client size that DragFrame later
 * bounds against.
 */
#include "core/camera/view_position.h"

namespace orvanto::camera {

namespace {
// The map height that keeps the bitmap's proportions at `mapWidth`, less one. For example, 480
// rows of a 640-wide bitmap at width 200 give 149. A width of 0 or less gives 0.
int ScaledHeight(int bitmapHeight, int mapWidth, int bitmapWidth) {
  if (bitmapWidth <= 0) return 0;
  return static_cast<int>(static_cast<long long>(bitmapHeight) * mapWidth / bitmapWidth) - 1;
}
}  // namespace

ViewMap ComputeViewMap(const ViewMapInput& in) {
  ViewMap m;
  if (in.stretched) {
    const int mapWidth = in.paneWidth / 4;
    const int mapHeight = ScaledHeight(in.bitmapHeight, mapWidth, in.bitmapWidth);
    m.clientWidth = mapWidth;
    m.clientHeight = mapHeight;
    m.panel = {0, 0, mapWidth, mapHeight};
  } else {
    m.resizePicture = true;
    m.clientWidth = in.bitmapWidth / 4;
    m.clientHeight = in.bitmapHeight / 4;
    m.panel = {0, 0, in.bitmapWidth / 4, (in.bitmapHeight - 4) / 4};
  }
  // The frame starts at the negated picture offset in map pixels, and 20 pane rows are taken off
  // its height before scaling.
  m.frame = {(-in.pictureLeft) / 4, (-in.pictureTop) / 4, in.paneWidth / 4,
             (in.paneHeight - 20) / 4};
  if (m.clientWidth < m.frame.width) m.frame.width = m.clientWidth;
  if (m.clientHeight < m.frame.height) m.frame.height = m.clientHeight;
  return m;
}

MapRect DragFrame(const MapRect& frame, const DragStart& start, int mouseX, int mouseY,
                  int clientWidth, int clientHeight) {
  MapRect r = frame;
  const int newLeft = frame.left + mouseX - start.pressX;
  // The left edge is kept between 0 and the client width less the frame's width at the press.
  if (newLeft < 0)
    r.left = 0;
  else if (newLeft + start.pressWidth > clientWidth)
    r.left = clientWidth - start.pressWidth;
  else
    r.left = newLeft;
  const int newTop = frame.top + mouseY - start.pressY;
  // The same for the top, but the limit is one row short of the client height.
  if (newTop < 0)
    r.top = 0;
  else if (newTop + start.pressHeight > clientHeight - 1)
    r.top = clientHeight - 1 - start.pressHeight;
  else
    r.top = newTop;
  return r;
}

}  // namespace orvanto::camera
