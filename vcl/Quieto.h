// A control that work may hold still: while a job reads or fills it, it
// takes no edit from anywhere (the keyboard, the mouse, a drop, a screen
// reader), and afterwards takes them again as it did before.
#pragma once

namespace tarvex::vcl {

class TQuieto {
public:
    virtual bool tomaEdiciones() const = 0;
    virtual void tomarEdiciones(bool toma) = 0;

protected:
    TQuieto() = default;
    TQuieto(const TQuieto&) = default;
    TQuieto& operator=(const TQuieto&) = default;
    ~TQuieto() = default;
};

} // namespace tarvex::vcl
