// A panel with a centred caption, one or two bevels and a background
// colour, and the plain container that holds the memos.
#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QString>

namespace tarvex::vcl {

enum class TBevel { bvNone, bvLowered, bvRaised };

class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(int bevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(int bevelOuter READ bevelOuter WRITE setBevelOuter)

public:
    explicit TPanel(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    QColor color() const;
    void setColor(const QColor& c);
    // TBevel values, as ints so that window descriptions can set them.
    int bevelInner() const { return static_cast<int>(inner_); }
    void setBevelInner(int bevel);
    int bevelOuter() const { return static_cast<int>(outer_); }
    void setBevelOuter(int bevel);

    // A control laid out at the panel's right end, such as the status bar's
    // note of the encodings, which always shows. The caption centres on the
    // panel while it clears the control, else it takes the room left of it,
    // cut short with "…" when it needs more; then its whole text is the
    // panel's tooltip, and always its accessible name. Call again when the
    // control's text changes.
    void setLateral(QWidget* lateral);
    // The caption as painted, perhaps cut short, and where.
    QString captionMostrado() const;
    QRect areaDelCaption() const;
    // Whether any of the caption shows: a panel that only holds controls,
    // which cover it, has none to show.
    bool captionALaVista() const;

    // A status bar: screen readers are told it is one, and hear its
    // caption whenever it changes.
    void setEsBarraDeEstado(bool si) { barraDeEstado_ = si; }
    bool esBarraDeEstado() const { return barraDeEstado_; }
    // A status bar's caption that a screen reader speaks as it comes,
    // wherever the focus is, as a notification of the bar (a report the
    // user waits for; not every passing word of progress).
    void anunciar(const QString& caption);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void acomodarLateral();

    QPointer<QWidget> lateral_;
    QString caption_;
    TBevel inner_ = TBevel::bvNone;
    TBevel outer_ = TBevel::bvRaised;
    bool barraDeEstado_ = false;
    QWidget* aviso_ = nullptr;
};

// The point of a status bar that a reader is told comes to show when the
// bar announces: it has no size and draws nothing.
class TAviso : public QWidget {
    Q_OBJECT

public:
    explicit TAviso(QWidget* parent) : QWidget(parent) {}
};

class TScrollBox : public QFrame {
    Q_OBJECT

public:
    explicit TScrollBox(QWidget* parent = nullptr) : QFrame(parent) {}
};

} // namespace tarvex::vcl
