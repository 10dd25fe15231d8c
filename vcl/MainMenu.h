// The window's menu bar, walked from the keyboard as on Windows: F10, or
// Alt pressed and let go alone, lights the first title without opening
// it; Left and Right go along the titles; Enter, Space or Down open the lit
// one with its first item lit, or carry out a command of the bar itself
// ("Acerca de"), as a click does; Escape closes an open menu and leaves
// its title lit, and Escape again, or F10, gives the keyboard back to the
// control that had it. Qt walks a bar so only where the style says so, and
// draws a lit title only while its menu is open: the bar's own style says
// so, and draws it.
#pragma once

#include <QMenuBar>
#include <QPointer>

namespace tarvex::vcl {

class TMainMenu : public QMenuBar {
    Q_OBJECT

public:
    explicit TMainMenu(QWidget* parent = nullptr);

    // F10: the first title lit, the keyboard on the bar; pressed while
    // there, the bar is left.
    void abrirConTeclado();

protected:
    void actionEvent(QActionEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    void apagar();
    void dejar();

    QPointer<QWidget> vuelta_;
};

} // namespace tarvex::vcl
