#include "Panel.h"

#include "Colores.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <qdrawutil.h>

namespace tarvex::plataforma {

namespace {

constexpr int kSeparacion = 16; // between the caption and the lateral control

// What screen readers see of a panel: its caption as its name, and the
// status bar as one.
class TPanelAccesible : public QAccessibleWidget {
public:
    explicit TPanelAccesible(TPanel* panel)
        : QAccessibleWidget(panel, panel->esBarraDeEstado() ? QAccessible::StatusBar
                                                            : QAccessible::Pane) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const TPanel*>(widget())->caption();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* fabrica(const QString& /*clase*/, QObject* objeto) {
    auto* panel = qobject_cast<TPanel*>(objeto);
    return panel != nullptr ? new TPanelAccesible(panel) : nullptr;
}

} // namespace

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    static const bool instalada = [] {
        QAccessible::installFactory(fabrica);
        return true;
    }();
    (void)instalada;
    setAutoFillBackground(true);
}

void TPanel::setCaption(const QString& caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    acomodarLateral();
    if (QAccessible::isActive()) {
        QAccessibleEvent nombre(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nombre);
    }
}

void TPanel::setLateral(QWidget* lateral) {
    lateral_ = lateral;
    acomodarLateral();
}

void TPanel::resizeEvent(QResizeEvent* evento) {
    QFrame::resizeEvent(evento);
    acomodarLateral();
}

// How far the caption reaches depends on the lateral control's width as
// much as on the caption: either changing paints it anew.
void TPanel::acomodarLateral() {
    if (lateral_) {
        lateral_->show();
    }
    setToolTip(captionMostrado() != caption_ ? caption_ : QString());
    update();
}

// Inside the bevels, and left of the lateral control unless the caption
// centred on the whole panel clears it.
QRect TPanel::areaDelCaption() const {
    QRect r = rect();
    for (const TBevel bevel : {outer_, inner_}) {
        if (bevel != TBevel::bvNone) {
            r.adjust(1, 1, -1, -1);
        }
    }
    if (!lateral_ || caption_.isEmpty()) {
        return r;
    }
    const int ocupado = lateral_->sizeHint().width() + kSeparacion;
    const int mitad = fontMetrics().horizontalAdvance(caption_) / 2;
    if (width() / 2 + mitad + ocupado <= width()) {
        return r;
    }
    // Clear of the indicator at the left end too.
    r.setLeft(r.left() + kSeparacion);
    r.setRight(width() - ocupado);
    return r;
}

QString TPanel::captionMostrado() const {
    return fontMetrics().elidedText(caption_, Qt::ElideRight, areaDelCaption().width());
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
        p.drawText(areaDelCaption(), Qt::AlignCenter, captionMostrado());
    }
}

} // namespace tarvex::plataforma
