#include "vcl/GroupBox.h"

#include <QPainter>
#include <qdrawutil.h>

namespace tarvex::vcl {
namespace {

constexpr int kSangria = 8; // from the frame's left end to the caption

} // namespace

QRect TGroupBox::marco() const {
    return rect().adjusted(0, fontMetrics().height() / 2, 0, 0);
}

void TGroupBox::paintEvent(QPaintEvent* /*evento*/) {
    QPainter p(this);
    // An etched line: dark, with light just inside it.
    qDrawShadeRect(&p, marco(), palette(), true, 1, 0);
    if (title().isEmpty()) {
        return;
    }
    const QFontMetrics medidas = fontMetrics();
    const QRect caption(kSangria, 0, medidas.horizontalAdvance(title()) + 4, medidas.height());
    p.fillRect(caption, palette().color(backgroundRole()));
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(caption, Qt::AlignCenter, title());
}

} // namespace tarvex::vcl
