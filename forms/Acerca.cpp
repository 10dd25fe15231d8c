#include "Acerca.h"

#include "Letras.h"
#include "ui_Acerca.h"

#include <QFontMetricsF>
#include <QScreen>

#include <cmath>

namespace tarvex {

TForm2::TForm2(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm2>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    QFont titulo = ui->Label1->font();
    titulo.setPixelSize(19);
    ui->Label1->setFont(titulo);
    plataforma::ajustarLetras(*this);
    QPalette navy = ui->Label1->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    ui->Label1->setPalette(navy);

    // The clauses hang from one tab stop just past the widest number,
    // "1.1": the face's average width is no measure of its letters.
    const QFontMetricsF medidas(ui->Memo1->font());
    ui->Memo1->setTabStopDistance(std::ceil(medidas.horizontalAdvance(QStringLiteral("1.1  "))));

    QRect marco = geometry();
    marco.moveCenter(screen()->availableGeometry().center());
    move(marco.topLeft());
}

TForm2::~TForm2() = default;

} // namespace tarvex
