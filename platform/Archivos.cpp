#include "Archivos.h"

#include "Ansi.h"

#include <QSaveFile>

namespace tarvex::plataforma {

void GuardarArchivo(const QString& ruta, std::string_view bytes) {
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) {
        throw EStreamError("Cannot create file " + qstringAAnsi(ruta));
    }
    const auto largo = static_cast<qint64>(bytes.size());
    if (archivo.write(bytes.data(), largo) != largo || !archivo.commit()) {
        archivo.cancelWriting();
        throw EStreamError("Stream write error");
    }
}

} // namespace tarvex::plataforma
