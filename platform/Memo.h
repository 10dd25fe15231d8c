// A multi-line text control that holds code-page bytes and reports them as
// a line list: the real lines of its text, which are separated by CR LF.
#pragma once

#include <QColor>
#include <QPlainTextEdit>

#include <limits>

#include <optional>
#include <string>
#include <string_view>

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
    void AddStrings(std::string_view lineas);
    void Clear();

private:
    TMemo& memo_;
};

class TMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TMemo(QWidget* parent = nullptr);

    // The longest text a memo holds; SetText refuses as long a text or longer
    // with "Text exceeds memo capacity". Positions in its document are ints.
    static constexpr std::size_t kCapacidad = std::numeric_limits<int>::max() / 2;

    TLineas Lines() { return TLineas(*this); }

    // The whole text, lines separated by CR LF. Valid until the memo changes.
    const std::string& Text() const;
    // Replaces the text. Like the system edit control it keeps the text only
    // up to its first byte 0. Lone CRs and LFs also break lines.
    void SetText(std::string_view texto);

    void setScrollBars(TScrollStyle estilo);
    TScrollStyle scrollBars() const;

    QColor color() const;
    void setColor(const QColor& c);
    QColor fontColor() const;
    void setFontColor(const QColor& c);

protected:
    // Copies and drags carry the selected characters exactly, no-break
    // spaces included, as plain text.
    QMimeData* createMimeDataFromSelection() const override;
    // A dragged file is left to the window, which opens it; dragged text
    // goes in as text.
    bool canInsertFromMimeData(const QMimeData* datos) const override;

private:
    friend class TLineas;

    // Changes the document on the program's behalf: the text is code-page
    // text already, and the caller keeps `texto_` up to date itself.
    template <typename F> void cambiar(F&& hacer) {
        const bool antes = propio_;
        propio_ = true;
        hacer();
        propio_ = antes;
    }

    void alCambiar(int posicion, int quitados, int agregados);
    // Turns what the user typed, pasted or dropped that the code page cannot
    // hold into "?", so that what is shown is what the program reads.
    void ajustarAlCodigo(int posicion, int agregados);

    bool propio_ = false;
    // The whole text as bytes, kept while the program alone changes the
    // memo, so that a run or a save of a large text does not convert all of
    // it back from the document again.
    mutable std::optional<std::string> texto_;
};

} // namespace tarvex::plataforma
