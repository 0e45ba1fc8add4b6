#include <gtest/gtest.h>
#include <time.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/ProgressDialog.h"

namespace quorvane {

namespace {

QPushButton* CancelButton(ProgressDialog& progress) { return progress.findChild<QPushButton*>(QStringLiteral("2")); }

int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

TEST(ProgressDialog, DisablesItsOwnerWhileItExists) {
  QWidget owner;
  owner.show();
  {
    ProgressDialog progress;
    EXPECT_TRUE(progress.Create(&owner));
    EXPECT_FALSE(owner.isEnabled());
    EXPECT_TRUE(progress.isVisible());
    EXPECT_TRUE(CancelButton(progress)->isEnabled());  // usable although its owner is not
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Status"));
    EXPECT_EQ(CancelButton(progress)->text(), QStringLiteral("&Abbrechen"));
  }
  EXPECT_TRUE(owner.isEnabled());

  // An owner that was disabled already stays so.
  owner.setEnabled(false);
  {
    ProgressDialog progress;
    progress.Create(&owner);
    progress.DestroyWindow();
    EXPECT_FALSE(progress.isVisible());
  }
  EXPECT_FALSE(owner.isEnabled());
}

TEST(ProgressDialog, CancelIsAFlagThatThePollReturnsOnce) {
  QWidget owner;
  owner.show();
  ProgressDialog progress;
  progress.Create(&owner);
  EXPECT_FALSE(progress.CheckCancel());

  QTest::keyClick(&progress, Qt::Key_Return);
  QTest::keyClick(&progress, Qt::Key_Enter);
  EXPECT_FALSE(progress.CheckCancel());
  EXPECT_TRUE(progress.isVisible());

  QTest::keyClick(&progress, Qt::Key_Escape);
  EXPECT_TRUE(progress.isVisible());
  EXPECT_TRUE(progress.CheckCancel());
  EXPECT_FALSE(progress.CheckCancel());

  CancelButton(progress)->click();
  CancelButton(progress)->click();
  EXPECT_TRUE(progress.isVisible());
  EXPECT_TRUE(progress.CheckCancel());
  EXPECT_FALSE(progress.CheckCancel());

  progress.close();  // the window's close box
  EXPECT_TRUE(progress.isVisible());
  EXPECT_TRUE(progress.CheckCancel());
}

TEST(ProgressDialog, ShowsStatusRangeAndPosition) {
  ProgressDialog progress;
  progress.Create(nullptr);
  auto* bar = progress.findChild<QProgressBar*>(QStringLiteral("1003"));
  auto* status = progress.findChild<QLabel*>(QStringLiteral("1005"));
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 500);
  progress.SetStatusText("Daten werden geladen...");
  EXPECT_EQ(status->text(), QStringLiteral("Daten werden geladen..."));
  progress.SetPos(250);
  EXPECT_EQ(bar->value(), 250);
  progress.SetRange(0, 7);
  progress.SetPos(3);
  EXPECT_EQ(bar->maximum(), 7);
  EXPECT_EQ(bar->value(), 3);
}

TEST(ProgressDialog, PollsHandleTheEventQueueAtMostEveryInterval) {
  ProgressDialog progress;
  progress.Create(nullptr);
  int handled = 0;
  QTimer::singleShot(0, [&handled] { ++handled; });
  const int64_t start = NowMs();
  progress.CheckCancel();  // the first poll always pumps
  EXPECT_EQ(handled, 1);

  QTimer::singleShot(0, [&handled] { ++handled; });
  progress.CheckCancel();
  progress.SetPos(1);
  if (NowMs() - start < ProgressDialog::kPumpIntervalMs / 2) {
    EXPECT_EQ(handled, 1);
  }

  progress.PumpMessages(true);
  EXPECT_EQ(handled, 2);
  QTimer::singleShot(0, [&handled] { ++handled; });
  QTest::qSleep(static_cast<int>(ProgressDialog::kPumpIntervalMs) + 20);
  progress.SetPos(2);
  EXPECT_EQ(handled, 3);
}

}  // namespace quorvane
