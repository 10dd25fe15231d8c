// What a Spanish desktop user sees that the program does not write itself:
// Qt's own texts, and captions that fit where the windows place them.
#include "forms/Acerca.h"
#include "forms/Master.h"
#include "memo/Memo.h"
#include "tests/apoyo/Ventanas.h"
#include "vcl/Label.h"
#include "vcl/Letras.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

TEST(Desktop, QtsOwnTextsAreSpanish) {
    QMessageBox pregunta(QMessageBox::Question, QString(), QString(),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
    EXPECT_EQ(pregunta.button(QMessageBox::Yes)->text(), QString::fromUtf16(u"&Sí"));
    EXPECT_EQ(pregunta.button(QMessageBox::No)->text(), "&No");
    EXPECT_EQ(pregunta.button(QMessageBox::Ok)->text(), "Aceptar");

    QFileDialog dialogo;
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(dialogo.windowTitle(), "Guardar como");
    QStringList botones;
    for (const QAbstractButton* b : dialogo.findChild<QDialogButtonBox*>()->buttons()) {
        botones << b->text();
    }
    EXPECT_TRUE(botones.contains("&Guardar")) << botones.join(' ').toStdString();
    EXPECT_TRUE(botones.contains("Cancelar")) << botones.join(' ').toStdString();

    // The type column of its list, which this Qt's catalogue leaves out.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), "Carpeta");

    // The source memo's own menu.
    forms::TForm1 form1;
    std::unique_ptr<QMenu> menu(
        test::control<memo::TMemo>(form1, "Memo1")->createStandardContextMenu());
    QStringList entradas;
    for (const QAction* a : menu->actions()) {
        entradas << a->text().section('\t', 0, 0);
    }
    for (const char* esperada : {"&Deshacer", "&Pegar", "Seleccionar todo"}) {
        EXPECT_TRUE(entradas.contains(QString::fromUtf8(esperada)))
            << esperada << " not in " << entradas.join(' ').toStdString();
    }
}

// A control code in a memo shows as its symbol, which some face on the
// system has to draw.
TEST(Desktop, ControlCodesHaveAFaceToShowTheirSymbolsIn) {
    forms::TForm1 form1;
    QTextLayout disposicion(
        QStringLiteral("\u2401\u241F"),
        vcl::letraDeSimbolos(test::control<memo::TMemo>(form1, "Memo1")->font()));
    disposicion.beginLayout();
    disposicion.createLine();
    disposicion.endLayout();
    const QList<QGlyphRun> trozos = disposicion.glyphRuns();
    ASSERT_FALSE(trozos.isEmpty());
    for (const QGlyphRun& trozo : trozos) {
        EXPECT_TRUE(trozo.rawFont().supportsCharacter(QChar(0x2401)))
            << trozo.rawFont().familyName().toStdString();
    }
}

void captionsEnteras(forms::TForm1& form1, forms::TForm2& form2);

// Every caption is whole at its place: the label takes its text's width and
// stays clear of the controls beside it; buttons and boxes hold their text.
// So whatever font a desktop theme gives the whole application, before the
// windows are made or once they are (qt6ct sets its own as the program
// starts): the windows keep the design's face.
TEST(Desktop, EveryCaptionFitsWhereTheWindowPutsIt) {
    const QFont antes = QApplication::font();
    QFont delTema(QStringLiteral("DejaVu Serif"));
    delTema.setPixelSize(19);
    enum TTema { SinTema, Antes, Despues };
    for (const TTema tema : {SinTema, Antes, Despues}) {
        SCOPED_TRACE(tema);
        if (tema == Antes) {
            QApplication::setFont(delTema);
        }
        {
            forms::TForm1 form1;
            forms::TForm2 form2;
            if (tema == Despues) {
                QApplication::setFont(delTema);
            }
            captionsEnteras(form1, form2);
        }
        QApplication::setFont(antes);
    }
}

void captionsEnteras(forms::TForm1& form1, forms::TForm2& form2) {
    for (QWidget* ventana : {static_cast<QWidget*>(&form1), static_cast<QWidget*>(&form2)}) {
        for (const auto* etiqueta : ventana->findChildren<vcl::TLabel*>()) {
            const QString nombre = etiqueta->objectName();
            const QRect donde = etiqueta->geometry();
            EXPECT_GE(donde.width(), etiqueta->fontMetrics().horizontalAdvance(etiqueta->text()))
                << nombre.toStdString();
            EXPECT_LE(donde.right(), etiqueta->parentWidget()->width()) << nombre.toStdString();
            for (const QObject* o : etiqueta->parentWidget()->children()) {
                const auto* vecino = qobject_cast<const QWidget*>(o);
                if (vecino != nullptr && vecino != etiqueta && !vecino->isWindow()) {
                    EXPECT_FALSE(donde.intersects(vecino->geometry()))
                        << nombre.toStdString() << " runs into "
                        << vecino->objectName().toStdString();
                }
            }
        }
    }
    const auto* clave = test::control<QWidget>(form1, "Edit2");
    const auto* etiqueta = test::control<QLabel>(form1, "Label1");
    EXPECT_EQ(etiqueta->pos(), QPoint(87, 14));
    EXPECT_LT(etiqueta->geometry().right(), clave->x());

    for (const char* nombre : {"RadioButton3", "RadioButton4"}) {
        const auto* boton = test::control<QRadioButton>(form1, nombre);
        QStyleOptionButton opcion;
        opcion.initFrom(boton);
        const QRect texto =
            boton->style()->subElementRect(QStyle::SE_RadioButtonContents, &opcion, boton);
        EXPECT_LE(boton->fontMetrics().horizontalAdvance(boton->text()), texto.width()) << nombre;
    }
    const auto* modo = test::control<QGroupBox>(form1, "GroupBox1");
    EXPECT_LE(modo->fontMetrics().horizontalAdvance(modo->title()) + 16, modo->width());
    EXPECT_EQ(QFontInfo(etiqueta->font()).family(), "MS Sans Serif");
}

// How much light a face puts on the screen for a short text.
double tinta(const QFont& letra) {
    QImage imagen(400, 40, QImage::Format_Grayscale8);
    imagen.fill(0);
    QPainter pintor(&imagen);
    pintor.setPen(Qt::white);
    pintor.setFont(letra);
    pintor.drawText(2, 28, QStringLiteral("Hola, mundo. Segunda línea"));
    pintor.end();
    double suma = 0;
    for (int y = 0; y < imagen.height(); ++y) {
        const uchar* fila = imagen.constScanLine(y);
        for (int x = 0; x < imagen.width(); ++x) {
            suma += fila[x];
        }
    }
    return suma;
}

// The captions were placed for the design's face; the memos and the About
// window's labels are bold, and get a face that really is: its strokes are
// heavier than the same face's regular ones, not just called bold.
TEST(Desktop, TheWindowsUseTheDesignsFaceAndRealBold) {
    forms::TForm1 form1;
    forms::TForm2 form2;
    const QFontInfo cuerpo(test::control<QLabel>(form1, "Label1")->font());
    EXPECT_EQ(cuerpo.family(), "MS Sans Serif");
    for (QWidget* negrita :
         {test::control<QWidget>(form1, "Memo1"), test::control<QWidget>(form1, "Memo2"),
          test::control<QWidget>(form2, "Label1"), test::control<QWidget>(form2, "Label2")}) {
        const QFontInfo letra(negrita->font());
        EXPECT_TRUE(letra.bold()) << negrita->objectName().toStdString();
        EXPECT_NE(letra.family(), "MS Sans Serif") << negrita->objectName().toStdString();
        QFont regular = negrita->font();
        regular.setBold(false);
        EXPECT_GT(tinta(negrita->font()), 1.2 * tinta(regular))
            << negrita->objectName().toStdString();
    }
    EXPECT_EQ(QFontInfo(test::control<QWidget>(form2, "Label1")->font()).pixelSize(), 19);
    // Drawn as Windows draws captions, without kerning, which in MS Sans
    // Serif would close the blank after a capital A.
    EXPECT_FALSE(test::control<QLabel>(form1, "Label1")->font().kerning());
    EXPECT_FALSE(test::control<QWidget>(form2, "Memo1")->font().kerning());
}

} // namespace
} // namespace tarvex
