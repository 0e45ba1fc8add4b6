#pragma once

#include <QDialog>
#include <QPointer>
#include <cstdint>

#include "model/ProgressSink.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quorvane {

// The small modeless window a long operation runs under: a status line, a
// bar (0..500 unless told otherwise) and "Abbrechen". While it exists its
// owner window is disabled, so no second command can start; the operation
// keeps the program responsive by letting it pump the event queue at its
// progress reports and cancel polls. The cancel button, Esc and the close
// box only raise a flag, which the next poll returns and clears; Enter does
// nothing.
class ProgressDialog : public QDialog, public ProgressSink {
  Q_OBJECT

 public:
  // `captionId` 0 stands for "Status".
  explicit ProgressDialog(int captionId = 0);
  ~ProgressDialog() override;

  // Disables `owner`'s window (when it is enabled) and shows the dialog over
  // it. Always true: a Qt window cannot fail to be created.
  bool Create(QWidget* owner);
  // Re-enables the owner (when this dialog disabled it) and hides.
  void DestroyWindow();

  void SetStatusText(const std::string& text) override;
  void SetRange(int lower, int upper) override;
  // Pumps first, then moves the bar.
  void SetPos(int position) override;
  // Pumps, then returns whether cancel was asked for since the last poll.
  bool CheckCancel() override;
  // Handles what waits in the event queue. Polls come at every token of a
  // large list, so the queue is handled at most every kPumpIntervalMs
  // (checked on the cheap coarse monotonic clock); with `force` at once.
  void PumpMessages(bool force = false);

  static constexpr int64_t kPumpIntervalMs = 25;

  // Only the flag: the dialog stays open until the operation has ended.
  void reject() override;
  void accept() override {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLabel* status_;
  QProgressBar* progressBar_;
  QPushButton* cancelButton_;
  int captionId_;
  int lower_ = 0;
  int upper_ = 500;
  bool cancelRequested_ = false;
  bool parentDisabled_ = false;
  QPointer<QWidget> owner_;
  int64_t lastPumpMs_ = 0;
  bool pumped_ = false;
};

}  // namespace quorvane
