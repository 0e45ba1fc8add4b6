#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/IrcDialog.h"
#include "model/Result.h"

class QLineEdit;
class QPushButton;

namespace quorvane {

class DialogRunner;
class FileChooser;
class FilterDialog;
class Messenger;
class OperationContext;
class ServerAddressDialog;
class SetList;
struct MultiSettings;
template <typename T>
struct Setting;

// The program's window: the header fields and counts of the one current
// list, and a button per command. It owns the current list and replaces it
// as a whole when a command has built a new one. Each command runs to its
// end on the one thread: it asks for what it needs (through the file
// chooser and the dialog runner, so tests can answer), runs the operation
// under a progress dialog, keeps or drops the new list by the result,
// reports the result and refreshes the fields.
//
// A new command is one method (a slot of the button table in the .cpp):
// ask, then RunOperation on the list it works on, then KeepNewList or its
// own report, then RefreshFields.
class MainDialog : public QDialog {
  Q_OBJECT

 public:
  MainDialog(FileChooser& files, DialogRunner& dialogs, Messenger& messenger, QWidget* parent = nullptr);
  ~MainDialog() override;

  const SetList& List() const { return *list_; }
  // Where "IRC" sends to; the running client unless a test says otherwise.
  void SetIrcConnection(IrcConnection connection) { irc_ = std::move(connection); }

  // Shows the list's header, counts and size; enables the buttons whose
  // commands make sense for it.
  void RefreshFields();
  // Puts the header edits into the list (file name, name, description,
  // category, version, author).
  void StoreFields();

  // The commands.
  void Load();
  void Save();
  // Scans a chosen folder into a new list, after the scan options.
  void Scan();
  // Merge a chosen list into the current one; remove from the current list
  // what a chosen list holds. Each works on a copy that replaces the current
  // list only when the operation is done.
  void Merge();
  void Remove();
  // Keeps or removes the sets that match a pattern, on a copy of the list.
  void Filter();
  // The send dialog on the current list.
  void Irc();
  void Settings();
  void Info();
  void Exit();
  // What happens to a file or folder dropped on the window.
  void DropFile(const std::string& path);
  // What happens to what is dropped at once: one file or folder as
  // DropFile, several files through the multi-file dialog.
  void DropFiles(const std::vector<std::string>& paths);
  // Converts each of several files into the output kinds `choice` names,
  // in a folder the user chooses; the current list stays.
  void ConvertEach(const std::vector<std::string>& paths, const MultiSettings& choice);
  // Merges several files into one list that becomes the current list: into
  // a new "MultiList", or with `keepData` into a copy of the current list.
  void MergeAll(const std::vector<std::string>& paths, bool keepData);
  // The files and folders the program was started with, handled like a
  // drop once the window shows; a path that does not exist is reported.
  void OpenAtStart(const std::vector<std::string>& paths);

  // True while the list holds entries and changes not written: header
  // edits, or a merge, remove, filter, scan or multi-file merge result.
  bool HasUnsavedChanges() const;

  // The close box: asks first when there are unsaved changes.
  void reject() override;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Escape never closes the window; Enter presses the focused button.
  void keyPressEvent(QKeyEvent* event) override;
  // Drops on the header fields go to the window.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs `operation` under a progress dialog over this window, which stays
  // disabled meanwhile, with the context of an interactive caller, and tells
  // the user when it was cancelled. Returns the operation's result.
  // With `settle`, the operation's messages wait until `settle` has taken
  // the result (replaced the list, refreshed the fields), so that a message
  // about the new list is read next to it rather than next to the old one.
  Result RunOperation(const std::function<Result(OperationContext&)>& operation,
                      const std::function<void(Result)>& settle = {});
  // Makes `next` the current list when the read of `path` is Done or Empty
  // (Empty also tells that the list is empty); reports Failed. Returns
  // whether `next` was kept.
  bool KeepNewList(std::unique_ptr<SetList> next, const ReadResult& read, const std::string& path);
  // Reports a read of `path` that Failed: with the file it could not read
  // when it names one, else as a list that could not be loaded, with the
  // path and the system's reason as details.
  void ReportFailedRead(const ReadResult& read, const std::string& path);
  // Loads `path` into a new list (Load and drops); returns whether it
  // became the current list.
  bool LoadNewList(const std::string& path, bool useOldNames);
  // Scans `folder` into a new list once the scan options are confirmed
  // (a dropped folder; Scan after its folder choice).
  void RunScan(const std::string& folder);
  // An operation of the current list's copy with a second list.
  using ListOperation = std::function<Result(SetList& receiving, const SetList& other, OperationContext& context)>;
  // Asks for a second list (file dialog `titleId`, starting in `folder`,
  // which is remembered in `folderSetting`), loads it and runs `operation`
  // on a copy of the current list under one progress dialog. The copy
  // becomes the current list when the operation is Done.
  void RunWithOtherList(int titleId, const Setting<std::string>& folderSetting, std::string& folder,
                        const ListOperation& operation);

  // Asks what becomes of unsaved changes; true when the window may close
  // (saved, discarded, or nothing to lose).
  bool MayClose();
  // The list's file name and, with unsaved changes, the mark.
  void UpdateTitle();
  void AuthorEdited(const QString& text);
  void SetCommandEnabled(int buttonId, bool enabled);
  void ShowAboutFromMenu();

  FileChooser& files_;
  DialogRunner& dialogs_;
  Messenger& messenger_;
  std::unique_ptr<SetList> list_;
  bool busy_ = false;
  // The list is the result of a command and was not written since.
  bool unwritten_ = false;
  // The window's own title, before the list's file name is added.
  QString baseTitle_;
  IrcConnection irc_ = IrcConnection::Running();

  // What the fields show; edits of the header reach the list only through
  // StoreFields.
  std::string fileName_;
  std::string name_;
  std::string description_;
  std::string category_;
  std::string version_;
  std::string author_;
  std::string extraInfo_;
  int gameCount_ = 0;
  int romCount_ = 0;
  int sampleCount_ = 0;
  QString sizeText_ = QStringLiteral("0 Byte");

  // The last load, save, scan, merge and remove folders, for the program's lifetime and in
  // the registry.
  std::string loadFolder_;
  std::string saveFolder_;
  std::string scanFolder_;
  std::string mergeFolder_;
  std::string removeFolder_;
  // Kept for the program's lifetime, so the address typed last shows again.
  std::unique_ptr<ServerAddressDialog> serverDialog_;
  // Kept for the program's lifetime as well: it shows the last pattern.
  std::unique_ptr<FilterDialog> filterDialog_;

  QLineEdit* fileNameEdit_;
  QLineEdit* nameEdit_;
  QLineEdit* descriptionEdit_;
  QLineEdit* categoryEdit_;
  QLineEdit* versionEdit_;
  QLineEdit* authorEdit_;
  QLineEdit* extraInfoEdit_;
  QLineEdit* gameCountEdit_;
  QLineEdit* romCountEdit_;
  QLineEdit* sampleCountEdit_;
  QLineEdit* sizeEdit_;
  std::map<int, QPushButton*> buttons_;
  // Buttons whose command this build does not have: always disabled.
  std::vector<QPushButton*> withoutCommand_;
};

}  // namespace quorvane
