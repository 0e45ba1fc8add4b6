/*
 * Shows Qt file dialogs for a FileRequest. Each chooser sets the dialog's mode and starting path.
 * RunFileDialog then turns the request's pipe-separated filter into Qt filters and selects the
 * requested pair. It returns the first selected file as a path, or "" when the dialog is cancelled
 * or nothing is selected.
 */
#include "app/FileChooser.h"

#include <QFileDialog>
#include <QRegularExpression>

#include "app/QtText.h"

namespace quorvane {

namespace {

std::string RunFileDialog(QFileDialog& dialog, const FileRequest& request) {
  const QStringList filters = ConvertFileFilter(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // filterIndex counts from 1. An index outside 1..count leaves Qt's own choice of filter.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size()) {
      dialog.selectNameFilter(filters[request.filterIndex - 1]);
    }
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
  return PathFromQString(dialog.selectedFiles().constFirst());
}

}  // namespace

QStringList ConvertFileFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Walks description/pattern pairs. "Name|*.a; *.b|All|*.*|" splits into five parts, so i takes 0
  // and 2, and the empty last part is never paired. An empty description ends the list early.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    // Any run of ";", "," or whitespace separates patterns, and the skipped empty parts drop
    // separators at either end.
    const QStringList patterns = parts[i + 1].split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts);
    filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

std::string QtFileChooser::OpenFile(QWidget* owner, const FileRequest& request) {
  QFileDialog dialog(owner, request.title, PathToQString(request.path));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  return RunFileDialog(dialog, request);
}

std::string QtFileChooser::SaveFile(QWidget* owner, const FileRequest& request) {
  QFileDialog dialog(owner, request.title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(request.defaultSuffix);
  // The proposed file sets both the folder and the name, since no start folder is given to the
  // constructor here.
  dialog.selectFile(PathToQString(request.path));
  return RunFileDialog(dialog, request);
}

std::string QtFileChooser::Folder(QWidget* owner, const FileRequest& request) {
  QFileDialog dialog(owner, request.title, PathToQString(request.path));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  return RunFileDialog(dialog, request);
}

}  // namespace quorvane
