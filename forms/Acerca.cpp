#include "forms/Acerca.h"

#include "resources/ui_Acerca.h"
#include "vcl/Colores.h"
#include "vcl/Letras.h"

#include <QFontMetricsF>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace tarvex::forms {

TForm2::TForm2(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm2>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    QFont titulo = ui->Label1->font();
    titulo.setPixelSize(19);
    ui->Label1->setFont(titulo);
    vcl::ajustarLetras(*this);
    // The design's navy, unless the user's palette is too dark for it.
    const QPalette tema = ui->Label1->palette();
    vcl::ponerColor(*ui->Label1, QPalette::WindowText,
                    vcl::textoLegible(QColor(0, 0, 128), tema.color(QPalette::Window),
                                      tema.color(QPalette::WindowText)));

    ui->Memo1->setAccessibleName(QStringLiteral("Contrato de licencia de usuario final"));
    // The clauses hang from one tab stop just past the widest number,
    // "1.1": the face's average width is no measure of its letters.
    const QFontMetricsF medidas(ui->Memo1->font());
    ui->Memo1->setTabStopDistance(std::ceil(medidas.horizontalAdvance(QStringLiteral("1.1  "))));

    // On a small screen, or at a large scale, the window fits it with its
    // title bar: its text gives up the height and width that are missing
    // and scrolls.
    // Centred, the title bar counted; move() places the frame.
    const QRect disponible = screen()->availableGeometry();
    const int barra = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int falta = height() + barra - disponible.height();
    if (falta > 0) {
        resize(width(), height() - falta);
        ui->Memo1->resize(ui->Memo1->width(), std::max(ui->Memo1->height() - falta, barra));
    }
    // As narrow as the screen, with the frame's borders: the text wraps to
    // its narrower width, and the two lines above it are centred again.
    const int borde = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int faltaAncho = width() + 2 * borde - disponible.width();
    if (faltaAncho > 0) {
        resize(width() - faltaAncho, height());
        ui->Memo1->resize(std::max(ui->Memo1->width() - faltaAncho, barra), ui->Memo1->height());
        for (QWidget* linea :
             {static_cast<QWidget*>(ui->Label1), static_cast<QWidget*>(ui->Label2)}) {
            linea->move(std::max(0, (width() - linea->width()) / 2), linea->y());
        }
    }
    move(disponible.left() + std::max(0, (disponible.width() - width()) / 2),
         disponible.top() + std::max(0, (disponible.height() - height() - barra) / 2));
}

TForm2::~TForm2() = default;

} // namespace tarvex::forms
