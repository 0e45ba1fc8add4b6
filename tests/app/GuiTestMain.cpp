#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <cstdio>
#include <cstdlib>

#include "TestSupport.h"

// The GUI tests run without a display and never wait for a person: windows
// go to Qt's offscreen platform (also when ctest lists the tests), numbers
// are formatted the German way, and no test can reach the user's settings.
namespace {

// The offscreen platform tells of every window feature it lacks; the rest
// of Qt's messages are kept.
QtMessageHandler standardHandler = nullptr;

void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
  if (standardHandler != nullptr) {
    standardHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  quorvane::test::TempDir hive;
  setenv("QUORVANE_REGISTRY", hive.File("registry.reg").c_str(), 1);
  standardHandler = qInstallMessageHandler(FilterQtMessages);
  QApplication application(argc, argv);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
