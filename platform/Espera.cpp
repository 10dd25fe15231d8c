#include "Espera.h"

#include "Panel.h"

#include <QApplication>

namespace tarvex::plataforma {
namespace {

// Roughly half a second of work for the slowest step, putting a text into
// a memo.
constexpr std::size_t kBytesNotables = 8U << 20;

} // namespace

TEspera::TEspera(TPanel& barra, std::size_t bytes)
    : barra_(barra), visible_(bytes >= kBytesNotables) {
    if (visible_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

TEspera::~TEspera() {
    if (visible_) {
        barra_.setCaption(QString());
        barra_.repaint();
        QApplication::restoreOverrideCursor();
    }
}

void TEspera::Paso(const QString& texto) {
    if (visible_) {
        barra_.setCaption(texto);
        barra_.repaint();
    }
}

} // namespace tarvex::plataforma
