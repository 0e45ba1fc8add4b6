#include "app/Desktop.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <string>
#include <vector>

#include "app/DialogRunner.h"
#include "app/DialogTexts.h"
#include "app/FileChooser.h"
#include "app/MainDialog.h"
#include "app/MessageBoxMessenger.h"
#include "platform/LanguageFile.h"
#include "platform/ProgramFolder.h"
#include "platform/StringTable.h"
#include "platform/Version.h"

namespace quorvane {

int ChooseLanguage(const std::string& programFolder, int languageId) {
  LanguageTexts texts;
  const std::string path = LoadLanguageFile(LanguageFileCandidates(programFolder, languageId), kProductVersion, texts);
  ReplaceStrings(std::move(texts.strings));
  SetDialogTexts(std::move(texts.dialogs));
  if (path.empty()) return kLanguageGerman;
  return path.substr(path.rfind('/') + 1) == LanguageFileName(languageId) ? languageId : kLanguageEnglish;
}

int RunDesktop(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("quorvane"));
  QApplication::setApplicationVersion(QString::fromLatin1(kProductVersion));
  QApplication::setDesktopFileName(QStringLiteral("quorvane"));

  const int shownLanguage = ChooseLanguage(ProgramFolder(), PrimaryLanguageId(UserLocaleName()));
  // Qt's own texts (file dialog, message box buttons) in the same language.
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_") + QString::fromStdString(LanguageCode(shownLanguage)),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }

  QtFileChooser files;
  DialogRunner dialogs;
  MessageBoxMessenger messenger;
  MainDialog dialog(files, dialogs, messenger);
  messenger.SetOwner(&dialog);
  // Qt has taken its own options out: what is left are files and folders
  // to open (from a file manager, or "quorvane FILE").
  dialog.OpenAtStart(std::vector<std::string>(argv + 1, argv + argc));
  dialog.exec();

  ReplaceStrings({});
  SetDialogTexts({});
  return 0;
}

}  // namespace quorvane
