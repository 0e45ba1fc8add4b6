/*
 * Builds one button for each output format and one cancel button. Every click stores that button's
 * kind, or none for cancel, and then accepts. Callers therefore learn the answer from ChosenKind,
 * not from the dialog result.
 */
#include "app/FileTypeDialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogTexts.h"

namespace quorvane {

FileTypeDialog::FileTypeDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FileTypeDialog"));
  setWindowTitle(QStringLiteral("Dateityp wählen"));
  auto* layout = new QVBoxLayout(this);
  const auto addButton = [&](int id, const char* text, std::optional<OutputKind> kind) {
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    // The object name is the key under which the language file may give the button's text.
    button->setObjectName(QString::number(id));
    button->setMinimumWidth(140);
    layout->addWidget(button);
    // Every button, "Abbrechen" included, ends the dialog the normal way.
    connect(button, &QPushButton::clicked, this, [this, kind] {
      // Esc and the close box reject without touching chosenKind_, which is empty from
      // construction.
      chosenKind_ = kind;
      accept();
    });
  };
  for (const OutputFormat& format : OutputFormats()) addButton(format.typeButtonId, format.typeButtonText, format.kind);
  addButton(1029, "&Abbrechen", std::nullopt);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ApplyDialogTexts(*this, kDialogFileType);
}

}  // namespace quorvane
