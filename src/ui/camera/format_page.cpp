/*
 * Builds a modal dialog of three chained combo boxes over the formats the filter reported when the
 * page opened. Each pixel format item stores its index into that list. Choosing a format refills
 * the sizes, and choosing a size refills the intervals. Select moves all three lists to a given
 * format, Chosen reads them back, and ApplyChosen sends that choice to the filter and reselects
 * what the device actually applied.
 */
#include "ui/camera/format_page.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/camera/property_pages.h"
#include "ui/lang/ui_text.h"

namespace orvanto::ui {

namespace {

QString FormatText(const camera::CaptureFormat& f) {
  // The frame interval is shown raw, followed by the rate FramesPerSecond derives from it, to two
  // decimals.
  return QStringLiteral("%1 x %2, %3 (%4 fps)")
      .arg(f.width)
      .arg(f.height)
      .arg(f.frameInterval)
      .arg(camera::FramesPerSecond(f.frameInterval), 0, 'f', 2);
}

}  // namespace

CaptureFormatPage::CaptureFormatPage(QWidget* owner, platform::TFilter& filter,
                                     const lang::TextTable& texts)
    : QDialog(owner), filter_(filter), offered_(filter.SupportedFormats()) {
  setObjectName("CaptureFormatPage");
  setWindowTitle(CaptionWithoutAccelerator(UiText(texts, lang::text::kCcdResolution)));
  setModal(true);

  formats_ = new QComboBox;
  formats_->setObjectName("PixelFormat");
  sizes_ = new QComboBox;
  sizes_->setObjectName("FrameSize");
  intervals_ = new QComboBox;
  intervals_->setObjectName("FrameInterval");
  for (int i = 0; i < static_cast<int>(offered_.size()); ++i) {
    const auto& f = offered_[static_cast<std::size_t>(i)];
    formats_->addItem(QString::fromStdString(camera::FourccText(f.fourcc) + " - " + f.description),
                      i);
  }
  // These are connected after the items are added, so filling formats_ does not refill the sizes;
  // the end of the constructor fills them itself.
  connect(formats_, &QComboBox::currentIndexChanged, this, [this] { FillSizes(); });
  connect(sizes_, &QComboBox::currentIndexChanged, this, [this] { FillIntervals(); });

  message_ = new QLabel;
  message_->setObjectName("Message");
  message_->setWordWrap(true);

  auto* form = new QFormLayout;
  form->addRow(QString(), formats_);
  form->addRow(UiText(texts, lang::text::kResolution), sizes_);
  form->addRow(UiText(texts, lang::text::kFrameRate), intervals_);

  auto* buttons = new QDialogButtonBox;
  QPushButton* ok =
      buttons->addButton(UiText(texts, lang::text::kOk), QDialogButtonBox::AcceptRole);
  ok->setObjectName("Btn_Ok");
  QPushButton* cancel =
      buttons->addButton(UiText(texts, lang::text::kCancel), QDialogButtonBox::RejectRole);
  cancel->setObjectName("Btn_Cancel");
  QPushButton* apply =
      buttons->addButton(UiText(texts, lang::text::kApply), QDialogButtonBox::ApplyRole);
  apply->setObjectName("Btn_Apply");
  connect(apply, &QPushButton::clicked, this, &CaptureFormatPage::ApplyChosen);
  connect(ok, &QPushButton::clicked, this, [this] {
    // OK closes only when the format was taken; a refusal keeps the page open with the reason
    // shown.
    if (ApplyChosen()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(message_);
  layout->addStretch(1);
  layout->addWidget(buttons);

  camera::CaptureFormat current;
  if (filter_.ReadCaptureFormat(current)) {
    Select(current);
    message_->setText(FormatText(current));
  } else {
    // Without a readable current format, the lists start from the first pixel format and its first
    // size.
    FillSizes();
  }
}

void CaptureFormatPage::FillSizes() {
  // Blocked so that clearing and refilling does not call FillIntervals once per change; it runs
  // once at the end.
  QSignalBlocker block(sizes_);
  sizes_->clear();
  int f = formats_->currentData().isValid() ? formats_->currentData().toInt() : -1;
  if (f >= 0) {
    for (const auto& s : offered_[static_cast<std::size_t>(f)].sizes) {
      sizes_->addItem(QStringLiteral("%1 x %2").arg(s.width).arg(s.height),
                      QSize(s.width, s.height));
    }
  }
  FillIntervals();
}

void CaptureFormatPage::FillIntervals() {
  QSignalBlocker block(intervals_);
  intervals_->clear();
  int f = formats_->currentData().isValid() ? formats_->currentData().toInt() : -1;
  int s = sizes_->currentIndex();
  // No format or no size leaves the interval list empty.
  if (f < 0 || s < 0) return;
  const auto& size = offered_[static_cast<std::size_t>(f)].sizes[static_cast<std::size_t>(s)];
  for (std::int64_t iv : size.intervals) {
    intervals_->addItem(
        QStringLiteral("%1 (%2 fps)").arg(iv).arg(camera::FramesPerSecond(iv), 0, 'f', 2),
        QVariant::fromValue<qlonglong>(iv));
  }
}

void CaptureFormatPage::Select(const camera::CaptureFormat& format) {
  for (int i = 0; i < formats_->count(); ++i) {
    if (offered_[static_cast<std::size_t>(formats_->itemData(i).toInt())].fourcc ==
        format.pixelFormat) {
      formats_->setCurrentIndex(i);
    }
  }
  // Called even when the format index did not change, since in that case no signal would refill
  // the sizes.
  FillSizes();
  int s = sizes_->findData(QSize(format.width, format.height));
  // The size change is not blocked, so it refills the intervals before the interval is looked up.
  if (s >= 0) sizes_->setCurrentIndex(s);
  int iv = intervals_->findData(QVariant::fromValue<qlonglong>(format.frameInterval));
  if (iv >= 0) intervals_->setCurrentIndex(iv);
}

camera::CaptureFormat CaptureFormatPage::Chosen() const {
  camera::CaptureFormat f;
  int fi = formats_->currentData().isValid() ? formats_->currentData().toInt() : -1;
  if (fi >= 0) f.pixelFormat = offered_[static_cast<std::size_t>(fi)].fourcc;
  // With no size chosen, the empty data gives an invalid QSize of -1 x -1, which ApplyChosen
  // rejects.
  QSize size = sizes_->currentData().toSize();
  f.width = size.width();
  f.height = size.height();
  f.frameInterval = intervals_->currentData().toLongLong();
  return f;
}

bool CaptureFormatPage::ApplyChosen() {
  camera::CaptureFormat wanted = Chosen();
  if (wanted.width <= 0 || wanted.height <= 0) return false;
  // An accepted or adjusted result counts as applied. The format shown and reselected is the one
  // the device took, which may differ from the one asked for.
  camera::FormatOutcome out = filter_.SetCaptureFormat(wanted, /*operatorChoice=*/true);
  if (out.result == camera::SetResult::Refused) {
    message_->setText(QString::fromStdString(out.reason));
    return false;
  }
  applied_ = true;
  message_->setText(FormatText(out.applied));
  Select(out.applied);
  return true;
}

}  // namespace orvanto::ui
