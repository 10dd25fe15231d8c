// A multi-line text control that holds its text as bytes and reports it as
// a line list: the real lines of its text, which are separated by CR LF.
// It lays out and paints only the rows on screen, wrapped at its width, so
// that a text of any size opens, runs and edits at the speed of its bytes.
#pragma once

#include "Codificacion.h"
#include "TextoEnBytes.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QPoint>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class QMenu;
class QMimeData;

namespace tarvex::plataforma {

enum class TScrollStyle { ssNone, ssVertical };

class TMemo;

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
    void Clear();

private:
    TMemo& memo_;
};

class TMemo : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TMemo(QWidget* parent = nullptr);
    ~TMemo() override;

    // The longest text a memo holds; SetText refuses as long a text or longer
    // with "Text exceeds memo capacity". The scroll bar counts its bytes.
    static constexpr std::size_t kCapacidad = std::numeric_limits<int>::max() / 2;

    TLineas Lines() { return TLineas(*this); }

    // The whole text, lines separated by CR LF. Valid until the memo changes.
    std::string_view Text() const { return texto_.Todo(); }
    // Replaces the text. Like the system edit control it keeps the text only
    // up to its first byte 0. Lone CRs and LFs also break lines. A text
    // already in that form moves in without a copy.
    void SetText(std::string texto);

    // How the memo shows its bytes, and how many characters given to it
    // became "?" since its text was last set, because its code page has no
    // byte for them.
    TCodificacion codificacion() const { return codigo_; }
    int cambiados() const { return cambiados_; }

    // The caret and the selection, as byte offsets into Text().
    std::size_t posicionDelCursor() const { return cursor_; }
    std::size_t inicioDeSeleccion() const { return std::min(cursor_, ancla_); }
    std::size_t finDeSeleccion() const { return std::max(cursor_, ancla_); }
    bool haySeleccion() const { return cursor_ != ancla_; }
    // Moves the caret to the character boundary at or before `posicion`,
    // extending the selection or not.
    void ponerCursor(std::size_t posicion, bool extender = false);
    QString textoSeleccionado() const;

    void setScrollBars(TScrollStyle estilo);
    TScrollStyle scrollBars() const;

    QColor color() const;
    void setColor(const QColor& c);
    QColor fontColor() const;
    void setFontColor(const QColor& c);

    bool isReadOnly() const { return soloLectura_; }
    void setReadOnly(bool soloLectura) { soloLectura_ = soloLectura; }

    bool isUndoAvailable() const { return !deshacer_.empty(); }
    bool isRedoAvailable() const { return !rehacer_.empty(); }

    // The memo's own menu: undo, redo, cut, copy, paste, delete and select
    // all, in the language of Qt's catalogue.
    QMenu* createStandardContextMenu();

    QVariant inputMethodQuery(Qt::InputMethodQuery consulta) const override;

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
    friend class TMemoAccesible;

    // A piece of a line that is laid out on its own: a whole line, or a
    // stretch of some thousand bytes of a long one, ending after a blank
    // where there is one, so that a line of megabytes never has to be laid
    // out whole.
    struct TSitio {
        std::size_t linea = 0;
        std::size_t trozo = 0;
        bool operator==(const TSitio&) const = default;
    };
    struct TTrozo {
        std::size_t inicio = 0;
        std::size_t fin = 0;
        TMuestra muestra;
        QTextLayout disposicion;
        qreal alto = 0;
    };
    // A row on screen: one line of a piece's layout.
    struct TFila {
        TSitio sitio;
        int fila = 0;
        bool operator==(const TFila&) const = default;
    };
    // One edit the user made, as undo needs it.
    struct TEdicion {
        std::size_t desde = 0;
        std::string quitado;
        std::string puesto;
        bool tecleado = false;
    };

    // The text's pieces and rows (MemoVista.cpp).
    std::size_t limite(std::size_t linea, std::size_t k) const;
    std::size_t trozosDe(std::size_t linea) const;
    TSitio sitioDe(std::size_t posicion) const;
    const TTrozo& trozo(TSitio sitio) const;
    std::optional<TSitio> sitioSiguiente(TSitio sitio) const;
    std::optional<TSitio> sitioAnterior(TSitio sitio) const;
    TFila filaDe(std::size_t posicion) const;
    std::size_t inicioDeFila(TFila fila) const;
    std::optional<TFila> filaSiguiente(TFila fila) const;
    std::optional<TFila> filaAnterior(TFila fila) const;
    TFila filaA(TFila fila, int filas, int* movidas = nullptr) const;
    static int indiceEn(const TTrozo& t, std::size_t posicion);
    static std::size_t byteEn(const TTrozo& t, int indice);
    qreal anchoDeFila() const;
    int filasVisibles() const;
    std::size_t posicionEn(QPoint punto) const;
    // Where the caret shows when it is at `posicion`.
    QRect rectanguloEn(std::size_t posicion) const;
    void olvidarDisposicion();
    void ponerArriba(std::size_t posicion);
    void actualizarBarra();
    void asegurarVisible();
    void desplazar(int filas);
    int filasDePagina() const;
    void alAccionDeBarra(int accion);
    // The caret moved `filas` rows up or down at the column it keeps.
    std::size_t enFila(std::size_t desde, int filas);

    // Characters and words (Memo.cpp).
    std::size_t caracterSiguiente(std::size_t posicion) const;
    std::size_t caracterAnterior(std::size_t posicion) const;
    std::size_t palabraSiguiente(std::size_t posicion) const;
    std::size_t palabraAnterior(std::size_t posicion) const;
    bool esDePalabra(std::size_t posicion) const;
    int claseDe(std::size_t posicion) const;
    std::pair<std::size_t, std::size_t> palabraEn(std::size_t posicion) const;

    // Edits. The program's own go around undo; the user's go through it.
    void reemplazar(std::size_t desde, std::size_t hasta, std::string_view bytes);
    void editar(std::size_t desde, std::size_t hasta, std::string bytes, bool tecleado = false);
    void insertarDelUsuario(QStringView texto, bool tecleado = false);
    void borrarSeleccion();
    // A whole new text, with `cambiados` "?" counted so far.
    void ponerTexto(std::string texto, int cambiados);
    void agregarAlFinal(std::string bytes);
    void ponerCodificacion(TCodificacion codigo);
    void deshacerUno(std::vector<TEdicion>& de, std::vector<TEdicion>& a);
    bool teclaDeEdicion(QKeyEvent* evento);
    bool teclaDeMovimiento(QKeyEvent* evento);
    void mostrarCursor();
    void alSeleccionar();
    QMimeData* datosDeSeleccion() const;
    // Screen readers hear of edits, of a new text and of the caret
    // (MemoAccesible.cpp).
    void avisarEdicion(std::size_t desde, std::string_view quitado, std::string_view puesto);
    void avisarAccesibilidad();
    void avisarCursorAccesible();
    static bool sonArchivos(const QMimeData* datos);

    mutable TTextoEnBytes texto_;
    TCodificacion codigo_ = TCodificacion::Ansi;
    // A Windows-1252 memo that holds nothing beyond ASCII may still turn
    // UTF-8 to take a character it has no byte for.
    bool soloAscii_ = true;
    int cambiados_ = 0;
    bool soloLectura_ = false;

    std::size_t cursor_ = 0;
    std::size_t ancla_ = 0;
    qreal columna_ = -1;     // where up and down keep the caret
    std::size_t arriba_ = 0; // where the top row starts
    std::vector<TEdicion> deshacer_;
    std::vector<TEdicion> rehacer_;

    QString preedicion_;
    bool cursorVisible_ = false;
    QBasicTimer parpadeo_;
    QBasicTimer desplazamiento_; // while a drag of the mouse selects past an edge
    QPoint raton_;
    bool seleccionando_ = false;
    std::optional<QPoint> arrastre_; // a press inside the selection
    std::optional<std::size_t> soltarEn_;
    bool movidoDentro_ = false; // a drag of the selection dropped in this memo
    int ruedaResto_ = 0;        // wheel turns short of a row

    mutable std::unordered_map<std::size_t, std::unique_ptr<TTrozo>> trozos_;
};

} // namespace tarvex::plataforma
