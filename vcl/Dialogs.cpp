#include "vcl/Dialogs.h"

#include "rtl/Rutas.h"
#include "vcl/DialogoDelSistema.h"
#include "vcl/Foco.h"
#include "vcl/Parada.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace tarvex::vcl {
namespace {

// Qt's file dialog remembers where it was last under the settings that
// every Qt program of the user shares (HKCU\Software\QtProject on
// Windows, QtProject.conf elsewhere): the user's folder names, left behind
// when Tarvex is removed. Tarvex remembers its own folder (recordar), so
// whatever the dialog writes there is put back as it was when it goes.
class TAjustesDeQtComoEstaban {
public:
    TAjustesDeQtComoEstaban() {
        QSettings ajustes(QSettings::UserScope, kOrganizacion);
        ajustes.setFallbacksEnabled(false);
        ajustes.beginGroup(kGrupo);
        for (const QString& clave : ajustes.allKeys()) {
            antes_.emplace_back(clave, ajustes.value(clave));
        }
    }
    ~TAjustesDeQtComoEstaban() {
        QSettings ajustes(QSettings::UserScope, kOrganizacion);
        ajustes.setFallbacksEnabled(false);
        ajustes.remove(kGrupo);
        ajustes.beginGroup(kGrupo);
        for (const auto& [clave, valor] : antes_) {
            ajustes.setValue(clave, valor);
        }
        ajustes.endGroup();
        if (ajustes.allKeys().isEmpty()) {
            ajustes.clear(); // nothing of Qt's was there before either
        }
    }
    TAjustesDeQtComoEstaban(const TAjustesDeQtComoEstaban&) = delete;
    TAjustesDeQtComoEstaban& operator=(const TAjustesDeQtComoEstaban&) = delete;

private:
    static inline const QString kOrganizacion = QStringLiteral("QtProject");
    static inline const QString kGrupo = QStringLiteral("FileDialog");
    std::vector<std::pair<QString, QVariant>> antes_;
};

// A dialog no larger than the screen it opens on, with its frame, however
// large the scale makes it: what cannot shrink is squeezed rather than left
// out of reach beyond the screen's edge.
void caberEnLaPantalla(QWidget& dialogo, QWidget* padre) {
    const QScreen* pantalla = padre != nullptr ? padre->screen() : QGuiApplication::primaryScreen();
    if (pantalla == nullptr) {
        return;
    }
    const QRect disponible = pantalla->availableGeometry();
    const int barra = dialogo.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int borde = dialogo.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize maximo(disponible.width() - 2 * borde, disponible.height() - barra - 2 * borde);
    const QSize pedido = dialogo.sizeHint();
    if (pedido.width() <= maximo.width() && pedido.height() <= maximo.height()) {
        return;
    }
    dialogo.setMinimumSize(dialogo.minimumSizeHint().boundedTo(maximo));
    dialogo.resize(pedido.boundedTo(maximo));
    dialogo.move(disponible.left() + borde, disponible.top());
}

class TDialogosReales : public TDialogos {
public:
    bool ejecutar(TFileDialog& d, QWidget* padre) override {
        const TFocoDevuelto vuelta(padre);
        if (const std::optional<bool> elegido = dialogoDelSistema(d, padre)) {
            return *elegido;
        }
        const TAjustesDeQtComoEstaban ajustes; // goes after the dialog, which writes them
        QFileDialog dialogo(padre, d.Title);
        const bool abrir = d.tipo == TFileDialog::TTipo::Abrir;
        dialogo.setAcceptMode(abrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // The open dialog takes a name that does not exist: opening it then
        // reports the missing file. The save commands ask about replacing
        // themselves, about the name they really write.
        dialogo.setFileMode(QFileDialog::AnyFile);
        dialogo.setOption(QFileDialog::DontConfirmOverwrite);
        dialogo.setSizeGripEnabled(true);
        dialogo.setDirectory(d.InitialDir);
        if (!d.Filter.isEmpty()) {
            dialogo.setNameFilters(d.Filter);
        }
        if (!d.FileName.isEmpty()) {
            dialogo.selectFile(d.FileName);
        }
        caberEnLaPantalla(dialogo, padre);
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
            return false;
        }
        d.FileName = dialogo.selectedFiles().constFirst();
        return true;
    }

    void error(QWidget* padre, const QString& titulo, const QString& texto) override {
        const TFocoDevuelto vuelta(padre);
        QMessageBox caja(QMessageBox::Critical, titulo, texto, QMessageBox::Ok, padre);
        // As large as Windows draws it in its boxes; Windows draws its own.
        constexpr int kLado = 32;
        const QPixmap senal = senalDeParada(kLado, padre != nullptr ? padre->devicePixelRatioF()
                                                                    : qApp->devicePixelRatio());
        if (!senal.isNull()) {
            caja.setIconPixmap(senal);
        }
        caja.exec();
    }

    void informar(QWidget* padre, const QString& titulo, const QString& texto,
                  bool aviso) override {
        const TFocoDevuelto vuelta(padre);
        QMessageBox caja(aviso ? QMessageBox::Warning : QMessageBox::Information, titulo, texto,
                         QMessageBox::Ok, padre);
        caja.setObjectName(QStringLiteral("Informe"));
        caja.exec();
    }

    bool preguntar(QWidget* padre, const QString& titulo, const QString& texto) override {
        const TFocoDevuelto vuelta(padre);
        return QMessageBox::question(padre, titulo, texto, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }
};

TDialogos* instalados = nullptr;
QString ultimaCarpeta;

} // namespace

bool TFileDialog::Execute(QWidget* padre) {
    InitialDir = !ultimaCarpeta.isEmpty() ? ultimaCarpeta : rtl::carpetaInicial();
    return TDialogos::actuales().ejecutar(*this, padre);
}

void TFileDialog::recordar(const QString& archivo) {
    ultimaCarpeta = QFileInfo(archivo).absolutePath();
}

TDialogos& TDialogos::actuales() {
    static TDialogosReales reales;
    return instalados != nullptr ? *instalados : reales;
}

void TDialogos::instalar(TDialogos* otros) {
    instalados = otros;
}

} // namespace tarvex::vcl
