#include "vcl/Letras.h"

#include <QDir>
#include <QFontDatabase>
#include <QWidget>

namespace tarvex::vcl {

namespace {

constexpr int kAlturaDeDiseno = 11;

// The design's face first, then faces of close metrics that most systems
// have, so that a system without the first still fits most captions. Bold
// and other sizes take Liberation Sans, whose bold is a real one.
QString& familiaDeDiseno() {
    static QString familia = QStringLiteral("MS Sans Serif");
    return familia;
}

QStringList familiasPara(int altura, bool negrita) {
    QStringList familias{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                         QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                         QStringLiteral("Sans Serif")};
    if (altura == kAlturaDeDiseno && !negrita) {
        // Windows draws its bitmap MS Sans Serif with the outline face of the
        // same design where a program cannot take bitmaps.
        familias.prepend(QStringLiteral("Microsoft Sans Serif"));
        familias.prepend(familiaDeDiseno());
    }
    return familias;
}

} // namespace

void cargarLetrasDeDiseno(const QString& carpeta, qreal escala) {
    const bool escalable = !qFuzzyCompare(escala, qreal(1));
    familiaDeDiseno() = escalable ? QStringLiteral("Tahoma") : QStringLiteral("MS Sans Serif");
    if (carpeta.isEmpty()) {
        return; // the system's own faces
    }
    const QString ruta = QDir(carpeta).filePath(escalable ? QStringLiteral("tahoma.ttf")
                                                          : QStringLiteral("ms_sans_serif.ttf"));
    if (QFile::exists(ruta)) {
        QFontDatabase::addApplicationFont(ruta);
    }
}

QFont letraDeDiseno(int altura, bool negrita) {
    QFont letra;
    letra.setFamilies(familiasPara(altura, negrita));
    letra.setPixelSize(altura);
    letra.setBold(negrita);
    // As Windows draws the captions: without kerning, which in MS Sans
    // Serif would close the blank after a capital A ("LICENCIADE").
    letra.setKerning(false);
    return letra;
}

QFont letraDeSimbolos(const QFont& base) {
    QFont letra = base;
    letra.setFamilies({QStringLiteral("FreeSans"), QStringLiteral("DejaVu Sans"),
                       QStringLiteral("Segoe UI Symbol")});
    letra.setBold(false); // FreeSans has them in its regular face alone
    return letra;
}

void ajustarLetras(QWidget& ventana) {
    // The window's own font, which a desktop theme's font for the whole
    // application (qt6ct's, say) does not replace: the captions were
    // placed for this face and size.
    ventana.setFont(letraDeDiseno(kAlturaDeDiseno));
    for (QWidget* control : ventana.findChildren<QWidget*>()) {
        if (!control->testAttribute(Qt::WA_SetFont)) {
            continue;
        }
        const QFont propia = control->font();
        const int altura = propia.pixelSize() > 0 ? propia.pixelSize() : kAlturaDeDiseno;
        if (propia.bold() || altura != kAlturaDeDiseno) {
            control->setFont(letraDeDiseno(altura, propia.bold()));
        }
    }
}

} // namespace tarvex::vcl
