/*
 * Makes the OK and cancel pair that dialogs share. Connecting the buttons is left to the caller,
 * who may also rename OK, as FilterDialog does.
 */
#include "app/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace quorvane {

OkCancelButtons MakeOkCancelButtons(QWidget* dialog, const char* cancelName) {
  OkCancelButtons buttons{};
  buttons.ok = new QPushButton(QStringLiteral("&OK"), dialog);
  buttons.ok->setObjectName(QStringLiteral("1032"));
  buttons.ok->setDefault(true);
  buttons.cancel = new QPushButton(QStringLiteral("&Abbrechen"), dialog);
  buttons.cancel->setObjectName(QString::fromLatin1(cancelName));
  // A focused auto-default button would take the default role, so Enter could cancel.
  buttons.cancel->setAutoDefault(false);
  // The row has no parent until the caller adds it to a layout, which then owns it.
  buttons.row = new QHBoxLayout;
  buttons.row->addStretch();
  buttons.row->addWidget(buttons.ok);
  buttons.row->addWidget(buttons.cancel);
  return buttons;
}

}  // namespace quorvane
