#include "vcl/Panel.h"

#include "vcl/Colores.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

#include <algorithm>

namespace tarvex::vcl {

namespace {

constexpr int kSeparacion = 16; // between the caption and the lateral control

// What screen readers see of a panel: its caption as its name, and the
// status bar as one. A panel whose caption its controls cover only holds
// them, and is no pane to a reader.
class TPanelAccesible : public QAccessibleWidget {
public:
    explicit TPanelAccesible(TPanel* panel)
        : QAccessibleWidget(panel, panel->esBarraDeEstado() ? QAccessible::StatusBar
                                                            : QAccessible::Pane) {}
    QAccessible::Role role() const override {
        if (!panel().esBarraDeEstado() && !panel().captionALaVista() &&
            !panel().findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
            return QAccessible::Client;
        }
        return QAccessibleWidget::role();
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return panel().esBarraDeEstado() || panel().captionALaVista() ? panel().caption()
                                                                          : QString();
        }
        return QAccessibleWidget::text(t);
    }

private:
    const TPanel& panel() const { return *static_cast<const TPanel*>(widget()); }
};

QAccessibleInterface* fabrica(const QString& /*clase*/, QObject* objeto) {
    if (auto* aviso = qobject_cast<TAviso*>(objeto)) {
        return new QAccessibleWidget(aviso, QAccessible::Notification);
    }
    auto* panel = qobject_cast<TPanel*>(objeto);
    return panel != nullptr ? new TPanelAccesible(panel) : nullptr;
}

} // namespace

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    static const bool kInstalada = [] {
        QAccessible::installFactory(fabrica);
        return true;
    }();
    (void)kInstalada;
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

void TPanel::anunciar(const QString& caption) {
    setCaption(caption);
    if (caption.isEmpty() || !QAccessible::isActive()) {
        return;
    }
    if (aviso_ == nullptr) {
        aviso_ = new TAviso(this);
        aviso_->setGeometry(0, 0, 0, 0);
    }
    // Shown anew, it is heard anew, the same words too.
    aviso_->setAccessibleName(caption);
    aviso_->hide();
    aviso_->show();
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

bool TPanel::captionALaVista() const {
    if (caption_.isEmpty()) {
        return false;
    }
    const QRect area = areaDelCaption();
    const QRect texto = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter,
                                            fontMetrics().size(0, captionMostrado()), area) &
                        area;
    const auto hijos = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return std::none_of(hijos.begin(), hijos.end(), [&texto](const QWidget* hijo) {
        return hijo->isVisible() && hijo->geometry().contains(texto);
    });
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

} // namespace tarvex::vcl
