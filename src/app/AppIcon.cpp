/*
 * Renders the embedded SVG onto a transparent pixmap at each size from 16 to 256 pixels, so Qt can
 * take a ready size instead of scaling one bitmap.
 */
#include "app/AppIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include "app/AppIconSvg.h"

namespace quorvane {

QIcon AppIcon() {
  QIcon icon;
  QSvgRenderer renderer{QByteArray(kAppIconSvg)};
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace quorvane
