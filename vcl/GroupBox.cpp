#include "vcl/GroupBox.h"

#include "vcl/Colores.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

namespace tarvex::vcl {
namespace {

constexpr int kSangria = 8; // from the frame's left end to the caption

// The application's style, with the option buttons' circles outlined in
// the text's colour where the style outlines them in a shade of the window
// that cannot be told from it.
class TEstiloDeOpciones : public QProxyStyle {
public:
    explicit TEstiloDeOpciones(QObject* dueno) : QProxyStyle(QApplication::style()->name()) {
        setParent(dueno);
    }

    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* pintor,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(elemento, opcion, pintor, widget);
        const QColor ventana = opcion->palette.color(QPalette::Window);
        if (elemento != PE_IndicatorRadioButton || contraste(ventana, ventana.darker(150)) >= 1.5) {
            return;
        }
        pintor->save();
        pintor->setRenderHint(QPainter::Antialiasing);
        pintor->setPen(QPen(opcion->palette.color(QPalette::WindowText), 1));
        pintor->setBrush(Qt::NoBrush);
        pintor->drawEllipse(QRectF(opcion->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        pintor->restore();
    }
};

} // namespace

TGroupBox::TGroupBox(QWidget* parent)
    : QGroupBox(parent), estiloDeOpciones_(new TEstiloDeOpciones(this)) {}

void TGroupBox::childEvent(QChildEvent* evento) {
    QGroupBox::childEvent(evento);
    if (evento->type() != QEvent::ChildPolished) {
        return;
    }
    if (auto* opcion = qobject_cast<QRadioButton*>(evento->child());
        opcion != nullptr && opcion->style() != estiloDeOpciones_) {
        opcion->setStyle(estiloDeOpciones_);
    }
}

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
