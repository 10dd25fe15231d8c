// A multi-line text control that holds its text as bytes and reports it as
// a line list: the real lines of its text, which are separated by CR LF.
// It lays out and paints only the rows on screen, wrapped at its width, so
// that a text of any size opens, runs and edits at the speed of its bytes.
#pragma once

#include "core/Comandos.h"
#include "core/Documento.h"
#include "core/Marca.h"
#include "memo/MemoAccesible.h"
#include "memo/MemoVista.h"
#include "rtl/Muestra.h"
#include "vcl/Quieto.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QPoint>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QMenu;
class QMimeData;

namespace tarvex::memo {

enum class TScrollStyle { ssNone, ssVertical };

class TMemo;

// A text made ready for a memo away from it, with the rows of its long
// first and last lines wrapped with the memo's measures, so that it shows
// at once: those are the rows a memo needs first (the top of its screen,
// and the end, which sets its scroll bar's range).
struct TTextoParaMemo {
    core::TTextoListo texto;
    TVistaDeMemo::TMedida medida;
    std::vector<TVistaDeMemo::TFilasDeLinea> filas;
};

// Takes a memo's scroll bars away for as long as it lives, and puts the
// vertical one back however the scope ends.
class TSinBarras {
public:
    explicit TSinBarras(TMemo& memo);
    ~TSinBarras();
    TSinBarras(const TSinBarras&) = delete;
    TSinBarras& operator=(const TSinBarras&) = delete;

private:
    TMemo& memo_;
};

// The memo's lines. The empty line after a final break does not count, so
// an empty memo has none and a text ending in a break has as many lines as
// one without it.
class TLineas {
public:
    explicit TLineas(TMemo& memo) : memo_(memo) {}

