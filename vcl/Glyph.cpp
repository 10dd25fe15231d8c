#include "vcl/Glyph.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <array>
#include <cmath>
#include <utility>

namespace tarvex::vcl {
namespace {

// The glyph is drawn for the pixels it is shown on: each picture enlarged
// square for square to the size asked, at whatever scale, so that its
// edges stay as sharp as they were drawn (a smooth enlargement blurs a
// picture this small).
class TGlifoEngine : public QIconEngine {
public:
    explicit TGlifoEngine(std::array<QImage, 2> imagenes) : imagenes_(std::move(imagenes)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
        const QImage& imagen = imagenDe(mode);
        if (imagen.isNull() || size.isEmpty()) {
            return QPixmap();
        }
        return QPixmap::fromImage(imagen.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal escala = painter->device()->devicePixelRatioF();
        QPixmap imagen = pixmap(QSize(static_cast<int>(std::lround(rect.width() * escala)),
                                      static_cast<int>(std::lround(rect.height() * escala))),
                                mode, state);
        imagen.setDevicePixelRatio(escala);
        painter->drawPixmap(rect.topLeft(), imagen);
    }

    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        return size;
    }

    QIconEngine* clone() const override { return new TGlifoEngine(imagenes_); }

private:
    const QImage& imagenDe(QIcon::Mode mode) const {
        return mode == QIcon::Disabled && !imagenes_[1].isNull() ? imagenes_[1] : imagenes_[0];
    }

    std::array<QImage, 2> imagenes_;
};

} // namespace

QIcon glifoDeDosEstados(const QString& recurso) {
    const QImage tira(recurso);
    if (tira.isNull() || tira.height() == 0) {
        return QIcon();
    }
    const int lado = tira.height();
    const QRgb transparente = tira.pixel(0, lado - 1);
    std::array<QImage, 2> imagenes;
    for (int i = 0; i < 2 && (i + 1) * lado <= tira.width(); ++i) {
        QImage imagen = tira.copy(i * lado, 0, lado, lado).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < lado; ++y) {
            auto* fila = reinterpret_cast<QRgb*>(imagen.scanLine(y));
            for (int x = 0; x < lado; ++x) {
                if ((fila[x] & 0xFFFFFFU) == (transparente & 0xFFFFFFU)) {
                    fila[x] = 0;
                }
            }
        }
        imagenes[static_cast<std::size_t>(i)] = std::move(imagen);
    }
    return QIcon(new TGlifoEngine(std::move(imagenes)));
}

} // namespace tarvex::vcl
