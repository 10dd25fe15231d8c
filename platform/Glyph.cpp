/*
 * Cuts an image strip into square frames as high as the strip, the first for an icon's normal
 * state and the second for its disabled one.
 */
#include "Glyph.h"

#include <QBitmap>
#include <QImage>
#include <QPixmap>

namespace tarvex::plataforma {

QIcon glifoDeDosEstados(const QString& recurso) {
    const QImage tira(recurso);
    QIcon icono;
    if (tira.isNull() || tira.height() == 0) {
        return icono;
    }
    const int lado = tira.height();
    // The bottom-left pixel gives the colour that turns transparent in both frames.
    const QRgb transparente = tira.pixel(0, lado - 1);
    const QIcon::Mode modos[] = {QIcon::Normal, QIcon::Disabled};
    for (int i = 0; i < 2 && (i + 1) * lado <= tira.width(); ++i) {
        QPixmap imagen = QPixmap::fromImage(tira.copy(i * lado, 0, lado, lado));
        imagen.setMask(QBitmap::fromImage(
            tira.copy(i * lado, 0, lado, lado).createMaskFromColor(transparente, Qt::MaskInColor)));
        icono.addPixmap(imagen, modos[i]);
    }
    return icono;
}

} // namespace tarvex::plataforma
