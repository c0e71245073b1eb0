#pragma once
// The shape control as a component record, the binary layout in which the
// control streams itself: "TPF0", the class name, the (empty) component
// name, then each stored property as its name and a typed value, and two
// zero bytes ending the properties and the list of owned components.

#include <string>

#include "core/base/status.h"
#include "core/shapes/byte_io.h"
#include "core/shapes/shape_record.h"

namespace orvanto::shapes {

// The record of the control with these properties. A property is written only
// when it differs from its declared default (Left, Top, Width and Height
// always); the cursor is never written, it is put back to the default before
// any save.
std::string EncodeShapeComponent(const ShapeProperties& shape);

// Reads one component record from `in` into `shape`, which should hold a new
// control's values: properties absent from the record keep them. The class
// name is not checked; properties may come in any order. A property the
// control does not have, a value of the wrong type or bytes that end early
// give a FormatError whose detail is the message for the operator.
Status DecodeShapeComponent(ByteReader& in, ShapeProperties& shape);

}  // namespace orvanto::shapes
