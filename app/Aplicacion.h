// The application object: the program's title and icon, its language and
// typeface, and the order in which the windows come and go.
#pragma once

#include "app/Espanol.h"

#include <QApplication>

namespace tarvex::forms {
class TForm1;
class TFormLote;
} // namespace tarvex::forms

namespace tarvex::app {

class TApplication : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    // Shows `principal` maximised and dispatches events until the program is
    // asked to end; the program then ends with exit code 0.
    int Run(forms::TForm1& principal);
    // Shows the dialog on many files, centred, until its report is read;
    // the program ends with 0 when every file was written, 1 otherwise.
    int ejecutarLote(forms::TFormLote& lote);

    bool notify(QObject* receptor, QEvent* evento) override;

private:
    TEspanolDeQt espanol_;
};

} // namespace tarvex::app
