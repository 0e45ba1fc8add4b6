#pragma once

#include <QDialog>
#include <string>

#include "export/ServerAddress.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace quorvane {

class Messenger;

// "Server Daten": where the archives of a link list can be downloaded from.
// Offers the last 20 addresses (reloaded each time the dialog is shown,
// starting with the most recent); OK composes the links' base address
// (ComposedUrl()), puts the entry first in the remembered list and stores
// it. An address without host or an FTP port out of range keeps the dialog
// open with a message.
class ServerAddressDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ServerAddressDialog(Messenger& messenger, QWidget* parent = nullptr);
  const std::string& ComposedUrl() const { return composedUrl_; }

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Start();
  void ShowEntry(const ServerEntry& entry);
  void EnableControls();
  void AnonymousClicked(bool checked);

  Messenger& messenger_;
  ServerEntry current_;
  ServerEntries entries_;
  std::string composedUrl_;

  QComboBox* urlCombo_;
  QLineEdit* portEdit_;
  QRadioButton* ftpRadio_;
  QRadioButton* httpRadio_;
  QCheckBox* anonymousCheck_;
  QLineEdit* nameEdit_;
  QLineEdit* passwordEdit_;
};

}  // namespace quorvane
