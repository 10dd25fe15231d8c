/*
 * The icon theme is asked first and ends the work if it answers; otherwise the sign is painted in
 * window units on a pixmap sized in device pixels.
 */
#include "vcl/Parada.h"

#include <QIcon>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace tarvex::vcl {

QPixmap senalDeParada(int lado, qreal escala) {
    const QIcon delEscritorio = QIcon::fromTheme(QStringLiteral("dialog-error"));
    if (!delEscritorio.isNull()) {
        return delEscritorio.pixmap(QSize(lado, lado), escala);
    }
    const int pixeles = static_cast<int>(std::lround(lado * escala));
    QPixmap senal(pixeles, pixeles);
    senal.fill(Qt::transparent);
    // Set before the painter opens, so that drawing stays in units of `lado`: 32 at scale 1.5
    // makes 48 pixels, still drawn as 32.
    senal.setDevicePixelRatio(escala);
    QPainter p(&senal);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The disc shrinks by this much so that its shifted shadow ends at the pixmap's edge.
    const qreal sombra = lado * 0.08;
    const QRectF disco(0, 0, lado - sombra, lado - sombra);
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawEllipse(disco.translated(sombra, sombra));
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(disco);
    const QPointF centro = disco.center();
    // Diagonally the tips reach about 0.31 of the diameter from the centre, inside the 0.5 radius.
    const qreal brazo = disco.width() * 0.22;
    p.setPen(QPen(Qt::white, disco.width() * 0.14, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(centro + QPointF(-brazo, -brazo), centro + QPointF(brazo, brazo));
    p.drawLine(centro + QPointF(-brazo, brazo), centro + QPointF(brazo, -brazo));
    return senal;
}

} // namespace tarvex::vcl
