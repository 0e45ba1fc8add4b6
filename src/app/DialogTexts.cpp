/*
 * Keeps the active dialog texts in one table for the whole program and copies them onto a dialog's
 * widgets by object name. SetDialogTexts replaces the whole table. ApplyDialogTexts only reads it,
 * so a dialog keeps the texts it got when it was built.
 */
#include "app/DialogTexts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "app/QtText.h"

namespace quorvane {

namespace {

// A function-local static exists from first use on, whatever the order in which other statics are
// initialized.
std::map<int, std::map<std::string, std::string>>& ActiveTexts() {
  static std::map<int, std::map<std::string, std::string>> texts;
  return texts;
}

}  // namespace

void SetDialogTexts(std::map<int, std::map<std::string, std::string>> texts) { ActiveTexts() = std::move(texts); }

void ApplyDialogTexts(QWidget& dialog, int dialogId) {
  const auto section = ActiveTexts().find(dialogId);
  if (section == ActiveTexts().end()) return;
  const std::map<std::string, std::string>& texts = section->second;
  if (const auto caption = texts.find("Caption"); caption != texts.end()) {
    dialog.setWindowTitle(ToQString(caption->second));
  }
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    // Unnamed widgets have no key to look up, and composed texts must keep the program's own text.
    if (widget->objectName().isEmpty() || widget->property(kComposedText).toBool()) continue;
    const auto text = texts.find(ToBytes(widget->objectName()));
    if (text == texts.end()) continue;
    const QString shown = ToQString(text->second);
    // A named widget of any other kind keeps its text even when the file has an entry for it.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      label->setText(shown);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      button->setText(shown);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      group->setTitle(shown);
    }
  }
}

}  // namespace quorvane
