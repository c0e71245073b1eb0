// TMainForm: the colour of new shapes and of the selected shape, and the
// selected shape's repeat pattern.

#include "core/app/set_keys.h"
#include "core/shapes/color_text.h"
#include "ui/app/main_form.h"
#include "ui/shapes/color_form.h"
#include "ui/shapes/repeat_form.h"
#include "ui/shapes/shape_layer.h"

namespace orvanto::ui {

namespace {

void ShowColorWindow(TMainForm& main, shapes::TColor color) {
  if (ColorForm == nullptr) return;
  ColorForm->SetColors(color);
  // The window reports picks to the main window once.
  if (!ColorForm->property("orvantoConnected").toBool()) {
    QObject::connect(ColorForm, &TColorForm::picked, &main, &TMainForm::RzColorPickerChange);
    ColorForm->setProperty("orvantoConnected", true);
  }
  ColorForm->show();
  ColorForm->raise();
}

}  // namespace

void TMainForm::Menu_ColorClick() {
  ShowColorWindow(*this, static_cast<shapes::TColor>(FPenColor));
  FSetModified = true;
}

void TMainForm::Menu_ChangeColorClick() {
  const shapes::TShapeRecord* selected = FShapes->Editor().SelectedRecord();
  ShowColorWindow(*this,
                  selected != nullptr ? selected->Color : static_cast<shapes::TColor>(FPenColor));
  FSetModified = true;
}

// A pick recolours the selected shape's record (its pen shows the colour
// once the selection moves on), or with nothing selected sets the colour of
// new shapes and the PenColor key. Which of the two is decided now.
void TMainForm::RzColorPickerChange(shapes::TColor color) {
  shapes::ShapeEditor& editor = FShapes->Editor();
  if (const auto selected = editor.Selected()) {
    if (shapes::TShapeRecord* record = editor.MutableRecord(*selected)) record->Color = color;
    return;
  }
  FPenColor = static_cast<std::int32_t>(color);
  WriteKey(FSetIni, keys::PenColor, shapes::ColorToText(color));
  FShapes->ReadDrawSettings();
}

void TMainForm::Menu_RepeatClick() {
  if (RepeatForm == nullptr) return;
  FSetModified = true;
  RepeatForm->SetTarget([this]() -> std::string* {
    shapes::ShapeEditor& editor = FShapes->Editor();
    const auto selected = editor.Selected();
    shapes::TShapeRecord* record = selected ? editor.MutableRecord(*selected) : nullptr;
    return record != nullptr ? &record->RepeatText : nullptr;
  });
  RepeatForm->FormEnable();
  RepeatForm->show();
  RepeatForm->raise();
}

}  // namespace orvanto::ui
