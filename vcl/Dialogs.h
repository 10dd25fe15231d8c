// The file dialogs and message boxes, reached through one seam so that the
// tests can answer them without a modal window blocking.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tarvex::vcl {

// What an open or save dialog is asked to show, and what the user chose.
struct TFileDialog {
    enum class TTipo { Abrir, Guardar };

    TTipo tipo = TTipo::Abrir;
    QString Title;      // empty: the platform's own title
    QStringList Filter; // "Descripción (*.txt)" entries, the first selected
    QString FileName;   // offered when shown; the choice afterwards
    QString InitialDir; // where it opens, as Execute sets it

    // Shows the dialog modally; false when the user cancels. It opens in
    // the folder of the file last opened or saved,
    // else in the user's Documents folder on Windows (never the program's
    // own, where a program started from the Start menu runs) or the folder
    // the program was started in elsewhere.
    bool Execute(QWidget* padre);
    // The file the program last opened or saved, whichever way it was named.
    static void recordar(const QString& archivo);
};

class TDialogos {
public:
    virtual ~TDialogos() = default;

    // Shows `dialogo`, sets its FileName to the choice; false on cancel.
    virtual bool ejecutar(TFileDialog& dialogo, QWidget* padre) = 0;
    // A modal box with the stop icon and a single OK button.
    virtual void error(QWidget* padre, const QString& titulo, const QString& texto) = 0;
    // A modal box with the information icon (the warning one when
    // `aviso`) and a single OK button: a report.
    virtual void informar(QWidget* padre, const QString& titulo, const QString& texto,
                          bool aviso) = 0;
    // A modal Yes/No question; true for Yes.
    virtual bool preguntar(QWidget* padre, const QString& titulo, const QString& texto) = 0;

    // The dialogs in use: the real ones unless a test installed others.
    static TDialogos& actuales();
    // Installs `otros` (not owned) in place of the real ones; nullptr puts
    // the real ones back.
    static void instalar(TDialogos* otros);
};

} // namespace tarvex::vcl
