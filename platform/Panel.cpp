#include "Panel.h"

#include "Colores.h"

#include <QPainter>
#include <qdrawutil.h>

namespace tarvex::plataforma {

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
}

void TPanel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

QColor TPanel::color() const {
    return palette().color(QPalette::Window);
}

void TPanel::setColor(const QColor& c) {
    ponerColor(*this, QPalette::Window, c);
}

void TPanel::setBevelInner(int bevel) {
    inner_ = static_cast<TBevel>(bevel);
    update();
}

void TPanel::setBevelOuter(int bevel) {
    outer_ = static_cast<TBevel>(bevel);
    update();
}

void TPanel::paintEvent(QPaintEvent* /*evento*/) {
    QPainter p(this);
    QRect r = rect();
    for (const TBevel bevel : {outer_, inner_}) {
        if (bevel != TBevel::bvNone) {
            qDrawShadePanel(&p, r, palette(), bevel == TBevel::bvLowered, 1);
            r.adjust(1, 1, -1, -1);
        }
    }
    if (!caption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter, caption_);
    }
}

} // namespace tarvex::plataforma
