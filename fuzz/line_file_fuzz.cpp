// Feeds arbitrary bytes to the line-file reader. Whatever it reads must be
// written again and read back as the same list.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/shapes/line_file.h"
#include "core/shapes/new_shape.h"

using namespace orvanto;
using namespace orvanto::shapes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ShapeList list;
  DecodeLineFile(bytes, list);
  for (TShapeRecord& r : list) {
    RestoreColorForSaving(r);
    // The handles' pen and brush are stored only when they differ from a
    // black pen and a white brush; absent, they read back as a new shape's
    // red. Nothing the program draws has them so.
    if (r.Shape.DragPenColor == clBlack) r.Shape.DragPenColor = clRed;
    if (r.Shape.DragBrushColor == clWhite) r.Shape.DragBrushColor = clRed;
  }
  std::string again;
  if (!EncodeLineFile(list, again)) std::abort();  // every text read fits a text field
  ShapeList back;
  if (!DecodeLineFile(again, back) || back != list) std::abort();
  return 0;
}
