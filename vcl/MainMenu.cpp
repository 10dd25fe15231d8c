#include "vcl/MainMenu.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace tarvex::vcl {

namespace {

// The application's style, but walking the bar from the keyboard, and
// drawing the title the keyboard is on as the style draws one whose menu
// is open.
class TEstiloDeBarra : public QProxyStyle {
public:
    explicit TEstiloDeBarra(QObject* dueno) : QProxyStyle(QApplication::style()->name()) {
        setParent(dueno);
    }

    int styleHint(StyleHint hint, const QStyleOption* opcion, const QWidget* widget,
                  QStyleHintReturn* vuelta) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, opcion, widget, vuelta);
    }

    void drawControl(ControlElement elemento, const QStyleOption* opcion, QPainter* pintor,
                     const QWidget* widget) const override {
        if (elemento == CE_MenuBarItem && widget != nullptr && widget->hasFocus() &&
            opcion->state.testFlag(State_Selected)) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(opcion)) {
                QStyleOptionMenuItem encendido(*item);
                encendido.state |= State_Sunken;
                QProxyStyle::drawControl(elemento, &encendido, pintor, widget);
                return;
            }
        }
        QProxyStyle::drawControl(elemento, opcion, pintor, widget);
    }
};

} // namespace

TMainMenu::TMainMenu(QWidget* parent) : QMenuBar(parent) {
    setStyle(new TEstiloDeBarra(this));
}

void TMainMenu::abrirConTeclado() {
    if (hasFocus()) {
        dejar();
        return;
    }
    if (actions().isEmpty() || window() == nullptr) {
        return;
    }
    vuelta_ = QApplication::focusWidget();
    // Alt pressed and let go, as the bar hears it from its window: Qt's
    // own walk of the bar begins, the first title lit and no menu open.
    // (An Alt key's event reads the Alt it makes as held.)
    QKeyEvent alt(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QMenuBar::eventFilter(window(), &alt);
    QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QMenuBar::eventFilter(window(), &suelta);
}

// A command chosen in a menu runs with the keyboard back where it was, so
// that a window it opens gives the focus back there too. The bar follows
// the commands its menus take; these connections come before the
// commands' own, which the window makes once its menus are filled.
void TMainMenu::actionEvent(QActionEvent* evento) {
    QMenuBar::actionEvent(evento);
    if (evento->type() == QEvent::ActionAdded && evento->action()->menu() != nullptr) {
        evento->action()->menu()->installEventFilter(this);
    }
}

bool TMainMenu::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::ActionAdded) {
        connect(static_cast<QActionEvent*>(evento)->action(), &QAction::triggered, this, [this] {
            if (hasFocus()) {
                dejar();
            }
        });
    }
    return QMenuBar::eventFilter(objeto, evento);
}

void TMainMenu::keyPressEvent(QKeyEvent* evento) {
    QAction* activa = activeAction();
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Down:
        // A menu opens as Qt opens it from the keyboard, its first item lit.
        if (activa != nullptr && activa->isEnabled() && activa->menu() == nullptr) {
            evento->accept();
            dejar();
            activa->trigger();
            return;
        }
        break;
    case Qt::Key_F10:
        if (evento->modifiers() == Qt::NoModifier) {
            evento->accept();
            dejar();
            return;
        }
        break;
    default:
        if (evento->matches(QKeySequence::Cancel)) {
            evento->accept();
            dejar();
            return;
        }
    }
    QMenuBar::keyPressEvent(evento);
}

// Back from a menu: with nothing of the bar lit once the menu has gone
// (a command chosen, or Escape where the style walks no bar without a menu
// open), the keyboard leaves the bar.
void TMainMenu::focusInEvent(QFocusEvent* evento) {
    QMenuBar::focusInEvent(evento);
    if (evento->reason() == Qt::PopupFocusReason) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (hasFocus() && activeAction() == nullptr &&
                    QApplication::activePopupWidget() == nullptr) {
                    dejar();
                }
            },
            Qt::QueuedConnection);
    }
}

// A click elsewhere takes the keyboard away from the bar: nothing of it
// stays lit.
void TMainMenu::focusOutEvent(QFocusEvent* evento) {
    QMenuBar::focusOutEvent(evento);
    if (evento->reason() != Qt::PopupFocusReason && evento->reason() != Qt::MenuBarFocusReason) {
        vuelta_ = nullptr;
        if (activeAction() != nullptr && QApplication::activePopupWidget() == nullptr) {
            apagar();
        }
    }
}

// Nothing of the bar lit: Qt's own Escape on the bar, which leaves its
// keyboard walk too.
void TMainMenu::apagar() {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QMenuBar::keyPressEvent(&escape);
}

// Nothing of the bar lit, and the keyboard back where it was.
void TMainMenu::dejar() {
    apagar();
    QWidget* vuelta = vuelta_;
    vuelta_ = nullptr;
    if (!hasFocus()) {
        return;
    }
    if (vuelta != nullptr && vuelta->isVisible() && vuelta->isEnabled()) {
        vuelta->setFocus(Qt::MenuBarFocusReason);
    } else {
        clearFocus();
    }
}

} // namespace tarvex::vcl
