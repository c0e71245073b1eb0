// TMainForm: the coordinate systems of the read-outs, chosen from the pane
// menus and kept in the set.

#include "core/shapes/coordinates.h"
#include "ui/app/main_form.h"
#include "ui/app/status_bar.h"
#include "ui/shapes/rate_dialog.h"
#include "ui/shapes/shape_layer.h"

namespace orvanto::ui {

// The system comes from the first pane's System tag alone; ShowCoordinates gives every pane the
// same tag. Tag 2 picks Imperial, tag 3 picks Metric, and any other tag falls back to Pixel. The
// rate is always the current FConvRate.
shapes::Coordinates TMainForm::ActiveCoordinates() const {
  const int tag = FPanes[0]->status.System->tag();
  const auto system = tag == 2   ? shapes::CoordinateSystem::Imperial
                      : tag == 3 ? shapes::CoordinateSystem::Metric
                                 : shapes::CoordinateSystem::Pixel;
  return {system, static_cast<float>(FConvRate)};
}

// The rate is stored first. Then each pane gets the system's tag and unit text. The shape layer
// rereads its draw settings only after all panes are updated.
void TMainForm::ShowCoordinates(const shapes::Coordinates& coordinates) {
  FConvRate = coordinates.convRate;
  for (auto& pane : FPanes) {
    pane->status.System->setTag(static_cast<int>(coordinates.system));
    pane->status.System->setText(Text(shapes::UnitText(coordinates.system)));
  }
  FShapes->ReadDrawSettings();
}

void TMainForm::UseCoordinates(const std::optional<shapes::Coordinates>& chosen) {
  // An empty choice leaves the rate, the panes and the set untouched.
  if (!chosen) return;
  FSetModified = true;
  shapes::WriteCoordinates(FSetIni, *chosen);
  ShowCoordinates(*chosen);
}

void TMainForm::Menu_CoordinatePixelClick() {
  UseCoordinates(shapes::ChoosePixelSystem(ActiveCoordinates()));
}

void TMainForm::Menu_CoordinateImperialClick() {
  AskCoordinates(shapes::CoordinateSystem::Imperial);
}

void TMainForm::Menu_CoordinateMetricClick() { AskCoordinates(shapes::CoordinateSystem::Metric); }

void TMainForm::AskCoordinates(shapes::CoordinateSystem system) {
  const std::optional<QString> answer =
      AskRate(this, Text(shapes::kTextRateCaption), Text(shapes::RatePromptText(system)));
  // The std::string lives in this scope so that the string_view passed on stays valid for the
  // whole ChooseUnitSystem call. A cancelled box passes nullopt.
  std::optional<std::string> text;
  if (answer) text = answer->toStdString();
  UseCoordinates(shapes::ChooseUnitSystem(
      system, text ? std::optional<std::string_view>(*text) : std::nullopt));
}

}  // namespace orvanto::ui
