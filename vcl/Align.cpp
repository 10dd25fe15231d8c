/*
 * Places child widgets by their "align" property: top ones stacked downwards, bottom ones upwards,
 * and client ones in what is left. aplicarAlineacion walks the widget tree once and gives each
 * parent with aligned children a layout, which notes their heights at that moment. Every later
 * resize works from those noted heights, not the current ones, so a control squeezed once regains
 * its height when room returns.
 */
#include "vcl/Align.h"

#include <QLayout>
#include <QList>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <vector>

namespace tarvex::vcl {
namespace {

enum class TAlign { alNone, alTop, alBottom, alClient };

TAlign alineacionDe(const QWidget* w) {
    // A widget without the property matches no name and is left where it is.
    const QString valor = w->property("align").toString();
    if (valor == QLatin1String("alTop")) {
        return TAlign::alTop;
    }
    if (valor == QLatin1String("alBottom")) {
        return TAlign::alBottom;
    }
    if (valor == QLatin1String("alClient")) {
        return TAlign::alClient;
    }
    return TAlign::alNone;
}

class TAlignLayout : public QLayout {
public:
    explicit TAlignLayout(QWidget* padre) : QLayout(padre) { setContentsMargins(0, 0, 0, 0); }
    void addAligned(QWidget* w, TAlign align) {
        addChildWidget(w);
        items_.push_back({std::make_unique<QWidgetItem>(w), align, w->height(),
                          w->property("compartir").toBool()});
        invalidate();
    }

    // An item that comes through Qt's general interface has no noted height, so it fills the
    // remaining room.
    void addItem(QLayoutItem* item) override {
        items_.push_back({std::unique_ptr<QLayoutItem>(item), TAlign::alClient, 0});
    }
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int i) const override {
        return i >= 0 && i < count() ? items_[static_cast<std::size_t>(i)].item.get() : nullptr;
    }
    QLayoutItem* takeAt(int i) override {
        if (i < 0 || i >= count()) {
            return nullptr;
        }
        // Released before the erase, which would otherwise delete it: the caller owns it from
        // here.
        QLayoutItem* item = items_[static_cast<std::size_t>(i)].item.release();
        items_.erase(items_.begin() + i);
        return item;
    }
    // No size is asked for, so the layout does not keep the window from shrinking.
    QSize sizeHint() const override { return {0, 0}; }
    QSize minimumSize() const override { return {0, 0}; }

    void setGeometry(const QRect& area) override {
        QLayout::setGeometry(area);
        QRect libre = area;
        // Each pass cuts its strips from the room the one before left, so the client pass must
        // come last. Within a pass the order of adding counts: the first top control is uppermost,
        // the first bottom one lowest. Hidden widgets count as empty and take no room.
        for (const TAlign paso : {TAlign::alTop, TAlign::alBottom, TAlign::alClient}) {
            for (const TEntrada& e : items_) {
                if (e.align != paso || e.item->isEmpty()) {
                    continue;
                }
                if (paso == TAlign::alTop) {
                    const int alto = e.compartir ? altoCompartido(e, area.height()) : e.alto;
                    e.item->setGeometry({libre.left(), libre.top(), libre.width(), alto});
                    libre.setTop(libre.top() + alto);
                } else if (paso == TAlign::alBottom) {
                    // QRect's bottom() is the last row inside, hence the + 1: with rows 0 to 99
                    // free and a height of 20, the control starts at row 80 and the free room then
                    // ends at row 79.
                    e.item->setGeometry(
                        {libre.left(), libre.bottom() - e.alto + 1, libre.width(), e.alto});
                    libre.setBottom(libre.bottom() - e.alto);
                } else {
                    e.item->setGeometry(libre);
                }
            }
        }
    }

private:
    struct TEntrada {
        std::unique_ptr<QLayoutItem> item;
        TAlign align;
        int alto;
        // A top control that shares the room with the client one (a pane
        // above a pane) keeps its height while the client one keeps at
        // least half of its own, and below that they split the room in
        // that ratio, so that on a small screen, or a large scale, neither
        // is squeezed out.
        bool compartir = false;
    };

    // With heights of 200 here and 200 for the client, 300 free rows are enough to keep 200. With
    // 240 free, 240 * 200 / 300 gives 160 and leaves the client 80.
    int altoCompartido(const TEntrada& compartida, int total) const {
        int fijos = 0;
        int cliente = 0;
        for (const TEntrada& e : items_) {
            if (e.item->isEmpty() || &e == &compartida) {
                continue;
            }
            if (e.align == TAlign::alClient) {
                cliente = e.alto;
            } else if (!e.compartir) {
                fijos += e.alto;
            }
        }
        const int disponible = std::max(0, total - fijos);
        // The product is taken in 64 bits so that it cannot overflow an int, and the divisor is at
        // least 1 for when both heights are zero.
        return std::min(compartida.alto,
                        static_cast<int>(static_cast<long long>(disponible) * compartida.alto /
                                         std::max(1, compartida.alto + cliente / 2)));
    }

    std::vector<TEntrada> items_;
};

} // namespace

void aplicarAlineacion(QWidget* raiz) {
    TAlignLayout* layout = nullptr;
    for (QObject* hijo : raiz->children()) {
        auto* w = qobject_cast<QWidget*>(hijo);
        // Dialogs and other top-level windows can be children too, but have a place of their own
        // on the screen.
        if (w == nullptr || w->isWindow()) {
            continue;
        }
        const TAlign align = alineacionDe(w);
        if (align != TAlign::alNone) {
            if (layout == nullptr) {
                layout = new TAlignLayout(raiz);
            }
            layout->addAligned(w, align);
        }
        // Done for unaligned children as well, since they may hold aligned ones.
        aplicarAlineacion(w);
    }
}

} // namespace tarvex::vcl
