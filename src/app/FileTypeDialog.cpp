#include "app/FileTypeDialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogTexts.h"
#include "export/SaveList.h"

namespace quorvane {

namespace {

struct KindButton {
  const char* id;
  const char* text;
  int kind;
};

constexpr KindButton kButtons[] = {
    {"1026", "ClrMamePro DAT", kOutClrMameProDat},
    {"1027", "RomCenter DAT", kOutRomCenterDat},
    {"1028", "Batch-Datei", kOutBatchFile},
    {"1032", "Einfache Liste", kOutSimpleList},
    {"1030", "Get-Liste", kOutGetList},
    {"1031", "Link-Liste", kOutLinkList},
    {"1029", "Abbrechen", 0},
};

}  // namespace

FileTypeDialog::FileTypeDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FileTypeDialog"));
  setWindowTitle(QStringLiteral("Dateityp wählen"));
  auto* layout = new QVBoxLayout(this);
  for (const KindButton& entry : kButtons) {
    auto* button = new QPushButton(QString::fromUtf8(entry.text), this);
    button->setObjectName(QLatin1String(entry.id));
    button->setMinimumWidth(140);
    layout->addWidget(button);
    const int kind = entry.kind;
    // Every button, "Abbrechen" included, ends the dialog the normal way.
    connect(button, &QPushButton::clicked, this, [this, kind] {
      chosenKind_ = kind;
      accept();
    });
  }
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ApplyDialogTexts(*this, kDialogFileType);
}

}  // namespace quorvane
