// A caption that takes the size of its text, as the windows' labels were
// drawn to do: the description places it, the text and the face size it.
#pragma once

#include <QLabel>

namespace tarvex::vcl {

class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)

public:
    explicit TLabel(QWidget* parent = nullptr);

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    void setCaption(const QString& caption);
    // The control the label names, whose focus its access goes to.
    void setFocusControl(QWidget* control);

protected:
    void changeEvent(QEvent* evento) override;

private:
    void ajustar();

    // The least room between the text and the control it names.
    static constexpr int kHueco = 4;

    bool autoSize_ = true;
};

} // namespace tarvex::vcl
