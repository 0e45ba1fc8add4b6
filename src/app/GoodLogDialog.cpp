/*
 * Builds a fixed-size row of three buttons. The two name buttons record their choice in
 * useOldNames_ and then accept. The cancel button rejects and leaves the flag at its default of
 * true.
 */
#include "app/GoodLogDialog.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "app/DialogTexts.h"

namespace quorvane {

GoodLogDialog::GoodLogDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("GoodLogDialog"));
  setWindowTitle(QStringLiteral("Good-Log"));
  auto* oldNames = new QPushButton(QStringLiteral("&Alte Namen"), this);
  oldNames->setObjectName(QStringLiteral("1069"));
  auto* newNames = new QPushButton(QStringLiteral("&Neue Namen"), this);
  newNames->setObjectName(QStringLiteral("1070"));
  auto* cancel = new QPushButton(QStringLiteral("A&bbrechen"), this);
  cancel->setObjectName(QStringLiteral("2"));
  // The flag is set before accept(), so it already holds the choice when the caller's run of the
  // dialog returns.
  connect(oldNames, &QPushButton::clicked, this, [this] {
    useOldNames_ = true;
    accept();
  });
  connect(newNames, &QPushButton::clicked, this, [this] {
    useOldNames_ = false;
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(oldNames);
  layout->addWidget(newNames);
  layout->addWidget(cancel);
  // The dialog takes its layout's size hint and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ApplyDialogTexts(*this, kDialogGoodLog);
}

}  // namespace quorvane