    // Test support: Count, Get and Add are the line list as it is meant to
    // be read and grown; the program itself reads and adds whole texts,
    // and the tests hold those to this list.
    int Count() const;
    std::string Get(int i) const;
    // Adds `linea` as a new last line: after the text when it is empty or
    // ends in a break (the line then gets a break of its own), otherwise
    // after a new break (and none after it).
    void Add(std::string_view linea);
    // Adds every line of `lineas`, each of which ends in CR LF and holds no
    // other CR or LF, exactly as one Add per line would, in one insertion.
    // Into an empty memo the bytes move without a copy.
    void AddStrings(std::string lineas);
    // The same, made ready by TMemo::preparar, for an empty memo.
    void AddStrings(TTextoParaMemo lineas);
    void Clear();

private:
    TMemo& memo_;
};

// The widget: Qt's keys, mouse, input methods and drags mapped onto the
// editing commands, and what only a widget does (painting, the scroll bar,
// the caret's blink, the clipboard, drags). The document owns the text and
// tells its watchers in turn: the view (rows and layout), the commands
// (the column up and down keep), the screen reader's events, and last
// this widget, which repaints and moves its bar.
class TMemo : public QAbstractScrollArea,
              public vcl::TQuieto,
              private core::TObservadorDeDocumento {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TMemo(QWidget* parent = nullptr);
    ~TMemo() override;

    // The longest text a memo holds; SetText refuses as long a text or longer
    // with "Text exceeds memo capacity". The scroll bar counts its bytes.
    static constexpr std::size_t kCapacidad = core::TDocumento::kCapacidad;
    // What a text the memo cannot hold is refused with.
    static constexpr const char* kMasQueLaCapacidad = "Text exceeds memo capacity";

    TLineas Lines() { return TLineas(*this); }

    // The whole text, lines separated by CR LF. Valid until the memo
    // changes; it joins the text's pieces, so it is no const question.
    std::string_view Text() { return documento_.juntar(); }
    // Replaces the text. Like the system edit control it keeps the text only
    // up to its first byte 0. Lone CRs and LFs also break lines. A text
    // already in that form moves in without a copy.
    void SetText(std::string texto) { SetText(preparar(std::move(texto))); }
    // The same in two steps: the text made ready, which touches no memo and
    // so may take place on another thread, and put in.
    static core::TTextoListo preparar(std::string texto);
    // The same with what one pass over `texto` found (Analisis.h).
    static core::TTextoListo preparar(std::string texto, core::THechos hechos);
    void SetText(core::TTextoListo listo) { documento_.ponerTexto(std::move(listo)); }
    // The same with the rows worked out beside it, with `medida`, this
    // memo's measures as `vista().medida()` gave them.
    static TTextoParaMemo preparar(std::string texto, core::THechos hechos,
                                   const TVistaDeMemo::TMedida& medida);
    void SetText(TTextoParaMemo texto);

    const core::TDocumento& documento() const noexcept { return documento_; }
    const TVistaDeMemo& vista() const noexcept { return vista_; }

    // How the memo shows its bytes, and how many characters given to it
    // became "?" since its text was last set, because its code page has no
    // byte for them.
    core::TCodificacion codificacion() const { return documento_.codificacion(); }
    int cambiados() const { return documento_.cambiados(); }

    // The caret and the selection, as byte offsets into Text().
    std::size_t posicionDelCursor() const { return documento_.cursor(); }
    std::size_t inicioDeSeleccion() const { return documento_.inicioDeSeleccion(); }
    std::size_t finDeSeleccion() const { return documento_.finDeSeleccion(); }
    bool haySeleccion() const { return documento_.haySeleccion(); }
    // Moves the caret to the character boundary at or before `posicion`,
    // extending the selection or not.
    void ponerCursor(std::size_t posicion, bool extender = false);
    void seleccionar(std::size_t ancla, std::size_t cursor);
    QString textoSeleccionado() const;
    QString textoEntre(std::size_t desde, std::size_t hasta) const;
    // The same with its line breaks as the bytes have them (CR LF).
    QString textoParaElPortapapeles(std::size_t desde, std::size_t hasta) const;
    // What the primary selection holds while it is this memo's: the text
    // last selected, between marks that follow the edits since.
    QString textoPrimario() const;

    void setScrollBars(TScrollStyle estilo);
    TScrollStyle scrollBars() const;

    QColor color() const;
    void setColor(const QColor& c);
    QColor fontColor() const;
    void setFontColor(const QColor& c);

    bool isReadOnly() const { return documento_.soloLectura(); }
    void setReadOnly(bool soloLectura) { documento_.ponerSoloLectura(soloLectura); }
    bool tomaEdiciones() const override { return !isReadOnly(); }
    void tomarEdiciones(bool toma) override { setReadOnly(!toma); }

    bool isUndoAvailable() const { return documento_.puedeDeshacer(); }
    bool isRedoAvailable() const { return documento_.puedeRehacer(); }

    // The memo's own menu: undo, redo, cut, copy, paste, delete and select
    // all, in the language of Qt's catalogue.
    QMenu* createStandardContextMenu();

    QVariant inputMethodQuery(Qt::InputMethodQuery consulta) const override;

    // Where a point of the memo falls in its text, and where the caret
    // shows at a position, in the memo's viewport.
    std::size_t posicionEn(QPoint punto) const { return vista_.posicionEn(punto); }
    QRect rectanguloEn(std::size_t posicion) const { return vista_.rectanguloEn(posicion); }

    // The private format that carries a memo's own bytes on the clipboard
    // and in drags, beside the text, with the encoding they are in.
    static const QString kFormatoDeBytes;

public slots:
    void copy();
    void cut();
    void paste();
    void selectAll();
    void undo();
    void redo();
    void clear() { Lines().Clear(); }

signals:
    // The encoding or the count of "?" changed.
    void estadoCambiado();
    // An edit could not be made; `motivo` says why.
    void edicionRechazada(const QString& motivo);

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void inputMethodEvent(QInputMethodEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void timerEvent(QTimerEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dragLeaveEvent(QDragLeaveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TLineas;

    // What the document tells the widget.
    void alCambiar(const core::TDocumento& documento, const core::TCambio& cambio) override;
    void alCambiarTodo(const core::TDocumento& documento) override;
    void alCambiarEstado(const core::TDocumento& documento) override;
    void alMoverCursor(const core::TDocumento& documento) override;

    // The user's text (UTF-16 from Qt) into the document; a refusal is
    // told.
    void escribir(QStringView texto, bool tecleado = false);
    void insertarDatos(const QMimeData* datos);
    void hecho(core::TResultado resultado);
    void borrarSeleccion();
    bool teclaDeComando(QKeyEvent* evento);
    bool teclaDeOrden(QKeyEvent* evento);
    void actualizarBarra();
    QSize tamanoDeTexto() const;
    void mostrarCursor();
    void alSeleccionar();
    void alAccionDeBarra(int accion);
    void desplazar(int filas);
    QMimeData* datosDeSeleccion() const;
    static bool sonArchivos(const QMimeData* datos);

    core::TDocumento documento_;
    TVistaDeMemo vista_;
    core::TComandos comandos_;
    TAvisosAccesibles avisos_;
    // What the primary selection holds, while it is this memo's.
    core::TMarca primariaDesde_;
    core::TMarca primariaHasta_;

    bool cursorVisible_ = false;
    QBasicTimer parpadeo_;
    QBasicTimer desplazamiento_; // while a drag of the mouse selects past an edge
    QPoint raton_;
    bool seleccionando_ = false;
    std::optional<QPoint> arrastre_; // a press inside the selection
    std::optional<std::size_t> soltarEn_;
    bool movidoDentro_ = false; // a drag of the selection dropped in this memo
    int ruedaResto_ = 0;        // wheel turns short of a row
    int anchoDeBarra_ = 0;      // the vertical bar's, while it is away
};

} // namespace tarvex::memo
