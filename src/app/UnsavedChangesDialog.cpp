/*
 * Builds the three-button question; each button closes the dialog through done() with its own
 * Choice value.
 */
#include "app/UnsavedChangesDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogTexts.h"

namespace quorvane {

UnsavedChangesDialog::UnsavedChangesDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("UnsavedChangesDialog"));
  setWindowTitle(QStringLiteral("Quorvane"));
  auto* question = new QLabel(
      QStringLiteral("Die Liste wurde geändert und noch nicht gespeichert.\nSollen die Änderungen gespeichert werden?"),
      this);
  question->setObjectName(QStringLiteral("1071"));
  auto* save = new QPushButton(QStringLiteral("&Speichern"), this);
  save->setObjectName(QStringLiteral("1"));
  auto* discard = new QPushButton(QStringLiteral("&Verwerfen"), this);
  discard->setObjectName(QStringLiteral("7"));
  auto* back = new QPushButton(QStringLiteral("&Zurück"), this);
  back->setObjectName(QStringLiteral("2"));
  // Enter answers with the focused button; the safe one has the focus.
  for (QPushButton* button : {save, discard, back}) button->setAutoDefault(true);
  // done(kDiscard) ends the dialog with 2, which is neither Accepted nor Rejected, so callers must
  // compare the result with the Choice values.
  connect(save, &QPushButton::clicked, this, [this] { done(kSave); });
  connect(discard, &QPushButton::clicked, this, [this] { done(kDiscard); });
  connect(back, &QPushButton::clicked, this, [this] { done(kBack); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(discard);
  buttons->addWidget(back);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(question);
  layout->addLayout(buttons);
  // The dialog takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ApplyDialogTexts(*this, kDialogUnsavedChanges);
  save->setFocus();
}

}  // namespace quorvane
