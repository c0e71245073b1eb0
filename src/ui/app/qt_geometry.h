#pragma once
// The core's rectangles as Qt's and back.

#include <QRect>

#include "core/base/geometry.h"

namespace orvanto::ui {

inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.width, r.height); }
inline Rect FromQRect(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

}  // namespace orvanto::ui
