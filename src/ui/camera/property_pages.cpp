/*
 * Opens the two camera property dialogs modally, each only when the filter has a device, and
 * strips menu accelerator marks from captions used as window titles.
 */
#include "ui/camera/property_pages.h"

#include <QRegularExpression>

#include "ui/camera/controls_page.h"
#include "ui/camera/format_page.h"

namespace orvanto::ui {

QString CaptionWithoutAccelerator(const QString& caption) {
  QString text = caption;
  // Trailing markers like " (&F)" are removed first. Then each remaining lone & is dropped and &&
  // becomes &, so "Save && Exit" gives "Save & Exit".
  text.remove(QRegularExpression(QStringLiteral("\\s*\\(&[^&]\\)\\s*$")));
  // A lone "&" marks the accelerator; "&&" stands for "&".
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') out += u'&';
      ++i;
      if (i >= text.size()) break;
      if (text[i] == u'&') continue;
    }
    out += text[i];
  }
  return out.trimmed();
}

void ShowFilterPropertyPages(QWidget* owner, platform::TFilter& filter,
                             const lang::TextTable& texts) {
  if (!filter.Device()) return;
  CameraControlsPage page(owner, filter, texts);
  page.exec();
}

bool ShowPinPropertyPages(QWidget* owner, platform::TFilter& filter, const lang::TextTable& texts) {
  if (!filter.Device()) return false;
  CaptureFormatPage page(owner, filter, texts);
  page.exec();
  return page.Applied();
}

}  // namespace orvanto::ui
