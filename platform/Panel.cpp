#include "Panel.h"

#include "Colores.h"

#include <QPainter>
#include <qdrawutil.h>

namespace tarvex::plataforma {

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
}

namespace {

constexpr int kSeparacion = 16; // between the caption and the lateral control

} // namespace

void TPanel::setCaption(const QString& caption) {
    caption_ = caption;
    acomodarLateral();
    update();
}

void TPanel::setLateral(QWidget* lateral) {
    lateral_ = lateral;
    acomodarLateral();
}

void TPanel::resizeEvent(QResizeEvent* evento) {
    QFrame::resizeEvent(evento);
    acomodarLateral();
}

void TPanel::acomodarLateral() {
    if (!lateral_) {
        return;
    }
    const int ocupado = lateral_->sizeHint().width() + kSeparacion;
    const int mitad = fontMetrics().horizontalAdvance(caption_) / 2;
    // The caption stays centred on the panel as long as it clears the control.
    lateral_->setVisible(caption_.isEmpty() || width() / 2 + mitad + ocupado <= width());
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
