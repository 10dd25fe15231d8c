// The main window: the source and translation memos, the key bar, the menus
// and the commands behind them.
#pragma once

#include "cipher/Traductor.h"
#include "vcl/Dialogs.h"
#include "vcl/Edit.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>

class QMenu;
class QMimeData;
class QTimer;

namespace Ui {
class TForm1;
}

namespace tarvex::vcl {
class TLabel;
}
namespace tarvex::memo {
class TMemo;
class TSinBarras;
} // namespace tarvex::memo
namespace tarvex::trabajo {
class TOcupacion;
template <typename T> class TFin;
} // namespace tarvex::trabajo

namespace tarvex::forms {

struct TAbierto;
struct TTraducido;
class TForm2;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The About window that this window shows, created after it.
    void setForm2(TForm2* form2) { Form2 = form2; }

    // Files to open once the About window has been closed, as the open
    // dialog would: the first here, each other one in a window of its own.
    void abrirAlEmpezar(QStringList archivos) { archivosIniciales_ = std::move(archivos); }

    // Shows the window maximised; restored, it has its designed size,
    // centred on the screen.
    void mostrarMaximizada();

    // Whether an open, a run or a save is going on, and what it holds.
    trabajo::TOcupacion& ocupacion() { return *ocupacion_; }

    // The translation run's handlers.
    void SpeedButton1Click();
    void Edit2KeyDown(int key, vcl::TShiftState shift);
    void Timer1Timer();
    // File commands.
    void Codificar1Click();
    void GuardarArchivo1Click();
    void GuardarArchivoCodificado1Click();
    // Editing and clipboard commands.
    void Copiar1Click();
    void PegarPaste1Click();
    void CortarCut1Click();
    void SeleccionartodoSelectAll1Click();
    void Copiartodoalportapapeles1Click();
    void Borrartodo1Click();
    // Shell and About window.
    void Salir1Click();
    void FormActivate();
    void Ayuda1Click();

protected:
    bool event(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    void crearComponentes();
    void conectarComandos();
    // `handler` as a command: refused while work goes on, its failures
    // shown in the error box.
    template <typename F> auto orden(F handler);
    // The run proper, from the source memo into the translation memo,
    // and its end.
    void traducirTexto(std::shared_ptr<memo::TSinBarras> sinBarras);
    void mostrarTraducido(std::string_view fuente, const trabajo::TFin<TTraducido>& fin);
    void mostrarAbierto(TAbierto& abierto);
    void mostrarBajado(const cipher::TInforme& informe);
    void mostrarLinea(std::string_view linea);
    void mostrarCodificaciones();
    void mostrarAcerca();
    void guardar(const QString& sufijo, memo::TMemo& memo);
    void abrir(const QString& nombre);
    // The one local file that a drag carries, or nothing.
    static QString archivoSoltado(const QMimeData* datos);

    std::unique_ptr<Ui::TForm1> ui;
    // Before the controls go, the work that reads them has ended.
    std::unique_ptr<trabajo::TOcupacion> ocupacion_;
    TForm2* Form2 = nullptr;
    cipher::TTraductor traductor_;
    vcl::TFileDialog OpenDialog1;
    vcl::TFileDialog SaveDialog1;
    QTimer* Timer1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    vcl::TLabel* codificaciones_ = nullptr;
    bool activada_ = false;
    QStringList archivosIniciales_;
};

} // namespace tarvex::forms
