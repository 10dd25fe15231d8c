#include "Memo.h"

#include "Ansi.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>
#include <stdexcept>

namespace tarvex::plataforma {
namespace {

constexpr char16_t kFinDeParrafo = QChar::ParagraphSeparator;

// Puts `hacer` through without the code-page check, for text the program
// itself puts in (which is code-page text already).
template <typename F> void sinAjuste(bool& ajustando, F&& hacer) {
    const bool antes = ajustando;
    ajustando = true;
    hacer();
    ajustando = antes;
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
    sinAjuste(memo_.ajustando_, [&] {
        QTextCursor cursor(memo_.document());
        cursor.movePosition(QTextCursor::End);
        const bool terminaEnSalto = memo_.document()->lastBlock().length() <= 1;
        if (!terminaEnSalto) {
            cursor.insertBlock();
        }
        cursor.insertText(ansiAQString(linea));
        if (terminaEnSalto) {
            cursor.insertBlock();
        }
    });
}

void TLineas::AddStrings(std::string_view lineas) {
    if (lineas.empty()) {
        return;
    }
    // A text that does not end in a break gets one before the first line,
    // and then the last line goes without its own.
    const bool terminaEnSalto = memo_.document()->lastBlock().length() <= 1;
    QString nuevo = ansiAQString(lineas);
    nuevo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!terminaEnSalto) {
        nuevo.chop(1);
        nuevo.prepend(QChar('\n'));
    }
    sinAjuste(memo_.ajustando_, [&] {
        QTextDocument* doc = memo_.document();
        if (doc->isEmpty()) {
            memo_.setPlainText(nuevo);
            return;
        }
        // No undo step for a whole translation: it would keep a second copy.
        doc->setUndoRedoEnabled(false);
        QTextCursor cursor(doc);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(nuevo);
        doc->setUndoRedoEnabled(true);
    });
}

void TLineas::Clear() {
    memo_.clear();
}

TSinBarras::TSinBarras(TMemo& memo) : memo_(memo) {
    memo_.setScrollBars(TScrollStyle::ssNone);
}

TSinBarras::~TSinBarras() {
    memo_.setScrollBars(TScrollStyle::ssVertical);
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setScrollBars(TScrollStyle::ssVertical);
    setTabStopDistance(8 * fontMetrics().averageCharWidth());
    connect(document(), &QTextDocument::contentsChange, this, &TMemo::ajustarAlCodigo);
}

std::string TMemo::Text() const {
    // The raw text: toPlainText() would turn no-break spaces into blanks.
    const QString crudo = document()->toRawText();
    std::string texto;
    texto.reserve(static_cast<std::size_t>(crudo.size()) + static_cast<std::size_t>(blockCount()));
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
    return texto;
}

void TMemo::SetText(std::string_view texto) {
    texto = texto.substr(0, texto.find('\0'));
    // Positions in a text document are ints.
    if (texto.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max() / 2)) {
        throw std::length_error("Text exceeds memo capacity");
    }
    QString unicode = ansiAQString(texto);
    // One break per CR LF pair, lone CR or lone LF.
    unicode.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unicode.replace(QChar('\r'), QChar('\n'));
    sinAjuste(ajustando_, [&] { setPlainText(unicode); });
}

QMimeData* TMemo::createMimeDataFromSelection() const {
    auto* datos = new QMimeData;
    QString texto = textCursor().selectedText();
    texto.replace(QChar(kFinDeParrafo), QChar('\n'));
    datos->setText(texto);
    return datos;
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
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    setPalette(p);
}

QColor TMemo::fontColor() const {
    return palette().color(QPalette::Text);
}

void TMemo::setFontColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Text, c);
    setPalette(p);
}

void TMemo::ajustarAlCodigo(int posicion, int /*quitados*/, int agregados) {
    if (ajustando_ || agregados <= 0) {
        return;
    }
    QTextCursor cursor(document());
    cursor.setPosition(posicion);
    cursor.setPosition(std::min(posicion + agregados, document()->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    QString nuevo = cursor.selectedText();
    bool cabe = true;
    for (const QStringView trozo : QStringView(nuevo).split(QChar(kFinDeParrafo))) {
        cabe = cabe && cabeEnAnsi(trozo);
    }
    if (cabe) {
        return;
    }
    QStringList trozos;
    for (const QStringView trozo : QStringView(nuevo).split(QChar(kFinDeParrafo))) {
        trozos << ansiAQString(qstringAAnsi(trozo));
    }
    sinAjuste(ajustando_, [&] { cursor.insertText(trozos.join(QChar('\n'))); });
}

} // namespace tarvex::plataforma
