#include "vcl/GroupBox.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <qdrawutil.h>

#include <algorithm>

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

// Up goes to the option before, Down to the one after, in reading order
// and round, checking it as the other arrows do.
void TGroupBox::keyPressEvent(QKeyEvent* evento) {
    auto* actual = qobject_cast<QRadioButton*>(focusWidget());
    const bool arriba = evento->key() == Qt::Key_Up;
    if ((!arriba && evento->key() != Qt::Key_Down) || actual == nullptr ||
        actual->parentWidget() != this) {
        QGroupBox::keyPressEvent(evento);
        return;
    }
    QList<QRadioButton*> botones;
    for (QRadioButton* b : findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        if (b->isEnabled() && b->isVisible() && b->autoExclusive()) {
            botones << b;
        }
    }
    std::sort(botones.begin(), botones.end(), [](const QRadioButton* a, const QRadioButton* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    const qsizetype donde = botones.indexOf(actual);
    if (donde < 0 || botones.size() < 2) {
        QGroupBox::keyPressEvent(evento);
        return;
    }
    QRadioButton* siguiente = botones[(donde + (arriba ? botones.size() - 1 : 1)) % botones.size()];
    siguiente->setFocus(Qt::TabFocusReason);
    siguiente->setChecked(true);
    evento->accept();
}

} // namespace tarvex::vcl
