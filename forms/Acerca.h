// The About window: product name, version, the maker's notice and the
// licence agreement, shown modally.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TForm2;
}

namespace tarvex::forms {

class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

private:
    std::unique_ptr<Ui::TForm2> ui;
};

} // namespace tarvex::forms
