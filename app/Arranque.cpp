/*
 * Holds Qt's messages in a static list while the application object is being built, because a
 * message handler is a plain function with no object to keep them in. A fatal message ends the
 * process at once; otherwise listo restores the earlier handler and replays the list in order.
 */
#include "app/Arranque.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace tarvex::app {

namespace {

struct TRetenido {
    QtMsgType tipo;
    QString categoria;
    QString texto;
};

std::vector<TRetenido>& retenidos() {
    static std::vector<TRetenido> lista;
    return lista;
}

void alArrancar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (tipo == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", TArranque::kSinPantalla);
        std::fflush(stderr);
        // Ends here because Qt aborts once a handler returns from a fatal message.
        std::_Exit(1);
    }
    retenidos().push_back(
        {tipo, QString::fromUtf8(contexto.category ? contexto.category : ""), texto});
}

} // namespace

TArranque::TArranque() : anterior_(qInstallMessageHandler(alArrancar)) {}

TArranque::~TArranque() {
    listo();
}

void TArranque::listo() {
    // Makes a second call do nothing, so the destructor can follow an explicit listo.
    if (!std::exchange(armado_, false)) {
        return;
    }
    // Must come before the replay, or each message would return to the held list.
    qInstallMessageHandler(anterior_);
    for (const TRetenido& m : std::exchange(retenidos(), {})) {
        const QByteArray categoria = m.categoria.toUtf8();
        const QMessageLogContext contexto(nullptr, 0, nullptr, categoria.constData());
        qt_message_output(m.tipo, contexto, m.texto);
    }
}

} // namespace tarvex::app
