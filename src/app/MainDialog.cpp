/*
 * Builds the main window and runs every command on the one list it owns in list_. RefreshFields
 * copies the list into cached strings and the edits and decides which buttons work; StoreFields
 * writes header edits back before a save. Long commands go through RunOperation, which shows
 * progress, sets busy_ so shortcuts, drops and closing wait, and can hold messages until a settle
 * step has updated the window. Commands that change the list work on a new or copied SetList and
 * move it into list_ only on success. Dropped files and start paths are queued and reach
 * DropFiles.
 */
#include "app/MainDialog.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

#include "app/AboutDialog.h"
#include "app/AppIcon.h"
#include "app/DialogRunner.h"
#include "app/DialogTexts.h"
#include "app/FileChooser.h"
#include "app/FileTypeDialog.h"
#include "app/FilterDialog.h"
#include "app/FolderPicker.h"
#include "app/FormatSize.h"
#include "app/GoodLogDialog.h"
#include "app/MultiFileDialog.h"
#include "app/ProgressDialog.h"
#include "app/QtText.h"
#include "app/ScanOptionsDialog.h"
#include "app/ServerAddressDialog.h"
#include "app/SettingsDialog.h"
#include "app/UnsavedChangesDialog.h"
#include "export/OutputFile.h"
#include "export/OutputFormats.h"
#include "import/InputFormats.h"
#include "mirc/StatisticsText.h"
#include "model/SetList.h"
#include "operations/Filter.h"
#include "operations/LoadFile.h"
#include "operations/Merge.h"
#include "operations/MultiFile.h"
#include "operations/OutputName.h"
#include "operations/RemoveByComparison.h"
#include "operations/SaveList.h"
#include "platform/StringTable.h"
#include "settings/OptionSettings.h"
#include "settings/PathSettings.h"
#include "util/AuthorName.h"
#include "util/PathUtil.h"

namespace quorvane {

namespace {

// Keeps the messages an operation shows until Release passes them on, in
// their order.
class HeldMessages final : public Messenger {
 public:
  // target_ is only a reference, so the receiving messenger must outlive this object.
  explicit HeldMessages(Messenger& target) : target_(target) {}

  // Nothing reaches target_ here; each call is only recorded with its arguments.
  void ShowMessage(int textId, int captionId, MessageIcon icon, const std::vector<std::string>& args) override {
    held_.push_back({textId, captionId, icon, args, std::nullopt});
  }
  // An empty args list is stored here, and the details go into the optional field that Release
  // uses to tell the two kinds apart.
  void ShowDetailedMessage(int textId, int captionId, MessageIcon icon, const std::string& details) override {
    held_.push_back({textId, captionId, icon, {}, details});
  }

  // held_ is swapped out before the loop, which leaves it empty, so a second Release shows nothing
  // twice.
  void Release() {
    std::vector<Held> pending;
    pending.swap(held_);
    for (const Held& message : pending) {
      if (message.details) {
        target_.ShowDetailedMessage(message.textId, message.captionId, message.icon, *message.details);
      } else {
        target_.ShowMessage(message.textId, message.captionId, message.icon, message.args);
      }
    }
  }

