// The file dialogs and message boxes, reached through one seam so that the
// tests can answer them without a modal window blocking.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tarvex::plataforma {

// What an open or save dialog is asked to show, and what the user chose.
struct TFileDialog {
    enum class Tipo { Abrir, Guardar };

    Tipo tipo = Tipo::Abrir;
    QString Title;      // empty: the platform's own title
    QStringList Filter; // "Descripción (*.txt)" entries, the first selected
    QString FileName;   // offered when shown; the choice afterwards

    // Shows the dialog modally; false when the user cancels.
    bool Execute(QWidget* padre);
};

class TDialogos {
public:
    virtual ~TDialogos() = default;

    // Shows `dialogo`, sets its FileName to the choice; false on cancel.
    virtual bool ejecutar(TFileDialog& dialogo, QWidget* padre) = 0;
    // A modal box with the stop icon and a single OK button.
    virtual void error(QWidget* padre, const QString& titulo, const QString& texto) = 0;
    // A modal Yes/No question; true for Yes.
    virtual bool preguntar(QWidget* padre, const QString& titulo, const QString& texto) = 0;

    // The dialogs in use: the real ones unless a test installed others.
    static TDialogos& actuales();
    // Installs `otros` (not owned) in place of the real ones; nullptr puts
    // the real ones back.
    static void instalar(TDialogos* otros);
};

} // namespace tarvex::plataforma
