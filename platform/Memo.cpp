#include "Memo.h"

#include "Ansi.h"
#include "Colores.h"
#include "TextoPlano.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace tarvex::plataforma {
namespace {

constexpr char16_t kFinDeParrafo = QChar::ParagraphSeparator;
// A text as the document holds it: one "\n" per CR LF (or lone CR or LF).
// Latin-1 is the code page but for 0x80-0x9F, so convert it as Latin-1 (which
// Qt does fast) and mend those few characters afterwards.
QString paraDocumento(std::string_view texto) {
    QString unicode = QString::fromLatin1(texto.data(), static_cast<qsizetype>(texto.size()));
    const std::array<char16_t, 256>& tabla = tablaAnsi();
    auto* destino = reinterpret_cast<char16_t*>(unicode.data());
    const char16_t* origen = destino;
    const char16_t* const fin = origen + unicode.size();
    while (origen != fin) {
        char16_t u = *origen++;
        if (u == u'\r' || u == u'\n') {
            if (u == u'\r' && origen != fin && *origen == u'\n') {
                ++origen;
            }
            u = u'\n';
        } else if (u >= 0x80 && u < 0xA0) {
            u = tabla[u];
        }
        *destino++ = u;
    }
    unicode.resize(destino - reinterpret_cast<const char16_t*>(unicode.constData()));
    return unicode;
}

} // namespace

int TLineas::Count() const {
    const QTextDocument* doc = memo_.document();
    const int bloques = doc->blockCount();
    return doc->lastBlock().length() <= 1 ? bloques - 1 : bloques;
}

std::string TLineas::Get(int i) const {
    return qstringAAnsi(memo_.document()->findBlockByNumber(i).text());
}

void TLineas::Add(std::string_view linea) {
    std::string conSalto(linea);
    conSalto += "\r\n";
    AddStrings(conSalto);
}

void TLineas::AddStrings(std::string_view lineas) {
    if (lineas.empty()) {
        return;
    }
    // A text that does not end in a break gets one before the first line,
    // and then the last line goes without its own.
    const bool terminaEnSalto = memo_.document()->lastBlock().length() <= 1;
    std::string agregado;
    if (!terminaEnSalto) {
        agregado = "\r\n";
        agregado += lineas.substr(0, lineas.size() - 2);
        lineas = agregado;
    }
    memo_.cambiar([&] {
        QTextDocument* doc = memo_.document();
        if (doc->isEmpty()) {
            memo_.setPlainText(paraDocumento(lineas));
            return;
        }
        // No undo step for a whole translation: it would keep a second copy.
        doc->setUndoRedoEnabled(false);
        QTextCursor cursor(doc);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(paraDocumento(lineas));
        doc->setUndoRedoEnabled(true);
    });
    if (memo_.texto_) {
        *memo_.texto_ += lineas;
    }
}

void TLineas::Clear() {
    memo_.cambiar([&] { memo_.clear(); });
    memo_.texto_ = std::string();
}

TSinBarras::TSinBarras(TMemo& memo) : memo_(memo) {
    memo_.setScrollBars(TScrollStyle::ssNone);
}

TSinBarras::~TSinBarras() {
    memo_.setScrollBars(TScrollStyle::ssVertical);
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent), texto_(std::string()) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setScrollBars(TScrollStyle::ssVertical);
    setTabStopDistance(8 * fontMetrics().averageCharWidth());
    // Tab goes on to the next control, as in every other field of the window;
    // a memo that kept it would be a dead end for the keyboard.
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this, &TMemo::alCambiar);
}

const std::string& TMemo::Text() const {
    if (!texto_) {
        // The raw text: toPlainText() would turn no-break spaces into blanks.
        const QString crudo = document()->toRawText();
        std::string texto;
        texto.reserve(static_cast<std::size_t>(crudo.size() + blockCount()));
        qsizetype desde = 0;
        for (qsizetype i = 0; i <= crudo.size(); ++i) {
            if (i == crudo.size() || crudo[i].unicode() == kFinDeParrafo) {
                texto += qstringAAnsi(QStringView(crudo).mid(desde, i - desde));
                if (i < crudo.size()) {
                    texto += "\r\n";
                }
                desde = i + 1;
            }
        }
        texto_ = std::move(texto);
    }
    return *texto_;
}

void TMemo::SetText(std::string_view texto) {
    std::string nuevo = textoDeMemo(texto);
    if (nuevo.size() >= kCapacidad) {
        throw std::length_error("Text exceeds memo capacity");
    }
    cambiar([&] { setPlainText(paraDocumento(nuevo)); });
    texto_ = std::move(nuevo);
}

QMimeData* TMemo::createMimeDataFromSelection() const {
    auto* datos = new QMimeData;
    QString texto = textCursor().selectedText();
    texto.replace(QChar(kFinDeParrafo), QChar('\n'));
    datos->setText(texto);
    return datos;
}

bool TMemo::canInsertFromMimeData(const QMimeData* datos) const {
    const QList<QUrl> urls = datos->urls();
    const bool archivos =
        !urls.isEmpty() &&
        std::all_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
    return !archivos && QPlainTextEdit::canInsertFromMimeData(datos);
}

void TMemo::setScrollBars(TScrollStyle estilo) {
    setVerticalScrollBarPolicy(estilo == TScrollStyle::ssVertical ? Qt::ScrollBarAlwaysOn
                                                                  : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

TScrollStyle TMemo::scrollBars() const {
    return verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? TScrollStyle::ssNone
                                                               : TScrollStyle::ssVertical;
}

QColor TMemo::color() const {
    return palette().color(QPalette::Base);
}

void TMemo::setColor(const QColor& c) {
    ponerColor(*this, QPalette::Base, c);
}

QColor TMemo::fontColor() const {
    return palette().color(QPalette::Text);
}

void TMemo::setFontColor(const QColor& c) {
    ponerColor(*this, QPalette::Text, c);
}

void TMemo::alCambiar(int posicion, int /*quitados*/, int agregados) {
    if (propio_) {
        return;
    }
    texto_.reset();
    if (agregados > 0) {
        ajustarAlCodigo(posicion, agregados);
    }
}

void TMemo::ajustarAlCodigo(int posicion, int agregados) {
    QTextCursor cursor(document());
    cursor.setPosition(posicion);
    cursor.setPosition(std::min(posicion + agregados, document()->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    const QString nuevo = cursor.selectedText();
    const QList<QStringView> trozos = QStringView(nuevo).split(QChar(kFinDeParrafo));
    if (std::all_of(trozos.begin(), trozos.end(), cabeEnAnsi)) {
        return;
    }
    QStringList ajustados;
    for (const QStringView trozo : trozos) {
        ajustados << ansiAQString(qstringAAnsi(trozo));
    }
    cambiar([&] { cursor.insertText(ajustados.join(QChar('\n'))); });
}

} // namespace tarvex::plataforma