 private:
  struct Held {
    int textId;
    int captionId;
    MessageIcon icon;
    std::vector<std::string> args;
    // Set only for detailed messages.
    std::optional<std::string> details;
  };
  Messenger& target_;
  std::vector<Held> held_;
};

// The ids are also the buttons' object names and the keys of buttons_.
enum ButtonId : int {
  kButtonInfo = 1017,
  kButtonExit = 1018,
  kButtonMerge = 1019,
  kButtonRemove = 1020,
  kButtonLoad = 1021,
  kButtonSave = 1022,
  kButtonScan = 1024,
  kButtonSettings = 1025,
  kButtonIrc = 1026,
  kButtonFilter = 1044,
};

// column and row place the button in the commands grid.
struct CommandButton {
  int id;
  const char* text;
  int column;
  int row;
  // Null while this build has no such command: the button stays disabled.
  void (MainDialog::*command)();
};

// Column 0 holds Load, Save and Scan; column 1 holds Merge, Remove and Filter; column 2 holds IRC,
// Settings, Info and Exit in rows 0 to 3.
const CommandButton kCommandButtons[] = {
    {kButtonLoad, "&Laden", 0, 0, &MainDialog::Load},
    {kButtonSave, "&Speichern", 0, 1, &MainDialog::Save},
    {kButtonScan, "S&cannen", 0, 2, &MainDialog::Scan},
    {kButtonMerge, "&Mischen", 1, 0, &MainDialog::Merge},
    {kButtonRemove, "&Entfernen", 1, 1, &MainDialog::Remove},
    {kButtonFilter, "&Filter", 1, 2, &MainDialog::Filter},
    {kButtonIrc, "&IRC", 2, 0, &MainDialog::Irc},
    {kButtonSettings, "Einstellun&gen", 2, 1, &MainDialog::Settings},
    {kButtonInfo, "I&nfo", 2, 2, &MainDialog::Info},
    {kButtonExit, "&Beenden", 2, 3, &MainDialog::Exit},
};

// The usual keys of a desktop program; each presses its button, so a
// command that is disabled stays so.
struct CommandKey {
  QKeyCombination key;
  int buttonId;
};

const CommandKey kCommandKeys[] = {
    {Qt::CTRL | Qt::Key_O, kButtonLoad},
    {Qt::CTRL | Qt::Key_S, kButtonSave},
    {Qt::CTRL | Qt::Key_Q, kButtonExit},
    {QKeyCombination(Qt::Key_F1), kButtonInfo},
};

// Puts a label in column 0 and an edit in column 1 of the row. The label is named "Label" plus the
// edit's id, so id "1000" gives "Label1000". As buddy, the label's & key moves focus to the edit.
QLineEdit* AddField(QGridLayout* layout, QWidget* group, int row, const char* id, const char* label, bool readOnly,
                    bool rightAligned) {
  auto* text = new QLabel(QString::fromUtf8(label), group);
  text->setObjectName(QStringLiteral("Label") + QLatin1String(id));
  auto* edit = new QLineEdit(group);
  edit->setObjectName(QLatin1String(id));
  edit->setReadOnly(readOnly);
  if (rightAligned) edit->setAlignment(Qt::AlignRight);
  text->setBuddy(edit);
  layout->addWidget(text, row, 0);
  layout->addWidget(edit, row, 1);
  return edit;
}

// The text of an edit into its field; unchanged text keeps the field's
// bytes, so a name read as Windows-1252 is written back as it was.
void TakeText(const QLineEdit* edit, std::string& field) {
  if (edit->text() != ToQString(field)) field = ToBytes(edit->text());
}

// The local files of a drop; empty when anything dropped is not a local
// file.
std::vector<std::string> DroppedPaths(const QMimeData* mime) {
  std::vector<std::string> paths;
  if (mime == nullptr || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls()) {
    // A single non-local address empties the whole result, so a drop of two files plus a web
    // address is refused as a whole.
    if (!url.isLocalFile()) return {};
    paths.push_back(PathFromQString(url.toLocalFile()));
  }
  return paths;
}

// The details of a message about a file: its path and, when there is one,
// the system's reason.
std::string FileProblem(const std::string& path, int error) {
  // An error of 0 gives just the path; a nonzero errno adds a second line with the system's text
  // for it.
  return error == 0 ? path : path + "\n" + std::strerror(error);
}

// Why a file that could not be loaded may not have been readable; 0 when it
// can be read (its content was the problem).
int ReadProblem(const std::string& path) { return access(path.c_str(), R_OK) == 0 ? 0 : errno; }

// The wait cursor for as long as the object lives.
class WaitCursor {
 public:
  // Qt stacks override cursors, so each object restores exactly the one it set, even when nested.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  // Copying is forbidden because a copy would restore the cursor a second time.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

MainDialog::MainDialog(FileChooser& files, DialogRunner& dialogs, Messenger& messenger, QWidget* parent)
    : QDialog(parent), files_(files), dialogs_(dialogs), messenger_(messenger), list_(std::make_unique<SetList>()) {
  setObjectName(QStringLiteral("MainDialog"));
  setWindowTitle(QStringLiteral("Quorvane"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(AppIcon());
  // Drops on the window itself arrive at dragEnterEvent and dropEvent.
  setAcceptDrops(true);

  auto* header = new QGroupBox(this);
  header->setObjectName(QStringLiteral("GroupHeader"));
  auto* headerLayout = new QGridLayout(header);
  fileNameEdit_ = AddField(headerLayout, header, 0, "1000", "Dateiname", true, false);
  nameEdit_ = AddField(headerLayout, header, 1, "1002", "Name", false, false);
  descriptionEdit_ = AddField(headerLayout, header, 2, "1003", "Beschreibung", false, false);
  categoryEdit_ = AddField(headerLayout, header, 3, "1004", "Kategorie", false, false);
  versionEdit_ = AddField(headerLayout, header, 4, "1008", "Version", false, false);
  authorEdit_ = AddField(headerLayout, header, 5, "1009", "Autor", false, false);
  extraInfoEdit_ = AddField(headerLayout, header, 6, "1029", "Extra Info", true, false);
  fileNameEdit_->setMinimumWidth(440);
  // A file dropped on a field is meant for the window, not as text.
  for (QLineEdit* edit :
       {fileNameEdit_, nameEdit_, descriptionEdit_, categoryEdit_, versionEdit_, authorEdit_, extraInfoEdit_}) {
    // eventFilter takes the edits' drag and drop events before the edits do.
    edit->installEventFilter(this);
  }

  auto* counts = new QGroupBox(this);
  counts->setObjectName(QStringLiteral("GroupCounts"));
  auto* countsLayout = new QGridLayout(counts);
  gameCountEdit_ = AddField(countsLayout, counts, 0, "1015", "Spiele", true, true);
  romCountEdit_ = AddField(countsLayout, counts, 1, "1016", "ROMs", true, true);
  sampleCountEdit_ = AddField(countsLayout, counts, 2, "1030", "Klänge", true, true);
  sizeEdit_ = AddField(countsLayout, counts, 3, "1023", "Größe", true, true);
  for (QLineEdit* edit : {gameCountEdit_, romCountEdit_, sampleCountEdit_, sizeEdit_}) edit->setFixedWidth(100);

  auto* commands = new QGroupBox(this);
  commands->setObjectName(QStringLiteral("GroupButtons"));
  auto* commandsLayout = new QGridLayout(commands);
  for (const CommandButton& entry : kCommandButtons) {
    auto* button = new QPushButton(QString::fromUtf8(entry.text), commands);
    button->setObjectName(QString::number(entry.id));
    // Enter in an edit must not press a button.
    button->setAutoDefault(false);
    button->setMinimumWidth(100);
    commandsLayout->addWidget(button, entry.row, entry.column);
    // buttons_ is how SetCommandEnabled, the shortcuts and the rest of the code reach a button by
    // its id.
    buttons_[entry.id] = button;
    if (entry.command == nullptr) {
      // Recorded in withoutCommand_, which SetCommandEnabled checks so the button can never be
      // enabled later.
      withoutCommand_.push_back(button);
      button->setEnabled(false);
    } else {
      // The member pointer is captured by value, so each button calls its own command on this
      // dialog.
      connect(button, &QPushButton::clicked, this, [this, command = entry.command] { (this->*command)(); });
    }
  }
  // Rows 0 to 3 hold buttons; the stretch on row 4 takes the spare height and keeps the buttons at
  // the top.
  commandsLayout->setRowStretch(4, 1);
  for (const CommandKey& entry : kCommandKeys) {
    auto* shortcut = new QShortcut(QKeySequence(entry.key), this);
    connect(shortcut, &QShortcut::activated, this, [this, id = entry.buttonId] {
      QPushButton* button = buttons_.at(id);
      // busy_ blocks shortcuts while an operation runs, and a disabled button is not clicked.
      if (!busy_ && button->isEnabled()) button->click();
    });
  }

  auto* lower = new QHBoxLayout;
  lower->addWidget(counts);
  lower->addWidget(commands, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header);
  layout->addLayout(lower);

  // name_ and description_ follow each user edit so AuthorEdited compares against what is shown.
  // textEdited is not emitted by setText, so RefreshFields does not loop back here.
  connect(nameEdit_, &QLineEdit::textEdited, this, [this](const QString& text) { name_ = ToBytes(text); });
  connect(descriptionEdit_, &QLineEdit::textEdited, this,
          [this](const QString& text) { description_ = ToBytes(text); });
  connect(authorEdit_, &QLineEdit::textEdited, this, &MainDialog::AuthorEdited);
  for (QLineEdit* edit : {nameEdit_, descriptionEdit_, categoryEdit_, versionEdit_, authorEdit_}) {
    // textChanged also fires on setText, so the modified mark follows RefreshFields and the name
    // changes made by AuthorEdited.
    connect(edit, &QLineEdit::textChanged, this, [this] { setWindowModified(HasUnsavedChanges()); });
  }

  // Linux window managers keep their window menu to themselves; the about
  // item goes into the window's context menu instead.
  if (!LoadString(kStrAboutMenu).empty()) {
    // The about item is added only when the string table has text for it.
    auto* about = new QAction(TextOf(kStrAboutMenu), this);
    about->setObjectName(QStringLiteral("16"));
    connect(about, &QAction::triggered, this, &MainDialog::ShowAboutFromMenu);
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);
  }

  ApplyDialogTexts(*this, kDialogMain);
  // Taken after ApplyDialogTexts, so it holds whatever title that left; UpdateTitle puts the
  // file's name in front of it.
  baseTitle_ = windowTitle();
  sizeEdit_->setText(sizeText_);
  gameCountEdit_->setText(QStringLiteral("0"));
  romCountEdit_->setText(QStringLiteral("0"));
  sampleCountEdit_->setText(QStringLiteral("0"));
  // Until a list is loaded, only Load, Scan, Settings, Info and Exit work; RefreshFields decides
  // these five again after each change.
  SetCommandEnabled(kButtonSave, false);
  SetCommandEnabled(kButtonMerge, false);
  SetCommandEnabled(kButtonRemove, false);
  SetCommandEnabled(kButtonFilter, false);
  SetCommandEnabled(kButtonIrc, false);
  buttons_.at(kButtonLoad)->setFocus();
}

MainDialog::~MainDialog() = default;

void MainDialog::SetCommandEnabled(int buttonId, bool enabled) {
  // buttons_.at is used, so the id must be one of kCommandButtons.
  QPushButton* button = buttons_.at(buttonId);
  const bool hasCommand = std::find(withoutCommand_.begin(), withoutCommand_.end(), button) == withoutCommand_.end();
  // Both conditions must hold: asking to enable a button listed in withoutCommand_ still leaves it
  // off.
  button->setEnabled(enabled && hasCommand);
}

// Copies everything shown from list_ into the cached members and then into the edits; every change
// of list_ is followed by a call here.
void MainDialog::RefreshFields() {
  const SetList& list = *list_;
  const bool noEntries = list.SetCount() == 0 && list.RomCount() == 0;
  // Save, Remove, Merge and Filter need both a file path and at least one set or ROM.
  const bool empty = list.filePath.empty() || noEntries;
  const std::string extraInfo = ExtraInfoLine(list.statistics);
  for (const int id : {kButtonSave, kButtonRemove, kButtonMerge, kButtonFilter}) SetCommandEnabled(id, !empty);
  // IRC needs a path plus either entries or a non-empty Extra Info line. For example, a loaded
  // list that has statistics but no sets or ROMs can still send its statistics.
  SetCommandEnabled(kButtonIrc, !(list.filePath.empty() || (extraInfo.empty() && noEntries)));

  fileName_ = list.filePath;
  name_ = list.header.name;
  description_ = list.header.description;
  category_ = list.header.category;
  version_ = list.header.version;
  author_ = list.header.author;
  gameCount_ = static_cast<int>(list.SetCount());
  sampleCount_ = static_cast<int>(list.SampleCount());
  extraInfo_ = extraInfo;
  romCount_ = static_cast<int>(list.RomCount());
  const long double total = list.TotalSize();
  // A zero total with at least one ROM means the sizes are unknown and shows "?". An empty list
  // gives FormatSize(0), which is 0 under the 1000 bound, printed as "0 Byte".
  sizeText_ = total == 0 && romCount_ >= 1 ? QStringLiteral("?") : FormatSize(static_cast<double>(total));

  fileNameEdit_->setText(ToQString(fileName_));
  nameEdit_->setText(ToQString(name_));
  descriptionEdit_->setText(ToQString(description_));
  categoryEdit_->setText(ToQString(category_));
  versionEdit_->setText(ToQString(version_));
  authorEdit_->setText(ToQString(author_));
  extraInfoEdit_->setText(ToQString(extraInfo_));
  gameCountEdit_->setText(QString::number(gameCount_));
  romCountEdit_->setText(QString::number(romCount_));
  sampleCountEdit_->setText(QString::number(sampleCount_));
  sizeEdit_->setText(sizeText_);
  // setText leaves the cursor at the end, which scrolls a long text to its
  // tail; the start of a description says more than its end.
  for (QLineEdit* edit :
       {fileNameEdit_, nameEdit_, descriptionEdit_, categoryEdit_, versionEdit_, authorEdit_, extraInfoEdit_}) {
    edit->setCursorPosition(0);
  }
  // Comes last because the modified mark compares the freshly set edits with the list.
  UpdateTitle();
}

// Takes edited text into the cached strings, then writes the cache into the list header. fileName_
// comes from the list in RefreshFields, so the path is written back as it was read.
void MainDialog::StoreFields() {
  TakeText(nameEdit_, name_);
  TakeText(descriptionEdit_, description_);
  TakeText(categoryEdit_, category_);
  TakeText(versionEdit_, version_);
  TakeText(authorEdit_, author_);
  list_->filePath = fileName_;
  list_->header.name = name_;
  list_->header.description = description_;
  list_->header.category = category_;
  list_->header.version = version_;
  list_->header.author = author_;
}

void MainDialog::AuthorEdited(const QString& text) {
  const std::string newAuthor = ToBytes(text);
  // FollowAuthorChange still sees the old author_ here; an updated name or description is put back
  // into its edit. If author_ were updated first, the old author would be lost.
  if (FollowAuthorChange(name_, author_, newAuthor)) nameEdit_->setText(ToQString(name_));
  if (FollowAuthorChange(description_, author_, newAuthor)) descriptionEdit_->setText(ToQString(description_));
  // Kept in step with the edit so the next keystroke compares against this text.
  author_ = newAuthor;
}

// Runs operation under a progress window with busy_ set. With a settle callback, messages are held
// until settle has updated the window, then released in their order. The cancel notice always
// comes last. For example, a merge that fails closes its progress, refreshes the fields in settle,
// and only then shows its error.
Result MainDialog::RunOperation(const std::function<Result(OperationContext&)>& operation,
                                const std::function<void(Result)>& settle) {
  ProgressDialog progress;
  progress.Create(this);
  // Overwritten by the operation's return value; it only gives result a starting value.
  Result result = Result::Failed;
  HeldMessages held(messenger_);
  busy_ = true;
  {
    // Without settle there is nothing to wait for, so messages go straight to messenger_.
    OperationContext context(&progress, settle ? static_cast<Messenger*>(&held) : &messenger_, true);
    result = operation(context);
  }
  busy_ = false;
  progress.DestroyWindow();
  if (settle) settle(result);
  held.Release();
  // Shown here once for every command, so operations themselves need not report a cancel.
  if (result == Result::Cancelled) messenger_.ShowMessage(kStrCancelled, kStrCaptionWarning, MessageIcon::Exclamation);
  return result;
}

// Done and Empty both replace the list, and Empty also tells the user. Cancelled keeps the old
// list silently; any other result keeps it and reports why.
bool MainDialog::KeepNewList(std::unique_ptr<SetList> next, const ReadResult& read, const std::string& path) {
  if (read.result == Result::Done || read.result == Result::Empty) {
    list_ = std::move(next);
    if (read.result == Result::Empty) messenger_.ShowMessage(kStrListEmpty, kStrCaptionInfo, MessageIcon::Information);
    return true;
  }
  if (read.result != Result::Cancelled) ReportFailedRead(read, path);
  return false;
}

void MainDialog::ReportFailedRead(const ReadResult& read, const std::string& path) {
  // A reader's FileError brings its own text and arguments; otherwise the report names the path
  // and, using access, why it might not be readable.
  if (read.fileError.IsSet()) {
    const FileError& error = read.fileError;
    messenger_.ShowMessage(error.TextId(), kStrAppTitle, MessageIcon::Stop, error.Args());
  } else {
    messenger_.ShowDetailedMessage(kStrLoadFailed, kStrCaptionError, MessageIcon::Stop,
                                   FileProblem(path, ReadProblem(path)));
  }
}

bool MainDialog::LoadNewList(const std::string& path, bool useOldNames) {
  // Reads into a new list so the current one survives a failed or cancelled load.
  auto next = std::make_unique<SetList>();
  ReadResult read;
  RunOperation([&](OperationContext& context) {
    read = LoadFile(*next, path, true, ReadOptionsFromSettings(useOldNames), context);
    return read.result;
  });
  const bool kept = KeepNewList(std::move(next), read, path);
  // A loaded file is as written; a scanned folder is a list yet to be saved.
  if (kept) unwritten_ = DetectFileKind(path) == FileKind::Folder;
  // Called on failure too, so the buttons and fields match whichever list is kept.
  RefreshFields();
  return kept;
}

// Used for a dropped folder: the scan options are asked, but the folder is already known, so no
// picker appears.
void MainDialog::RunScan(const std::string& folder) {
  ScanOptionsDialog options(this);
  if (dialogs_.Run(options) != QDialog::Accepted) return;
  LoadNewList(folder, true);
}

// The options come first, then the folder; cancelling either leaves everything as it was.
void MainDialog::Scan() {
  ScanOptionsDialog options(this);
  if (dialogs_.Run(options) != QDialog::Accepted) return;
  ReadSetting(settings::kScanPath, scanFolder_);
  FolderPicker picker;
  picker.title = LoadString(kStrChooseFolder);
  // The stored scan folder is preferred, otherwise the folder of the current file.
  picker.initialFolder = scanFolder_.empty() ? FileFolder(fileName_) : scanFolder_;
  if (!picker.Run(files_, this)) return;
  // Paints the window at once, where the chooser was, before the load takes over.
  repaint();
  scanFolder_ = picker.selectedPath;
  StoreSetting(settings::kScanPath, scanFolder_);
  LoadNewList(scanFolder_, true);
}

void MainDialog::Load() {
  ReadSetting(settings::kLoadPath, loadFolder_);
  FileRequest request;
  request.title = TextOf(kStrLoadTitle);
  request.filter = TextOf(kStrLoadFilter);
  request.path = loadFolder_.empty() ? FileFolder(fileName_) : loadFolder_;
  const std::string path = files_.OpenFile(this, request);
  if (path.empty()) return;
  repaint();
  // The folder of the chosen file, not the file itself, is remembered for the next Load.
  loadFolder_ = FileFolder(path);
  StoreSetting(settings::kLoadPath, loadFolder_);
  LoadNewList(path, true);
}

// Shared by Merge and Remove. It picks another list file, remembering its folder under
// folderSetting, loads that file, and applies operation to a copy of the current list. The copy
// replaces list_ only on Done.
void MainDialog::RunWithOtherList(int titleId, const Setting<std::string>& folderSetting, std::string& folder,
                                  const ListOperation& operation) {
  ReadSetting(folderSetting, folder);
  FileRequest request;
  request.title = TextOf(titleId);
  request.filter = TextOf(kStrLoadFilter);
  request.path = folder.empty() ? FileFolder(fileName_) : folder;
  const std::string path = files_.OpenFile(this, request);
  if (path.empty()) return;
  repaint();
  folder = FileFolder(path);
  StoreSetting(folderSetting, folder);

  ReadResult read;
  std::unique_ptr<SetList> next;
  const Result result = RunOperation(
      [&](OperationContext& context) {
        SetList other;
        read = LoadFile(other, path, false, ReadOptionsFromSettings(), context);
        // A failed or cancelled read ends here, before any copy is made. An Empty other list still
        // goes on to the operation.
        if (read.result != Result::Done && read.result != Result::Empty) return read.result;
        // A copy links into itself, so the current list can go once the copy
        // has replaced it.
        next = std::make_unique<SetList>(*list_);
        return operation(*next, other, context);
      },
      [&](Result done) {
        if (done == Result::Done) {
          list_ = std::move(next);
          unwritten_ = true;
        }
        RefreshFields();
      });
  // Only a read whose result is Failed is reported here. A cancel, or an operation that fails
  // after a good read, gets no read report.
  if (result != Result::Done && read.result == Result::Failed) ReportFailedRead(read, path);
}

void MainDialog::Merge() {
  RunWithOtherList(kStrMergeTitle, settings::kMergePath, mergeFolder_,
                   [](SetList& receiving, const SetList& other, OperationContext& context) {
                     return quorvane::Merge(receiving, other, false, context);
                   });
}

void MainDialog::Remove() {
  RunWithOtherList(kStrRemoveTitle, settings::kRemovePath, removeFolder_,
                   [](SetList& receiving, const SetList& other, OperationContext& context) {
                     return RemoveByComparison(receiving, other, context);
                   });
}

void MainDialog::Save() {
  ReadSetting(settings::kSavePath, saveFolder_);
  // The kind is taken from ChosenKind, so the return value of the run is not needed; a dismissed
  // dialog gives no kind.
  FileTypeDialog typeDialog(this);
  dialogs_.Run(typeDialog);
  const std::optional<OutputKind> kind = typeDialog.ChosenKind();
  if (!kind) return;
  // Header edits taken into the list are changes until the list is written.
  if (HasUnsavedChanges()) unwritten_ = true;
  StoreFields();
  // Proposed after StoreFields, so the name can reflect header edits just taken in.
  const std::string proposal = ProposeOutputPath(*list_, saveFolder_, *kind);

  if (*kind == OutputKind::LinkList) {
    // Created once and kept, so the address typed for one link list is offered again on the next
    // save.
    if (serverDialog_ == nullptr) serverDialog_ = std::make_unique<ServerAddressDialog>(messenger_, this);
    if (dialogs_.Run(*serverDialog_) != QDialog::Accepted) return;
    list_->linkBase = serverDialog_->ComposedUrl();
  }

  const OutputFormat& format = *FindOutputFormat(*kind);
  FileRequest request;
  request.title = TextOf(kStrSaveTitle);
  request.filter = TextOf(kStrSaveFilter);
  request.filterIndex = format.saveFilterIndex;
  request.path = proposal;
  // extension + 1 skips the leading character, so an extension ".txt" gives "txt" as the default
  // suffix.
  request.defaultSuffix = QString::fromUtf8(format.extension + 1);
  const std::string chosen = files_.SaveFile(this, request);
  if (chosen.empty()) return;
  saveFolder_ = FileFolder(chosen);
  StoreSetting(settings::kSavePath, saveFolder_);
  repaint();

  // The list remembers the file that was really written.
  const std::string path = CompleteOutputPath(chosen, list_->filePath, *kind);
  const SetList& list = *list_;
  // Only a read-only view of the list goes to the save operation.
  const Result result = RunOperation([&](OperationContext& context) { return SaveList(list, path, *kind, context); });
  if (result == Result::Done) {
    list_->filePath = path;
    // unwritten_ is cleared only by a save that completed.
    unwritten_ = false;
  } else if (result != Result::Cancelled) {
    messenger_.ShowDetailedMessage(kStrSaveFailed, kStrCaptionError, MessageIcon::Stop,
                                   FileProblem(path, OutputFile::LastError()));
  }
  RefreshFields();
}

void MainDialog::Filter() {
  // Created once and kept, so the previous filter choices are offered again.
  if (filterDialog_ == nullptr) filterDialog_ = std::make_unique<FilterDialog>(messenger_, this);
  if (dialogs_.Run(*filterDialog_) == QDialog::Accepted) {
    const FilterSettings& choice = filterDialog_->Values();
    // The wait cursor stays through the filter and its settle step, until this block ends.
    const WaitCursor waiting;
    // The current list stays as it is until the filter has finished.
    auto next = std::make_unique<SetList>(*list_);
    RunOperation(
        [&](OperationContext& context) {
          // A field value of 1 picks descriptions and any other value picks names; mode 0 and
          // matchCase 1 turn the two flags on.
          return quorvane::Filter(*next, choice.text, choice.field == 1 ? FilterField::Description : FilterField::Name,
                                  choice.mode == 0, choice.matchCase == 1, context);
        },
        [&](Result done) {
          if (done == Result::Done) {
            list_ = std::move(next);
            unwritten_ = true;
          }
          RefreshFields();
        });
  }
  // Also runs when the filter dialog was not accepted; after a filter it is the second refresh.
  RefreshFields();
}

void MainDialog::Irc() {
  // The dialog holds the list and irc_ by reference, and it lives only within this call.
  IrcDialog dialog(*list_, messenger_, irc_, this);
  dialogs_.Run(dialog);
}

void MainDialog::Settings() {
  SettingsDialog dialog(messenger_, this);
  dialog.SetDialogRunner(dialogs_);
  // accept() closes the main dialog without MayClose, so unsaved changes are not asked about on
  // this path.
  if (dialogs_.Run(dialog) == QDialog::Accepted && dialog.RegistryRemoved()) accept();
}

void MainDialog::Info() {
  AboutDialog dialog(this);
  dialogs_.Run(dialog);
}

void MainDialog::ShowAboutFromMenu() {
  // The context menu could otherwise open the about box while an operation runs.
  if (!busy_) Info();
}

void MainDialog::Exit() {
  // Like closing the window, Exit waits for the operation to end and asks about unsaved changes.
  if (!busy_ && MayClose()) accept();
}

void MainDialog::reject() {
  // Not in the middle of an operation: its progress dialog offers the
  // cancel.
  if (!busy_ && MayClose()) QDialog::reject();
}

bool MainDialog::HasUnsavedChanges() const {
  const SetList& list = *list_;
  // A list without sets and ROMs never counts as changed, whatever the edits hold.
  if (list.SetCount() == 0 && list.RomCount() == 0) return false;
  if (unwritten_) return true;
  // Compares the edits with the list header, so typing a new Name on a saved list makes it count
  // as changed until the text matches again.
  const std::pair<const QLineEdit*, const std::string*> fields[] = {
      {nameEdit_, &list.header.name},         {descriptionEdit_, &list.header.description},
      {categoryEdit_, &list.header.category}, {versionEdit_, &list.header.version},
      {authorEdit_, &list.header.author},
  };
  return std::any_of(std::begin(fields), std::end(fields),
                     [](const auto& field) { return field.first->text() != ToQString(*field.second); });
}

bool MainDialog::MayClose() {
  if (!HasUnsavedChanges()) return true;
  UnsavedChangesDialog question(this);
  switch (dialogs_.Run(question)) {
    // Save may be cancelled or fail; closing goes ahead only if nothing is left unsaved.
    case UnsavedChangesDialog::kSave: Save(); return !HasUnsavedChanges();
    case UnsavedChangesDialog::kDiscard: return true;
    // Any other answer, including closing the question, keeps the window open.
    default: return false;
  }
}

void MainDialog::UpdateTitle() {
  // "[*]" is where Qt puts the mark of a modified window.
  const std::string name = fileName_.empty() ? std::string() : FolderName(fileName_);
  setWindowTitle(name.empty() ? baseTitle_ : ToQString(name) + QStringLiteral("[*] – ") + baseTitle_);
  setWindowModified(HasUnsavedChanges());
}

void MainDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // Swallowed so Escape never rejects the dialog; closing goes through reject and MayClose only
    // from the window's close button.
    case Qt::Key_Escape: event->accept(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // No button is a default, so Return and Enter press only the focused button, and only if it
      // is enabled.
      if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button != nullptr && button->isEnabled()) {
        button->click();
      }
      event->accept();
      return;
    default: QDialog::keyPressEvent(event);
  }
}

void MainDialog::DropFile(const std::string& path) {
  // A drop queued before an operation started may arrive while it runs; it is then dropped
  // silently.
  if (busy_) return;
  // Brings the window forward so the questions that follow appear over it.
  raise();
  activateWindow();
  repaint();
  const FileKind kind = DetectFileKind(path);
  if (kind == FileKind::Folder) {
    RunScan(path);
    return;
  }
  bool useOldNames = true;
  // Only a rename log asks which names to use; cancelling the question abandons the drop, and
  // every other kind loads with the old names.
  if (kind == FileKind::GoodRenameLog) {
    GoodLogDialog dialog(this);
    if (dialogs_.Run(dialog) != QDialog::Accepted) return;
    useOldNames = dialog.UseOldNames();
  }
  LoadNewList(path, useOldNames);
}

void MainDialog::DropFiles(const std::vector<std::string>& paths) {
  // A single path takes the same route as a single drop; several paths first ask how to combine
  // them.
  if (busy_ || paths.empty()) return;
  if (paths.size() == 1) {
    DropFile(paths.front());
    return;
  }
  raise();
  activateWindow();
  repaint();
  MultiFileDialog dialog(static_cast<int>(paths.size()), this);
  if (dialogs_.Run(dialog) != QDialog::Accepted) return;
  // These are two separate checks, so a mode that matches neither does nothing.
  if (dialog.ChosenMode() == MultiFileDialog::kCreate) ConvertEach(paths, dialog.Choice());
  if (dialog.ChosenMode() == MultiFileDialog::kMerge) MergeAll(paths, dialog.Choice().keepData);
}

// Asks for an output folder, then converts each file into the kinds chosen in choice. A single
// summary follows any cancel notice.
void MainDialog::ConvertEach(const std::vector<std::string>& paths, const MultiSettings& choice) {
  ReadSetting(settings::kSavePath, saveFolder_);
  FolderPicker picker;
  picker.title = LoadString(kStrChooseFolder);
  picker.initialFolder = saveFolder_;
  if (!picker.Run(files_, this)) return;
  std::string folder = picker.selectedPath;
  // Guarantees a trailing slash: "/out" becomes "/out/", and an empty path becomes "/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  saveFolder_ = folder;
  StoreSetting(settings::kSavePath, saveFolder_);

  MultiFileReport report;
  {
    // The wait cursor ends before the summary appears.
    const WaitCursor waiting;
    RunOperation([&](OperationContext& context) {
      report = quorvane::ConvertEach(paths, folder, ChosenOutputKinds(choice), ReadOptionsFromSettings(), context);
      return report.cancelled ? Result::Cancelled : Result::Done;
    });
  }
  // After the cancel message, if any: the one summary of the files.
  ShowMultiFileSummary(report, messenger_);
}

void MainDialog::MergeAll(const std::vector<std::string>& paths, bool keepData) {
  ReadSetting(settings::kSavePath, saveFolder_);
  std::unique_ptr<SetList> next;
  // Without keepData the new list starts empty, so the counts before are 0.
  const size_t setsBefore = keepData ? list_->SetCount() : 0;
  const size_t romsBefore = keepData ? list_->RomCount() : 0;
  if (keepData) {
    next = std::make_unique<SetList>(*list_);
  } else {
    // A new list built from the save folder, the user name in the settings and the current time.
    next = NewMultiList(saveFolder_, SettingsReader().Get(settings::kUserName), std::time(nullptr));
  }

  MultiFileReport report;
  {
    const WaitCursor waiting;
    RunOperation([&](OperationContext& context) {
      report = quorvane::MergeAll(*next, paths, ReadOptionsFromSettings(), context);
      return report.cancelled ? Result::Cancelled : Result::Done;
    });
  }
  // A cancel, also while the result is folded and linked, keeps the current
  // list: the half-done one may hold links into arrays that have moved.
  if (!report.cancelled) {
    // list_ is replaced only when nothing was cancelled.
    list_ = std::move(next);
    unwritten_ = true;
    RefreshFields();
    ShowMultiFileSummary(report, messenger_);
  }
  if (keepData) {
    // For example, 10 sets before and 14 after gives 4; a cancel reports 0 sets and 0 ROMs.
    const long long sets = report.cancelled ? 0 : static_cast<long long>(list_->SetCount()) - setsBefore;
    const long long roms = report.cancelled ? 0 : static_cast<long long>(list_->RomCount()) - romsBefore;
    // With keepData this count is shown even after a cancel.
    messenger_.ShowMessage(kStrSetsAdded, kStrCaptionInfo, MessageIcon::Information,
                           {std::to_string(sets), std::to_string(roms)});
  }
}

void MainDialog::OpenAtStart(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  std::vector<std::string> found;
  std::string missing;
  for (const std::string& path : paths) {
    std::error_code error;
    // Relative paths are made absolute against the current directory and normalized, so
    // "./a/../b.dat" becomes the absolute path of b.dat.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    if (error || !std::filesystem::exists(absolute, error)) {
      // The problems for all missing paths go into one message, one per line.
      if (!missing.empty()) missing += '\n';
      // A path that simply does not exist has no error code, so ENOENT supplies the reason.
      missing += FileProblem(path, error ? error.value() : ENOENT);
    } else {
      found.push_back(absolute.string());
    }
  }
  // Once the window shows, as a drop would come.
  QMetaObject::invokeMethod(
      this,
      [this, found, missing] {
        if (!missing.empty()) {
          messenger_.ShowDetailedMessage(kStrLoadFailed, kStrCaptionError, MessageIcon::Stop, missing);
        }
        // An empty found list is ignored by DropFiles, so only the missing-file message appears.
        DropFiles(found);
      },
      Qt::QueuedConnection);
}

bool MainDialog::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Anything but the three drag and drop events passes on to the normal handling.
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
    return QDialog::eventFilter(watched, event);
  }
  // Addresses never become a field's text: local files are handled as a
  // drop on the window, anything else with addresses is refused.
  auto* drop = static_cast<QDropEvent*>(event);
  // Drags without addresses, such as plain text, are left to the edit so they can still be dropped
  // as text.
  if (drop->mimeData() == nullptr || !drop->mimeData()->hasUrls()) return QDialog::eventFilter(watched, event);
  if (type == QEvent::Drop) {
    // A drop is forwarded to the window's own dropEvent, which checks busy_ and the paths again.
    dropEvent(drop);
  } else if (!busy_ && !DroppedPaths(drop->mimeData()).empty()) {
    drop->acceptProposedAction();
  } else {
    drop->ignore();
  }
  // Returning true keeps the edit from ever seeing an event that carries addresses.
  return true;
}

void MainDialog::dragEnterEvent(QDragEnterEvent* event) {
  // An event that is not accepted is refused, so a drag over the window shows no drop while busy.
  if (!busy_ && !DroppedPaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void MainDialog::dropEvent(QDropEvent* event) {
  const std::vector<std::string> paths = DroppedPaths(event->mimeData());
  // A drop of anything but local files is ignored, as is any drop while an operation runs.
  if (busy_ || paths.empty()) return;
  // The drop is accepted at once, before any file is loaded.
  event->acceptProposedAction();
  // Handled once the drop is over, so the program the files came from is
  // not kept waiting while the lists load.
  QMetaObject::invokeMethod(
      this, [this, paths] { DropFiles(paths); }, Qt::QueuedConnection);
}

}  // namespace quorvane
