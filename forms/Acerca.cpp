#include "Acerca.h"

#include "Letras.h"
#include "ui_Acerca.h"

#include <QScreen>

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

    ui->Memo1->setTabStopDistance(8 * ui->Memo1->fontMetrics().averageCharWidth());

    QRect marco = geometry();
    marco.moveCenter(screen()->availableGeometry().center());
    move(marco.topLeft());
}

TForm2::~TForm2() = default;

} // namespace tarvex
