#pragma once

#include <QString>
#include <QStringList>
#include <string>

class QWidget;

namespace quorvane {

// What a command asks a file or folder chooser for.
struct FileRequest {
  QString title;
  // Pairs "description|patterns|" as the string table holds them; patterns
  // are separated by ";", "," or blanks.
  QString filter;
  int filterIndex = 1;  // 1 = the first pair
  // The starting folder; for saving, the proposed file.
  std::string path;
  // For saving: the extension (without dot) added to a name typed without
  // one, so the overwrite question asks about the file that is written.
  QString defaultSuffix;
};

// Where commands get the files and folders they work on. The desktop shows
// file dialogs; tests answer without a window. Each returns the chosen path,
// or "" when the user cancelled.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  virtual std::string OpenFile(QWidget* owner, const FileRequest& request) = 0;
  // Asks before an existing file is overwritten.
  virtual std::string SaveFile(QWidget* owner, const FileRequest& request) = 0;
  virtual std::string Folder(QWidget* owner, const FileRequest& request) = 0;
};

class QtFileChooser : public FileChooser {
 public:
  std::string OpenFile(QWidget* owner, const FileRequest& request) override;
  std::string SaveFile(QWidget* owner, const FileRequest& request) override;
  std::string Folder(QWidget* owner, const FileRequest& request) override;
};

// "Name|*.a; *.b|All|*.*|" -> {"Name (*.a *.b)", "All (*.*)"}, the form Qt's
// file dialogs take.
QStringList ConvertFileFilter(const QString& filter);

}  // namespace quorvane
