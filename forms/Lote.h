// The window on many files, as the file manager starts it with the files
// selected there ("Codificar con Tarvex"): the key bar's controls in a small
// dialog, then the work with its progress and "Cancelar", then one report.
// A cancel leaves the files done so far and no part of any other.
#pragma once

#include "lote/Lote.h"
#include "lote/Nombres.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TFormLote;
}

namespace tarvex::trabajo {
class TTrabajo;
}

namespace tarvex::forms {

class TFormLote : public QDialog {
    Q_OBJECT

public:
    // For `archivos`, made absolute; mode "(1)" is offered to encode, "(2)"
    // to decode.
    TFormLote(lote::TSentido sentido, const QStringList& archivos, QWidget* parent = nullptr);
    ~TFormLote() override;

    // More files for the batch, while it has not begun.
    void agregar(const QStringList& archivos);
    // Asked for the last files to add, as the batch begins.
    void alEmpezar(std::function<QStringList()> ultimos) { ultimos_ = std::move(ultimos); }

    // Whether every file was written, once the report has been shown.
    bool todoEscrito() const noexcept { return todoEscrito_; }
    bool trabajando() const noexcept { return trabajo_ != nullptr; }

    // Escape and "Cancelar": the dialog goes, or the work stops.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void Button1Click();
    void Button2Click();
    // Told by the work's thread that the batch is over.
    Q_INVOKABLE void alTerminar();
    void mostrarAvance();
    // Whether the results that are there already are to be replaced; asked
    // once for all of them.
    bool reemplazar();
    void mostrarArchivos();

    std::unique_ptr<Ui::TFormLote> ui;
    lote::TSentido sentido_;
    std::vector<lote::TArchivo> archivos_;
    QStringList fuentes_;
    std::function<QStringList()> ultimos_;
    std::unique_ptr<lote::TMarcador> marcador_;
    std::unique_ptr<trabajo::TTrabajo> trabajo_;
    std::vector<lote::TResultado> resultados_; // the work's, read once it has ended
    std::string clave_;                        // the work's copy, wiped at its end
    QTimer avance_;
    bool todoEscrito_ = false;
};

} // namespace tarvex::forms
