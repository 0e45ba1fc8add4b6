/*
 * Implements the progress window as a ProgressSink. Create disables the owner's window and shows
 * the dialog. The running operation then calls SetStatusText, SetRange, SetPos and CheckCancel,
 * and the last two pump the event queue on a throttle so the window repaints and its button can be
 * clicked. DestroyWindow, which the destructor also runs, re-enables the owner. Cancelling only
 * sets a flag that CheckCancel reads and clears.
 */
#include "app/ProgressDialog.h"

#include <time.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogTexts.h"
#include "app/QtText.h"
#include "platform/StringTable.h"

namespace quorvane {

namespace {

int64_t CoarseNowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  // Whole milliseconds, e.g. 12 s and 345678901 ns give 12345 ms.
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

// 0 falls back to the Status caption.
ProgressDialog::ProgressDialog(int captionId) : captionId_(captionId == 0 ? kStrCaptionStatus : captionId) {
  setObjectName(QStringLiteral("ProgressDialog"));
  // CustomizeWindowHint with only the title hint keeps a title bar without the usual window
  // buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Modeless: nothing waits in exec; the operation drives the event queue itself through
  // PumpMessages.
  setModal(false);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("1005"));
  status_->setProperty(kComposedText, true);
  status_->setMinimumWidth(300);
  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName(QStringLiteral("1003"));
  progressBar_->setTextVisible(false);
  progressBar_->setRange(lower_, upper_);
  progressBar_->setValue(lower_);
  cancelButton_ = new QPushButton(QStringLiteral("&Abbrechen"), this);
  cancelButton_->setObjectName(QStringLiteral("2"));
  cancelButton_->setAutoDefault(false);
  connect(cancelButton_, &QPushButton::clicked, this, &ProgressDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(status_);
  layout->addWidget(progressBar_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  ApplyDialogTexts(*this, kDialogProgress);
  setWindowTitle(TextOf(captionId_));
}

ProgressDialog::~ProgressDialog() { DestroyWindow(); }

bool ProgressDialog::Create(QWidget* owner) {
  QWidget* window = owner != nullptr ? owner->window() : nullptr;
  // Only a window that was enabled here is re-enabled later; an owner that was already disabled
  // stays disabled after DestroyWindow.
  if (window != nullptr && window->isEnabled()) {
    window->setEnabled(false);
    parentDisabled_ = true;
  }
  owner_ = window;
  // A child of the disabled owner, so it stays above it and is centred on
  // it; a window of its own may be enabled under a disabled parent.
  setParent(window, windowFlags());
  setEnabled(true);
  // setParent hides the widget, so it is shown again.
  show();
  return true;
}

void ProgressDialog::DestroyWindow() {
  if (parentDisabled_ && owner_ != nullptr) owner_->setEnabled(true);
  // Cleared so a second DestroyWindow, e.g. from the destructor after an explicit call, does not
  // enable the owner again.
  parentDisabled_ = false;
  hide();
}

void ProgressDialog::SetStatusText(const std::string& text) { status_->setText(ToQString(text)); }

void ProgressDialog::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  progressBar_->setRange(lower, upper);
}

void ProgressDialog::SetPos(int position) {
  // Pumping before moving the bar lets a click on Abbrechen be seen by the next CheckCancel.
  PumpMessages();
  progressBar_->setValue(position);
}

bool ProgressDialog::CheckCancel() {
  PumpMessages();
  const bool requested = cancelRequested_;
  // Clearing makes each request answer one poll only.
  cancelRequested_ = false;
  return requested;
}

void ProgressDialog::PumpMessages(bool force) {
  const int64_t now = CoarseNowMs();
  // The first call always pumps; later ones only after 25 ms have passed, e.g. calls at 0, 10 and
  // 30 ms pump at 0 and at 30.
  if (!force && pumped_ && now - lastPumpMs_ < kPumpIntervalMs) return;
  pumped_ = true;
  lastPumpMs_ = now;
  QCoreApplication::processEvents();
}

// Overrides QDialog::reject, so Esc, the close box and Abbrechen never close the dialog
// themselves.
void ProgressDialog::reject() { cancelRequested_ = true; }

void ProgressDialog::keyPressEvent(QKeyEvent* event) {
  // Enter is swallowed, so it neither presses Abbrechen nor reaches the dialog's default handling.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace quorvane
