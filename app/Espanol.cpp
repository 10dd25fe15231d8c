#include "app/Espanol.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstring>

namespace tarvex::app {

namespace {

struct TPalabra {
    const char* contexto;
    const char* ingles;
    const char* espanol;
};

// The file dialog's type column and its places, which moved to a context
// that Qt's Spanish catalogue does not cover yet.
constexpr TPalabra kQueFaltan[] = {
    {"QAbstractFileIconProvider", "Folder", "Carpeta"},
    {"QAbstractFileIconProvider", "File Folder", "Carpeta de archivos"},
    {"QAbstractFileIconProvider", "Drive", "Unidad"},
    {"QAbstractFileIconProvider", "File", "Archivo"},
    {"QAbstractFileIconProvider", "%1 File", "Archivo %1"},
};

} // namespace

TEspanolDeQt::TEspanolDeQt() {
    const QLocale espanol(QLocale::Spanish, QLocale::Spain);
    QLocale::setDefault(espanol);
    // Qt's own folder on a system that installs Qt once for all programs;
    // beside the program where it comes with its own (Windows).
    for (const QString& carpeta :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
          QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
        if (catalogo_.load(espanol, QStringLiteral("qtbase"), QStringLiteral("_"), carpeta)) {
            QCoreApplication::installTranslator(&catalogo_);
            break;
        }
    }
    QCoreApplication::installTranslator(this);
}

QString TEspanolDeQt::translate(const char* contexto, const char* texto, const char*, int) const {
    for (const TPalabra& p : kQueFaltan) {
        if (std::strcmp(p.contexto, contexto) == 0 && std::strcmp(p.ingles, texto) == 0) {
            return QString::fromUtf8(p.espanol);
        }
    }
    return {};
}

} // namespace tarvex::app
