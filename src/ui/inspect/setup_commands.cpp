// TMainForm: opening the inspection settings of the selected frame, with
// automatic detection on the picture of the frame's pane.

#include "core/inspect/image_steps.h"
#include "core/inspect/inspect_pane.h"
#include "ui/app/main_form.h"
#include "ui/app/pane_image.h"
#include "ui/inspect/setup_form.h"
#include "ui/shapes/shape_layer.h"

namespace orvanto::ui {

void TMainForm::Menu_InspectClick() {
  if (SetupForm == nullptr) return;
  shapes::ShapeEditor& editor = FShapes->Editor();
  const auto selected = editor.Selected();
  if (!selected) return;
  // The dialog, the wizard and detection always work on the shape selected
  // at that moment.
  SetupForm->SetSources(
      [&editor]() -> shapes::TShapeRecord* {
        const auto selection = editor.Selected();
        if (!selection) return nullptr;
        shapes::TShapeRecord* r = editor.MutableRecord(*selection);
        return r != nullptr && r->Kind == shapes::skFrame ? r : nullptr;
      },
      [this, &editor]() -> std::optional<inspect::AutoDetection> {
        const auto selection = editor.Selected();
        if (!selection) return std::nullopt;
        const shapes::ShapeRef ref = *selection;
        const shapes::TShapeRecord* record = editor.Record(ref);
        if (record == nullptr) return std::nullopt;
        const PaneNumber pane(ref.pane);
        PaneView& view = PaneAt(pane);
        if (!IsCameraBound(SameDigitCamera(pane))) return std::nullopt;
        if (view.FSimulating && view.FSimPictures.empty()) return std::nullopt;
        // The picture shown last in file-source mode, else a fresh frame.
        QImage picture;
        if (view.FSimulating) {
          picture = view.FPaneBitmap.copy();
        } else {
          // Turned as the pane shows it, so that detection reads what lies
          // under the frame on a mirrored or flipped pane too.
          platform::CameraFrame frame;
          if (!Camera(CameraOfPane(pane)).SampleGrabber.GetBitmap(frame, view.CCD->tag()))
            return std::nullopt;
          picture = QImage(frame.bytes.data(), frame.width, frame.height, frame.stride,
                           QImage::Format_BGR888)
                        .copy();
        }
        if (picture.isNull()) return std::nullopt;
        const ImageView image{picture.bits(), picture.width(), picture.height(),
                              picture.bytesPerLine(), 24};
        const Rect rect = inspect::FrameRect(inspect::ClampedBoundsOf(*record), view.CCD->x(),
                                             view.CCD->y(), picture.width(), picture.height());
        inspect::WorkArea work;
        return inspect::DetectObjects(image, rect, work);
      },
      [this] { FSetModified = true; });
  SetupForm->Open();
}

}  // namespace orvanto::ui
