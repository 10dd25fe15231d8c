/*
 * Puts up the modal file dialogs and message boxes. Execute fills in the starting folder and hands
 * itself to whatever TDialogos::actuales returns: the built-in DialogosReales, or the object that
 * instalar set. The folder and that pointer are shared by the whole program, and the folder
 * changes only through Recordar, so a choice in a dialog is not remembered by itself.
 */
#include "Dialogs.h"

#include "Foco.h"
#include "Parada.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace tarvex::plataforma {
namespace {

class DialogosReales : public TDialogos {
public:
    bool ejecutar(TFileDialog& d, QWidget* padre) override {
        // Lives until the method returns, after the dialog declared below it is gone, and only
        // then gives the focus back.
        const TFocoDevuelto vuelta(padre);
        QFileDialog dialogo(padre, d.Title);
        const bool abrir = d.tipo == TFileDialog::Tipo::Abrir;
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
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
            // On cancel FileName keeps what the caller offered.
            return false;
        }
        d.FileName = dialogo.selectedFiles().constFirst();
        return true;
    }

    void error(QWidget* padre, const QString& titulo, const QString& texto) override {
        const TFocoDevuelto vuelta(padre);
        QMessageBox caja(QMessageBox::Critical, titulo, texto, QMessageBox::Ok, padre);
#if !defined(Q_OS_WIN)
        // As large as Windows draws it in its boxes.
        constexpr int kLado = 32;
        // The pixel ratio comes from the parent, or from the program when there is none, so that
        // the icon fits the screen's density.
        caja.setIconPixmap(senalDeParada(kLado, padre != nullptr ? padre->devicePixelRatioF()
                                                                 : qApp->devicePixelRatio()));
#endif
        caja.exec();
    }

    bool preguntar(QWidget* padre, const QString& titulo, const QString& texto) override {
        const TFocoDevuelto vuelta(padre);
        // No is the preset button, so a stray Enter does not agree.
        return QMessageBox::question(padre, titulo, texto, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }
};

// Not owned: whoever installs an object must keep it alive until instalar is called with nullptr
// or another one.
TDialogos* instalados = nullptr;
QString ultimaCarpeta;

QString carpetaSinRecuerdo() {
#if defined(Q_OS_WIN)
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
    return QDir::currentPath();
#endif
}

} // namespace

bool TFileDialog::Execute(QWidget* padre) {
    InitialDir = !ultimaCarpeta.isEmpty() ? ultimaCarpeta : carpetaSinRecuerdo();
    return TDialogos::actuales().ejecutar(*this, padre);
}

void TFileDialog::Recordar(const QString& archivo) {
    // Keeps only the folder: "/a/b.txt" leaves "/a".
    ultimaCarpeta = QFileInfo(archivo).absolutePath();
}

TDialogos& TDialogos::actuales() {
    static DialogosReales reales;
    return instalados != nullptr ? *instalados : reales;
}

void TDialogos::instalar(TDialogos* otros) {
    instalados = otros;
}

} // namespace tarvex::plataforma
